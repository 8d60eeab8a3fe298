#pragma once

// The device installation calls the applet makes as a co-installer and a property-page provider:
// device information sets and their elements, each element's installation parameters and class
// installation parameters, and its device-instance id. A set lives in the process that created
// it and is named by a 32-bit id. Records keep the layouts of 32-bit Windows, whose sizes are
// what cbSize is checked against; a record that holds a host pointer has its published size as
// a named constant instead.

#include "win32/last_error.h"
#include "win32/property_sheet_api.h"
#include "win32/types.h"
#include "win32/window_types.h"

using HDEVINFO = HANDLE32;
using DI_FUNCTION = UINT;

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};

inline constexpr DWORD NO_ERROR = 0;

// Setup's own error codes (customer bit and error severity over the code).
inline constexpr DWORD ERROR_NO_ASSOCIATED_CLASS = 0xE0000200;
inline constexpr DWORD ERROR_NO_SUCH_DEVINST = 0xE000020B;
inline constexpr DWORD ERROR_NO_CLASSINSTALL_PARAMS = 0xE0000215;
inline constexpr DWORD ERROR_DI_POSTPROCESSING_REQUIRED = 0xE0000226;
inline constexpr DWORD ERROR_INVALID_USER_BUFFER = 1784;

// Device installation functions.
inline constexpr DI_FUNCTION DIF_SELECTDEVICE = 0x01;
inline constexpr DI_FUNCTION DIF_INSTALLDEVICE = 0x02;
inline constexpr DI_FUNCTION DIF_ASSIGNRESOURCES = 0x03;
inline constexpr DI_FUNCTION DIF_PROPERTIES = 0x04;
inline constexpr DI_FUNCTION DIF_REMOVE = 0x05;
inline constexpr DI_FUNCTION DIF_FIRSTTIMESETUP = 0x06;
inline constexpr DI_FUNCTION DIF_FOUNDDEVICE = 0x07;
inline constexpr DI_FUNCTION DIF_SELECTCLASSDRIVERS = 0x08;
inline constexpr DI_FUNCTION DIF_VALIDATECLASSDRIVERS = 0x09;
inline constexpr DI_FUNCTION DIF_INSTALLCLASSDRIVERS = 0x0A;
inline constexpr DI_FUNCTION DIF_CALCDISKSPACE = 0x0B;
inline constexpr DI_FUNCTION DIF_DESTROYPRIVATEDATA = 0x0C;
inline constexpr DI_FUNCTION DIF_VALIDATEDRIVER = 0x0D;
inline constexpr DI_FUNCTION DIF_MOVEDEVICE = 0x0E;
inline constexpr DI_FUNCTION DIF_DETECT = 0x0F;
inline constexpr DI_FUNCTION DIF_INSTALLWIZARD = 0x10;
inline constexpr DI_FUNCTION DIF_DESTROYWIZARDDATA = 0x11;
inline constexpr DI_FUNCTION DIF_PROPERTYCHANGE = 0x12;
inline constexpr DI_FUNCTION DIF_ENABLECLASS = 0x13;
inline constexpr DI_FUNCTION DIF_DETECTVERIFY = 0x14;
inline constexpr DI_FUNCTION DIF_INSTALLDEVICEFILES = 0x15;
inline constexpr DI_FUNCTION DIF_UNREMOVE = 0x16;
inline constexpr DI_FUNCTION DIF_SELECTBESTCOMPATDRV = 0x17;
inline constexpr DI_FUNCTION DIF_ALLOW_INSTALL = 0x18;
inline constexpr DI_FUNCTION DIF_REGISTERDEVICE = 0x19;
inline constexpr DI_FUNCTION DIF_NEWDEVICEWIZARD_PRESELECT = 0x1A;
inline constexpr DI_FUNCTION DIF_NEWDEVICEWIZARD_SELECT = 0x1B;
inline constexpr DI_FUNCTION DIF_NEWDEVICEWIZARD_PREANALYZE = 0x1C;
inline constexpr DI_FUNCTION DIF_NEWDEVICEWIZARD_POSTANALYZE = 0x1D;
inline constexpr DI_FUNCTION DIF_NEWDEVICEWIZARD_FINISHINSTALL = 0x1E;
inline constexpr DI_FUNCTION DIF_UNUSED1 = 0x1F;
inline constexpr DI_FUNCTION DIF_INSTALLINTERFACES = 0x20;
inline constexpr DI_FUNCTION DIF_DETECTCANCEL = 0x21;
inline constexpr DI_FUNCTION DIF_REGISTER_COINSTALLERS = 0x22;
inline constexpr DI_FUNCTION DIF_ADDPROPERTYPAGE_ADVANCED = 0x23;
inline constexpr DI_FUNCTION DIF_ADDPROPERTYPAGE_BASIC = 0x24;
inline constexpr DI_FUNCTION DIF_RESERVED1 = 0x25;
inline constexpr DI_FUNCTION DIF_TROUBLESHOOTER = 0x26;
inline constexpr DI_FUNCTION DIF_POWERMESSAGEWAKE = 0x27;

// Flags of the installation parameters.
inline constexpr DWORD DI_NEEDRESTART = 0x00000080;
inline constexpr DWORD DI_NEEDREBOOT = 0x00000100;
inline constexpr DWORD DI_CLASSINSTALLPARAMS = 0x00100000;
inline constexpr DWORD DI_QUIETINSTALL = 0x00800000;

// Which pages a property-page provider is asked for.
inline constexpr DWORD SPPSR_SELECT_DEVICE_RESOURCES = 1;
inline constexpr DWORD SPPSR_ENUM_BASIC_DEVICE_PROPERTIES = 2;
inline constexpr DWORD SPPSR_ENUM_ADV_DEVICE_PROPERTIES = 3;

