// The device installer's ways in: the co-installer's installation functions, the property-page
// provider's requests and the new-device wizard's pages.

#include <array>

#include "hvxwcfg/net_cfg_app.h"
#include "win32/window_api.h"

namespace {

// Answers false without a device, so the parameters of the set as a whole are not used in its
// place.
bool ReadInstallParams(HDEVINFO set, PSP_DEVINFO_DATA element, SP_DEVINSTALL_PARAMS_A& params) {
    params = SP_DEVINSTALL_PARAMS_A{};
    // SetupAPI checks this size and refuses the structure without it.
    params.cbSize = sizeof params;
    return element != nullptr && SetupDiGetDeviceInstallParamsA(set, element, &params) != FALSE;
}

bool ReadWizardBlock(HDEVINFO set, PSP_DEVINFO_DATA element, SP_NEWDEVICEWIZARD_DATA& block) {
    block = SP_NEWDEVICEWIZARD_DATA{};
    // This is the size of the header alone; the size of the whole block goes into the call as its
    // own argument.
    block.ClassInstallHeader.cbSize = sizeof(SP_CLASSINSTALL_HEADER);
    return SetupDiGetClassInstallParamsA(set, element, &block.ClassInstallHeader, sizeof block,
                                         nullptr) != FALSE;
}

// Whether the pass is the one to act in: the second, after a class installer that succeeded.
// Answers the co-installer's result otherwise.
bool PostProcessingDone(const COINSTALLER_CONTEXT_DATA* context, DWORD& result) {
    if (!context->PostProcessing) {
        // This code asks the installer to call again once the class installer has run.
        result = ERROR_DI_POSTPROCESSING_REQUIRED;
        return false;
    }
    // A failed installation's error is passed on unchanged, so the co-installer does not hide it.
    result = context->InstallResult;
    return context->InstallResult == NO_ERROR;
}

using DifHandler = DWORD (CNetCfgApp::*)(HDEVINFO, PSP_DEVINFO_DATA, PCOINSTALLER_CONTEXT_DATA);

// By installation function; the two codes without a handler of their own are null.
constexpr std::array<DifHandler, DIF_POWERMESSAGEWAKE + 1> kDifHandlers = {
    nullptr,
    &CNetCfgApp::OnDifSelectDevice,
    &CNetCfgApp::OnDifInstallDevice,
    &CNetCfgApp::OnDifAssignResources,
    &CNetCfgApp::OnDifProperties,
    &CNetCfgApp::OnDifRemove,
    &CNetCfgApp::OnDifFirstTimeSetup,
    &CNetCfgApp::OnDifFoundDevice,
    &CNetCfgApp::OnDifSelectClassDrivers,
    &CNetCfgApp::OnDifValidateClassDrivers,
    &CNetCfgApp::OnDifInstallClassDrivers,
    &CNetCfgApp::OnDifCalcDiskSpace,
    &CNetCfgApp::OnDifDestroyPrivateData,
    &CNetCfgApp::OnDifValidateDriver,
    &CNetCfgApp::OnDifMoveDevice,
    &CNetCfgApp::OnDifDetect,
    &CNetCfgApp::OnDifInstallWizard,
    &CNetCfgApp::OnDifDestroyWizardData,
    &CNetCfgApp::OnDifPropertyChange,
    &CNetCfgApp::OnDifEnableClass,
    &CNetCfgApp::OnDifDetectVerify,
    &CNetCfgApp::OnDifInstallDeviceFiles,
    &CNetCfgApp::OnDifUnremove,
    &CNetCfgApp::OnDifSelectBestCompatDrv,
    &CNetCfgApp::OnDifAllowInstall,
    &CNetCfgApp::OnDifRegisterDevice,
    &CNetCfgApp::OnDifNewDeviceWizardPreSelect,
    &CNetCfgApp::OnDifNewDeviceWizardSelect,
    &CNetCfgApp::OnDifNewDeviceWizardPreAnalyze,
    &CNetCfgApp::OnDifNewDeviceWizardPostAnalyze,
    &CNetCfgApp::OnDifNewDeviceWizardFinishInstall,
    nullptr,  // DIF_UNUSED1
    &CNetCfgApp::OnDifInstallInterfaces,
    &CNetCfgApp::OnDifDetectCancel,
    &CNetCfgApp::OnDifRegisterCoInstallers,
    &CNetCfgApp::OnDifAddPropertyPageAdvanced,
    &CNetCfgApp::OnDifAddPropertyPageBasic,
    nullptr,  // DIF_RESERVED1
    &CNetCfgApp::OnDifTroubleshooter,
    &CNetCfgApp::OnDifPowerMessageWake,
};

}  // namespace

