#pragma once

// Base types of the NDIS 5 miniport interface, with the widths the driver expects. Handles are
// 32-bit ids that only the NDIS host can resolve.

#include "win32/types.h"

using NDIS_STATUS = ULONG;
using NTSTATUS = ULONG;
using NDIS_HANDLE = HANDLE32;
using PNDIS_HANDLE = NDIS_HANDLE*;
using PNDIS_STATUS = NDIS_STATUS*;
using NDIS_ERROR_CODE = ULONG;
using PUINT = UINT*;
using PUCHAR = UCHAR*;
using PUSHORT = USHORT*;
using PULONG = ULONG*;
using PBOOLEAN = BOOLEAN*;
using PWSTR = WCHAR*;
using PCWSTR = const WCHAR*;

inline constexpr NDIS_STATUS NDIS_STATUS_SUCCESS = 0x00000000;
inline constexpr NDIS_STATUS NDIS_STATUS_PENDING = 0x00000103;
inline constexpr NDIS_STATUS NDIS_STATUS_MEDIA_CONNECT = 0x4001000B;
inline constexpr NDIS_STATUS NDIS_STATUS_MEDIA_DISCONNECT = 0x4001000C;
inline constexpr NDIS_STATUS NDIS_STATUS_FAILURE = 0xC0000001;
inline constexpr NDIS_STATUS NDIS_STATUS_RESOURCES = 0xC000009A;
inline constexpr NDIS_STATUS NDIS_STATUS_NOT_SUPPORTED = 0xC00000BB;
inline constexpr NDIS_STATUS NDIS_STATUS_BAD_VERSION = 0xC0010004;
inline constexpr NDIS_STATUS NDIS_STATUS_BAD_CHARACTERISTICS = 0xC0010005;
inline constexpr NDIS_STATUS NDIS_STATUS_ADAPTER_NOT_FOUND = 0xC0010006;
inline constexpr NDIS_STATUS NDIS_STATUS_RESET_IN_PROGRESS = 0xC001000D;
inline constexpr NDIS_STATUS NDIS_STATUS_ADAPTER_NOT_READY = 0xC0010011;
inline constexpr NDIS_STATUS NDIS_STATUS_INVALID_LENGTH = 0xC0010014;
inline constexpr NDIS_STATUS NDIS_STATUS_INVALID_DATA = 0xC0010015;
inline constexpr NDIS_STATUS NDIS_STATUS_BUFFER_TOO_SHORT = 0xC0010016;
inline constexpr NDIS_STATUS NDIS_STATUS_INVALID_OID = 0xC0010017;
inline constexpr NDIS_STATUS NDIS_STATUS_ADAPTER_REMOVED = 0xC0010018;
inline constexpr NDIS_STATUS NDIS_STATUS_UNSUPPORTED_MEDIA = 0xC0010019;
inline constexpr NDIS_STATUS NDIS_STATUS_RESOURCE_CONFLICT = 0xC001001E;

inline constexpr NDIS_ERROR_CODE NDIS_ERROR_CODE_OUT_OF_RESOURCES = 0xC0001389;
inline constexpr NDIS_ERROR_CODE NDIS_ERROR_CODE_HARDWARE_FAILURE = 0xC000138A;
inline constexpr NDIS_ERROR_CODE NDIS_ERROR_CODE_ADAPTER_NOT_FOUND = 0xC000138B;
inline constexpr NDIS_ERROR_CODE NDIS_ERROR_CODE_INTERRUPT_CONNECT = 0xC000138C;
inline constexpr NDIS_ERROR_CODE NDIS_ERROR_CODE_DRIVER_FAILURE = 0xC000138D;
inline constexpr NDIS_ERROR_CODE NDIS_ERROR_CODE_UNSUPPORTED_CONFIGURATION = 0xC0001391;
inline constexpr NDIS_ERROR_CODE NDIS_ERROR_CODE_INVALID_VALUE_FROM_ADAPTER = 0xC0001392;
inline constexpr NDIS_ERROR_CODE NDIS_ERROR_CODE_MISSING_CONFIGURATION_PARAMETER = 0xC0001393;
inline constexpr NDIS_ERROR_CODE NDIS_ERROR_CODE_RECEIVE_SPACE_SMALL = 0x40001395;

// A counted UTF-16 text; Length and MaximumLength are in bytes. On the Windows 9x family NDIS
// hands out configuration texts of 8-bit characters in the same record.
struct NDIS_STRING {
    USHORT Length;
    USHORT MaximumLength;
    PCWSTR Buffer;
};
using PNDIS_STRING = NDIS_STRING*;

// A counted text from a UTF-16 literal, without its terminating zero.
#define NDIS_STRING_CONST(text)                       \
    NDIS_STRING {                                     \
        sizeof(u##text) - 2, sizeof(u##text), u##text \
    }

// Four-byte aligned, as it sits inside the packed resource descriptors.
#pragma pack(push, 4)
struct NDIS_PHYSICAL_ADDRESS {
    LONGLONG QuadPart;
};
#pragma pack(pop)

enum NDIS_MEDIUM : ULONG {
    NdisMedium802_3 = 0,
    NdisMedium802_5 = 1,
    NdisMediumFddi = 2,
    NdisMediumWan = 3,
    NdisMediumLocalTalk = 4,
    NdisMediumDix = 5,
    NdisMediumArcnetRaw = 6,
    NdisMediumArcnet878_2 = 7,
    NdisMediumAtm = 8,
    NdisMediumWirelessWan = 9,
};
using PNDIS_MEDIUM = NDIS_MEDIUM*;

enum NDIS_INTERFACE_TYPE : ULONG {
    NdisInterfaceInternal = 0,
    NdisInterfaceIsa = 1,
    NdisInterfaceEisa = 2,
    NdisInterfaceMca = 3,
    NdisInterfaceTurboChannel = 4,
    NdisInterfacePci = 5,
    NdisInterfacePcMcia = 8,
};

enum NDIS_INTERRUPT_MODE : ULONG {
    NdisInterruptLevelSensitive = 0,
    NdisInterruptLatched = 1,
};

// What the loader hands DriverEntry; the id names the loaded image to the NDIS host.
struct DRIVER_OBJECT {
    ULONG Id;
};
using PDRIVER_OBJECT = DRIVER_OBJECT*;