inline constexpr DWORD MAX_INSTALLWIZARD_DYNAPAGES = 20;
inline constexpr DWORD MAX_DEVICE_ID_LEN = 200;

// One device of a set. Reserved names the element within its set.
struct SP_DEVINFO_DATA {
    DWORD cbSize;
    GUID ClassGuid;
    DWORD DevInst;
    DWORD Reserved;
};
using PSP_DEVINFO_DATA = SP_DEVINFO_DATA*;

// The handler, its context and the file queue are opaque ids here; nothing in the machine reads
// them.
struct SP_DEVINSTALL_PARAMS_A {
    DWORD cbSize;
    DWORD Flags;
    DWORD FlagsEx;
    HWND hwndParent;
    DWORD InstallMsgHandler;
    DWORD InstallMsgHandlerContext;
    DWORD FileQueue;
    DWORD ClassInstallReserved;
    DWORD Reserved;
    CHAR DriverPath[260];
};
using PSP_DEVINSTALL_PARAMS_A = SP_DEVINSTALL_PARAMS_A*;

// The head of every class installation parameter block.
struct SP_CLASSINSTALL_HEADER {
    DWORD cbSize;  // of the header alone
    DI_FUNCTION InstallFunction;
};
using PSP_CLASSINSTALL_HEADER = SP_CLASSINSTALL_HEADER*;

// The new-device wizard's block: the pages a co-installer adds behind the wizard's own.
struct SP_NEWDEVICEWIZARD_DATA {
    SP_CLASSINSTALL_HEADER ClassInstallHeader;
    DWORD Flags;
    HPROPSHEETPAGE DynamicPages[MAX_INSTALLWIZARD_DYNAPAGES];
    DWORD NumDynamicPages;
    HWND hwndWizardDlg;
};
using PSP_NEWDEVICEWIZARD_DATA = SP_NEWDEVICEWIZARD_DATA*;

// What a co-installer is told in each of its two passes.
struct COINSTALLER_CONTEXT_DATA {
    BOOL PostProcessing;
    DWORD InstallResult;  // the class installer's, in the post-processing pass
    PVOID PrivateData;    // what the pre-processing pass left for the post-processing one
};
using PCOINSTALLER_CONTEXT_DATA = COINSTALLER_CONTEXT_DATA*;

// A property-page provider's request. cbSize is SP_PROPSHEETPAGE_REQUEST_SIZE, the size of the
// record on 32-bit Windows.
struct SP_PROPSHEETPAGE_REQUEST {
    DWORD cbSize;
    DWORD PageRequested;
    HDEVINFO DeviceInfoSet;
    PSP_DEVINFO_DATA DeviceInfoData;
};
using PSP_PROPSHEETPAGE_REQUEST = SP_PROPSHEETPAGE_REQUEST*;
inline constexpr DWORD SP_PROPSHEETPAGE_REQUEST_SIZE = 16;

// The co-installer's and the page provider's signatures, as the device installer calls them.
using COINSTALLER_PROC = DWORD (*)(DI_FUNCTION, HDEVINFO, PSP_DEVINFO_DATA,
                                   PCOINSTALLER_CONTEXT_DATA);
using PROPSHEETPAGE_PROVIDER_PROC = BOOL (*)(PSP_PROPSHEETPAGE_REQUEST, LPFNADDPROPSHEETPAGE,
                                             LPARAM);

// Every call answers FALSE (or INVALID_HANDLE_VALUE) on failure with the reason for
// GetLastError: ERROR_INVALID_HANDLE for a set of no process's, ERROR_INVALID_USER_BUFFER for a
// record whose cbSize is not its size, ERROR_NO_SUCH_DEVINST for an element not in the set.

// A set without elements; the class is not looked at.
HDEVINFO SetupDiCreateDeviceInfoList(const GUID* ClassGuid, HWND hwndParent);
BOOL SetupDiDestroyDeviceInfoList(HDEVINFO DeviceInfoSet);
// Adds the device with the instance id (compared without case) to the set and describes it in
// the element record, when given. The device must have its key under
// HKEY_LOCAL_MACHINE\System\CurrentControlSet\Enum.
BOOL SetupDiOpenDeviceInfoA(HDEVINFO DeviceInfoSet, LPCSTR DeviceInstanceId, HWND hwndParent,
                            DWORD OpenFlags, PSP_DEVINFO_DATA DeviceInfoData);
// ERROR_INSUFFICIENT_BUFFER, with the size needed, when the id and its NUL do not fit.
BOOL SetupDiGetDeviceInstanceIdA(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData,
                                 LPSTR DeviceInstanceId, DWORD DeviceInstanceIdSize,
                                 LPDWORD RequiredSize);
// A null element means the set's own parameters.
BOOL SetupDiGetDeviceInstallParamsA(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData,
                                    PSP_DEVINSTALL_PARAMS_A DeviceInstallParams);
BOOL SetupDiSetDeviceInstallParamsA(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData,
                                    PSP_DEVINSTALL_PARAMS_A DeviceInstallParams);
// The block the last set stored; ERROR_NO_CLASSINSTALL_PARAMS when there is none, and
// ERROR_INSUFFICIENT_BUFFER (with the size needed) when it does not fit.
BOOL SetupDiGetClassInstallParamsA(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData,
                                   PSP_CLASSINSTALL_HEADER ClassInstallParams,
                                   DWORD ClassInstallParamsSize, LPDWORD RequiredSize);
// Stores a copy of the block and sets DI_CLASSINSTALLPARAMS; a null block of size 0 removes it
// and clears the flag.
BOOL SetupDiSetClassInstallParamsA(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData,
                                   PSP_CLASSINSTALL_HEADER ClassInstallParams,
                                   DWORD ClassInstallParamsSize);