// Notes a quiet installation and then calls the handler found in the table by function code. The
// table's order must therefore follow the codes' numbers.
DWORD CNetCfgApp::HandleCoInstaller(DI_FUNCTION function, HDEVINFO set, PSP_DEVINFO_DATA element,
                                    PCOINSTALLER_CONTEXT_DATA context) {
    m_entryKind = kEntrySetup;
    SP_DEVINSTALL_PARAMS_A params;
    if (ReadInstallParams(set, element, params) && (params.Flags & DI_QUIETINSTALL) != 0) {
        // Set but not cleared here, so it also holds for later calls, such as the one that would
        // add the wizard's pages.
        m_silent = TRUE;
    }
    // The range is tested before the table is read. Codes past its end and null entries answer
    // NO_ERROR, which lets the installation go on.
    if (function >= kDifHandlers.size() || kDifHandlers[function] == nullptr) {
        return NO_ERROR;
    }
    return (this->*kDifHandlers[function])(set, element, context);
}

// A nonzero result from the tray program's start or stop becomes a request to restart the machine;
// it does not fail the installation.
DWORD CNetCfgApp::InstallOrRemove(HDEVINFO set, PSP_DEVINFO_DATA element, DWORD tray_result) {
    if (tray_result != 0) {
        SetNeedReboot(set, element);
    }
    return NO_ERROR;
}

DWORD CNetCfgApp::OnDifInstallDevice(HDEVINFO set, PSP_DEVINFO_DATA element,
                                     PCOINSTALLER_CONTEXT_DATA context) {
    DWORD result = NO_ERROR;
    // The first pass leaves here with the request for a second one, so the tray program starts
    // only for a device that was installed.
    if (!PostProcessingDone(context, result)) {
        return result;
    }
    ReadDeviceKeys(set, element);
    return InstallOrRemove(set, element, StartTrayProgram());
}

DWORD CNetCfgApp::OnDifRemove(HDEVINFO set, PSP_DEVINFO_DATA element,
                              PCOINSTALLER_CONTEXT_DATA /*context*/) {
    // Acts on the first pass, before the class installer removes the device, while the device's
    // keys can still be read.
    ReadDeviceKeys(set, element);
    return InstallOrRemove(set, element, StopTrayProgram());
}

DWORD CNetCfgApp::OnDifDestroyPrivateData(HDEVINFO, PSP_DEVINFO_DATA, PCOINSTALLER_CONTEXT_DATA) {
    // The sheet outlives the request that made it, because its pages are still on show in the
    // host. It goes here, or when the next request replaces it.
    DestroySheet();
    return NO_ERROR;
}

DWORD CNetCfgApp::OnDifNewDeviceWizardFinishInstall(HDEVINFO set, PSP_DEVINFO_DATA element,
                                                    PCOINSTALLER_CONTEXT_DATA context) {
    DWORD result = NO_ERROR;
    if (!PostProcessingDone(context, result)) {
        return result;
    }
    // A quiet installation gets no pages.
    if (m_silent) {
        return NO_ERROR;
    }
    // Builds the request that a property-page host would send, so the wizard gets its pages the
    // same way. Its address is also the callback's parameter, which tells AddWizardPage the
    // device. It can live on the stack because both uses end with the call.
    SP_PROPSHEETPAGE_REQUEST request{SP_PROPSHEETPAGE_REQUEST_SIZE,
                                     SPPSR_ENUM_ADV_DEVICE_PROPERTIES, set, element};
    m_installing = TRUE;
    // The answer is not used: an installation that could not add its pages still counts as done.
    // The m_installing flag is on only during this call.
    HandlePropPageProvider(&request, &AddWizardPage, reinterpret_cast<LPARAM>(&request));
    m_installing = FALSE;
    return NO_ERROR;
}

