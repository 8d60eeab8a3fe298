#pragma once

// CNetCfgApp: the product-neutral frame of a network adapter's configuration applet. It takes
// the calls of the Control Panel, the device installer's co-installer passes, the property-page
// provider's requests and the system's Configure entry, turns each into one of its virtual
// operations, finds the adapter's keys (from the device-instance id in the setup paths, from the
// network class keys or NT 4's network cards elsewhere), knows whether the installation is
// silent, and hosts the one sheet a derived class creates.

#include "hvxwcfg/configure_args.h"
#include "hvxwcfg/net_property_sheet.h"
#include "mfc/win_app.h"
#include "mfc/wnd.h"
#include "setupapi/setupapi.h"
#include "win32/control_panel_applet.h"
#include "win32/registry_api.h"

// How the library was last entered; the pages hide their own Apply button for the first two.
enum EntryKind : DWORD {
    kEntryConfigure = 0,
    kEntryControlPanel = 1,
    kEntrySetup = 2,
};

class CNetCfgApp : public CWinApp {
  public:
    CNetCfgApp();
    ~CNetCfgApp() override;
    void WinHelp(DWORD data, UINT command) override;

    // The derived class's sheet; the frame deletes it. The base creates none.
    virtual CNetPropertySheet* CreateSheet(CWnd* parent, DWORD unused);
    virtual CString& GetClassKeySuffix();
    virtual CString& GetDeviceDescription();
    virtual LPSTR GetDriverKeyPath();
    virtual BOOL AcceptAdapter(HKEY key, LPCSTR sub_key, LPCSTR description);
    virtual void LoadHelpFileName();
    virtual void SetHelpFile(LPCSTR name);
    // Non-zero asks the device installer for a reboot.
    virtual DWORD StartTrayProgram();
    virtual DWORD StopTrayProgram();
    virtual void ReservedHook();
    virtual BOOL SelectAdapter(LPCSTR filter, LPCSTR instance_name);

    virtual BOOL HandleConfigure(DWORD mode, ConfigureArgs* args, LPCSTR* status);
    virtual LONG HandleCplApplet(HWND window, UINT message, LPARAM lparam1, LPARAM lparam2);
    virtual LONG OnCplInit();
    virtual LONG OnCplGetCount();
    virtual LONG OnCplDblClk(HWND window, LPARAM lparam1, LPARAM lparam2);
    virtual LONG OnCplNewInquire(LPARAM lparam1, NEWCPLINFOA* info);
    virtual LONG OnCplInquire(LPARAM lparam1, CPLINFO* info);
    virtual LONG OnCplSelect(LPARAM lparam1, LPARAM lparam2);
    virtual LONG OnCplStop(LPARAM lparam1, LPARAM lparam2);
    virtual LONG OnCplExit();
    virtual LONG OnCplStartWParms(LPARAM lparam1, LPARAM lparam2);
    virtual LONG OnCplSetup();
    virtual BOOL HandlePropPageProvider(PSP_PROPSHEETPAGE_REQUEST request,
                                        LPFNADDPROPSHEETPAGE add_page, LPARAM lparam);
    virtual DWORD HandleCoInstaller(DI_FUNCTION function, HDEVINFO set, PSP_DEVINFO_DATA element,
                                    PCOINSTALLER_CONTEXT_DATA context);

#define HVXWCFG_DIF_HANDLER(name) \
    virtual DWORD name(HDEVINFO set, PSP_DEVINFO_DATA element, PCOINSTALLER_CONTEXT_DATA context);
    HVXWCFG_DIF_HANDLER(OnDifSelectDevice)
    HVXWCFG_DIF_HANDLER(OnDifInstallDevice)
    HVXWCFG_DIF_HANDLER(OnDifAssignResources)
    HVXWCFG_DIF_HANDLER(OnDifProperties)
    HVXWCFG_DIF_HANDLER(OnDifRemove)
    HVXWCFG_DIF_HANDLER(OnDifFirstTimeSetup)
    HVXWCFG_DIF_HANDLER(OnDifFoundDevice)
    HVXWCFG_DIF_HANDLER(OnDifSelectClassDrivers)
    HVXWCFG_DIF_HANDLER(OnDifValidateClassDrivers)
    HVXWCFG_DIF_HANDLER(OnDifInstallClassDrivers)
    HVXWCFG_DIF_HANDLER(OnDifCalcDiskSpace)
    HVXWCFG_DIF_HANDLER(OnDifDestroyPrivateData)
    HVXWCFG_DIF_HANDLER(OnDifValidateDriver)
    HVXWCFG_DIF_HANDLER(OnDifMoveDevice)
    HVXWCFG_DIF_HANDLER(OnDifDetect)
    HVXWCFG_DIF_HANDLER(OnDifInstallWizard)
    HVXWCFG_DIF_HANDLER(OnDifDestroyWizardData)
    HVXWCFG_DIF_HANDLER(OnDifPropertyChange)
    HVXWCFG_DIF_HANDLER(OnDifEnableClass)
    HVXWCFG_DIF_HANDLER(OnDifDetectVerify)
    HVXWCFG_DIF_HANDLER(OnDifInstallDeviceFiles)
    HVXWCFG_DIF_HANDLER(OnDifUnremove)
    HVXWCFG_DIF_HANDLER(OnDifSelectBestCompatDrv)
    HVXWCFG_DIF_HANDLER(OnDifAllowInstall)
    HVXWCFG_DIF_HANDLER(OnDifRegisterDevice)
    HVXWCFG_DIF_HANDLER(OnDifNewDeviceWizardPreSelect)
    HVXWCFG_DIF_HANDLER(OnDifNewDeviceWizardSelect)
    HVXWCFG_DIF_HANDLER(OnDifNewDeviceWizardPreAnalyze)
    HVXWCFG_DIF_HANDLER(OnDifNewDeviceWizardPostAnalyze)
    HVXWCFG_DIF_HANDLER(OnDifNewDeviceWizardFinishInstall)
    HVXWCFG_DIF_HANDLER(OnDifInstallInterfaces)
    HVXWCFG_DIF_HANDLER(OnDifDetectCancel)
    HVXWCFG_DIF_HANDLER(OnDifRegisterCoInstallers)
    HVXWCFG_DIF_HANDLER(OnDifAddPropertyPageAdvanced)
    HVXWCFG_DIF_HANDLER(OnDifAddPropertyPageBasic)
    HVXWCFG_DIF_HANDLER(OnDifTroubleshooter)
    HVXWCFG_DIF_HANDLER(OnDifPowerMessageWake)
#undef HVXWCFG_DIF_HANDLER

    void SetAdapterKeys(LPCSTR key_name, LPCSTR description, LPCSTR driver_key_path);
    void ReadDeviceKeys(HDEVINFO set, PSP_DEVINFO_DATA element);
    void SetNeedReboot(HDEVINFO set, PSP_DEVINFO_DATA element);
    // The sheet the main window holds, or null.
    CNetPropertySheet* Sheet() const;

    UINT m_iconId = 0;
    UINT m_nameStringId = 0;
    UINT m_infoStringId = 0;
    UINT m_helpFileStringId = 0;
    BOOL m_installing = FALSE;
    BOOL m_silent = FALSE;
    CHAR m_driverKeyPath[260] = {};
    DWORD m_entryKind = kEntryConfigure;
    CString m_descriptionFilter;
    DWORD m_configureMode = 0;
    ConfigureArgs* m_configureArgs = nullptr;
    CString m_deviceDescription;
    CString m_classKeySuffix;
    CWnd m_parentWindow;
    HMODULE m_contextHelp = 0;

  private:
    // Runs a new sheet modally as the main window; -1 when none came or it never appeared.
    int RunModalSheet();
    void DestroySheet();
    DWORD InstallOrRemove(HDEVINFO set, PSP_DEVINFO_DATA element, DWORD tray_result);
};

// The new-device wizard's add-page function: puts the page into the wizard's block of the
// element that `request` (an SP_PROPSHEETPAGE_REQUEST) names.
BOOL AddWizardPage(HPROPSHEETPAGE page, LPARAM request);