// Builds a sheet for the device, attaches it to the host's window instead of making one, and adds
// its pages through the callback. FALSE means that the pages were not set up; TRUE also covers a
// request without a device, which adds none.
BOOL CNetCfgApp::HandlePropPageProvider(PSP_PROPSHEETPAGE_REQUEST request,
                                        LPFNADDPROPSHEETPAGE add_page, LPARAM lparam) {
    m_entryKind = kEntrySetup;
    if (CNetPropertySheet* earlier = Sheet(); earlier != nullptr) {
        // A host may still show the earlier sheet's pages: that sheet stays, and this request is
        // a second sheet, which gets no pages.
        if (earlier->PagesShown()) {
            return FALSE;
        }
        // The earlier pages are no longer shown, so their sheet can make way for a new one.
        DestroySheet();
    } else {
        SetHelpFile("HVXWCFG.hlp");
    }
    if (request->DeviceInfoData == nullptr) {
        return TRUE;
    }
    SP_DEVINSTALL_PARAMS_A params;
    if (!ReadInstallParams(request->DeviceInfoSet, request->DeviceInfoData, params)) {
        return FALSE;
    }
    // The host is the parent window from the installation parameters, unless class-install
    // parameters are present; then it is the dialog named in the wizard's block.
    HWND host = params.hwndParent;
    if ((params.Flags & DI_CLASSINSTALLPARAMS) != 0) {
        SP_NEWDEVICEWIZARD_DATA block;
        if (!ReadWizardBlock(request->DeviceInfoSet, request->DeviceInfoData, block)) {
            return FALSE;
        }
        host = block.hwndWizardDlg;
    }
    ReadDeviceKeys(request->DeviceInfoSet, request->DeviceInfoData);

    // A window object must let go of its old handle before it can be attached to another.
    m_parentWindow.Detach();
    HWND parent = ::GetParent(params.hwndParent);
    // A host without a parent gets the desktop as the sheet's parent.
    if (parent == 0) {
        parent = ::GetDesktopWindow();
    }
    // The sheet is attached to the host below, and one window should not belong to two window
    // objects. When both are the same window, m_parentWindow stays empty.
    if (parent != host) {
        m_parentWindow.Attach(parent);
    }
    CNetPropertySheet* sheet = CreateSheet(&m_parentWindow, 0);
    if (sheet == nullptr) {
        return FALSE;
    }
    m_pMainWnd = sheet;
    sheet->Detach();
    // The attachment comes before the pages are added, so the sheet already stands for the host's
    // window when the callback runs.
    sheet->Attach(host);
    sheet->AddPagesTo(add_page, lparam);
    return TRUE;
}

void CNetCfgApp::SetNeedReboot(HDEVINFO set, PSP_DEVINFO_DATA element) {
    m_entryKind = kEntrySetup;
    SP_DEVINSTALL_PARAMS_A params;
    if (!ReadInstallParams(set, element, params)) {
        return;
    }
    // The parameters were read first and one flag is added, so the other settings are written back
    // as they were. If they cannot be read, nothing is changed.
    params.Flags |= DI_NEEDREBOOT;
    SetupDiSetDeviceInstallParamsA(set, element, &params);
}

// The callback for the wizard's pages: it adds one page to the device's wizard block. The
// parameter must point to the request that OnDifNewDeviceWizardFinishInstall made.
BOOL AddWizardPage(HPROPSHEETPAGE page, LPARAM lparam) {
    const auto* request = reinterpret_cast<const SP_PROPSHEETPAGE_REQUEST*>(lparam);
    SP_DEVINSTALL_PARAMS_A params;
    if (!ReadInstallParams(request->DeviceInfoSet, request->DeviceInfoData, params)) {
        return FALSE;
    }
    if ((params.Flags & DI_CLASSINSTALLPARAMS) == 0) {
        return TRUE;
    }
    SP_NEWDEVICEWIZARD_DATA block;
    if (!ReadWizardBlock(request->DeviceInfoSet, request->DeviceInfoData, block)) {
        return FALSE;
    }
    if (auto* app = dynamic_cast<CNetCfgApp*>(AfxGetApp()); app != nullptr && app->Sheet()) {
        // The sheet moves to the wizard's own dialog, with the old handle released first as in
        // HandlePropPageProvider.
        app->Sheet()->Detach();
        app->Sheet()->Attach(block.hwndWizardDlg);
    }
    // Tested before the write, since the count is also the index of the next slot and must stay
    // inside the array.
    if (block.NumDynamicPages >= MAX_INSTALLWIZARD_DYNAPAGES) {
        return FALSE;
    }
    // With three pages present, the new one goes into slot 3 and the count becomes 4.
    block.DynamicPages[block.NumDynamicPages++] = page;
    // The block is a local copy, so the wizard sees the page only after it is written back.
    return SetupDiSetClassInstallParamsA(request->DeviceInfoSet, request->DeviceInfoData,
                                         &block.ClassInstallHeader, sizeof block);
}

// Defines a handler that does nothing and lets the installation go on. To give a function real
// work, take its line out of the list below and write the member in full.
#define HVXWCFG_NO_ERROR_HANDLER(name)                                              \
    DWORD CNetCfgApp::name(HDEVINFO, PSP_DEVINFO_DATA, PCOINSTALLER_CONTEXT_DATA) { \
        return NO_ERROR;                                                            \
    }
// The table takes the address of each of these members, so each needs a definition even though it
// has nothing to do.
HVXWCFG_NO_ERROR_HANDLER(OnDifSelectDevice)
HVXWCFG_NO_ERROR_HANDLER(OnDifAssignResources)
HVXWCFG_NO_ERROR_HANDLER(OnDifProperties)
HVXWCFG_NO_ERROR_HANDLER(OnDifFirstTimeSetup)
HVXWCFG_NO_ERROR_HANDLER(OnDifFoundDevice)
HVXWCFG_NO_ERROR_HANDLER(OnDifSelectClassDrivers)
HVXWCFG_NO_ERROR_HANDLER(OnDifValidateClassDrivers)
HVXWCFG_NO_ERROR_HANDLER(OnDifInstallClassDrivers)
HVXWCFG_NO_ERROR_HANDLER(OnDifCalcDiskSpace)
HVXWCFG_NO_ERROR_HANDLER(OnDifValidateDriver)
HVXWCFG_NO_ERROR_HANDLER(OnDifMoveDevice)
HVXWCFG_NO_ERROR_HANDLER(OnDifDetect)
HVXWCFG_NO_ERROR_HANDLER(OnDifInstallWizard)
HVXWCFG_NO_ERROR_HANDLER(OnDifDestroyWizardData)
HVXWCFG_NO_ERROR_HANDLER(OnDifPropertyChange)
HVXWCFG_NO_ERROR_HANDLER(OnDifEnableClass)
HVXWCFG_NO_ERROR_HANDLER(OnDifDetectVerify)
HVXWCFG_NO_ERROR_HANDLER(OnDifInstallDeviceFiles)
HVXWCFG_NO_ERROR_HANDLER(OnDifUnremove)
HVXWCFG_NO_ERROR_HANDLER(OnDifSelectBestCompatDrv)
HVXWCFG_NO_ERROR_HANDLER(OnDifAllowInstall)
HVXWCFG_NO_ERROR_HANDLER(OnDifRegisterDevice)
HVXWCFG_NO_ERROR_HANDLER(OnDifNewDeviceWizardPreSelect)
HVXWCFG_NO_ERROR_HANDLER(OnDifNewDeviceWizardSelect)
HVXWCFG_NO_ERROR_HANDLER(OnDifNewDeviceWizardPreAnalyze)
HVXWCFG_NO_ERROR_HANDLER(OnDifNewDeviceWizardPostAnalyze)
HVXWCFG_NO_ERROR_HANDLER(OnDifInstallInterfaces)
HVXWCFG_NO_ERROR_HANDLER(OnDifDetectCancel)
HVXWCFG_NO_ERROR_HANDLER(OnDifRegisterCoInstallers)
HVXWCFG_NO_ERROR_HANDLER(OnDifAddPropertyPageAdvanced)
HVXWCFG_NO_ERROR_HANDLER(OnDifAddPropertyPageBasic)
HVXWCFG_NO_ERROR_HANDLER(OnDifTroubleshooter)
HVXWCFG_NO_ERROR_HANDLER(OnDifPowerMessageWake)
#undef HVXWCFG_NO_ERROR_HANDLER
