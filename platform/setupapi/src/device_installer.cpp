/*
 * Plays the installer's side of a device installation, calling a co-installer or a property page
 * provider with a device opened in a set of its own. The device's flags and its class installation
 * block live in that set, so what a co-installer writes there during a call is read back
 * afterwards. The wizard path depends on this: the block is stored first, then the co-installer
 * runs, then the block is fetched again.
 */
#include "setupapi/device_installer.h"

#include <algorithm>

namespace hvw::setupapi {

InstallerDevice::InstallerDevice(const std::string& instance_id, HWND parent)
    : set_(SetupDiCreateDeviceInfoList(nullptr, parent)) {
    element_.cbSize = sizeof(SP_DEVINFO_DATA);
    // A failed open is kept in ok_ instead of being thrown, so a caller checks it before using the
    // device.
    ok_ = SetupDiOpenDeviceInfoA(set_, instance_id.c_str(), parent, 0, &element_) != FALSE;
}

InstallerDevice::~InstallerDevice() {
    SetupDiDestroyDeviceInfoList(set_);
}

DWORD InstallerDevice::Flags() {
    SP_DEVINSTALL_PARAMS_A params{};
    params.cbSize = sizeof params;
    // If the call fails, params stays zeroed and the answer is 0.
    SetupDiGetDeviceInstallParamsA(set_, &element_, &params);
    return params.Flags;
}

void InstallerDevice::SetFlags(DWORD flags) {
    SP_DEVINSTALL_PARAMS_A params{};
    params.cbSize = sizeof params;
    // The set call replaces the whole record, so the current one is read first to keep the parent
    // window and the other fields.
    SetupDiGetDeviceInstallParamsA(set_, &element_, &params);
    params.Flags = flags;
    SetupDiSetDeviceInstallParamsA(set_, &element_, &params);
}

CoInstallerRun CallCoInstaller(COINSTALLER_PROC co_installer, DI_FUNCTION function,
                               InstallerDevice& device, DWORD class_installer_result) {
    COINSTALLER_CONTEXT_DATA context{FALSE, NO_ERROR, nullptr};
    CoInstallerRun run;
    run.first_pass = co_installer(function, device.Set(), device.Element(), &context);
    if (run.first_pass == ERROR_DI_POSTPROCESSING_REQUIRED) {
        // The second pass gets the same context object, so what the co-installer left in it during
        // the first pass is still there.
        context.PostProcessing = TRUE;
        context.InstallResult = class_installer_result;
        run.post_processing = co_installer(function, device.Set(), device.Element(), &context);
        run.result = *run.post_processing;
    } else {
        // A first-pass error wins over the class installer's result: 5 from the co-installer gives
        // 5, while NO_ERROR with a class result of 0x20 gives 0x20.
        run.result = run.first_pass != NO_ERROR ? run.first_pass : class_installer_result;
    }
    return run;
}

WizardPages FinishInstallPages(COINSTALLER_PROC co_installer, InstallerDevice& device, HWND wizard,
                               const std::vector<HPROPSHEETPAGE>& pages_before) {
    SP_NEWDEVICEWIZARD_DATA block{};
    block.ClassInstallHeader = {sizeof(SP_CLASSINSTALL_HEADER), DIF_NEWDEVICEWIZARD_FINISHINSTALL};
    block.hwndWizardDlg = wizard;
    const std::size_t count =
        std::min<std::size_t>(pages_before.size(), MAX_INSTALLWIZARD_DYNAPAGES);
    std::copy_n(pages_before.begin(), count, block.DynamicPages);
    block.NumDynamicPages = static_cast<DWORD>(count);
    SetupDiSetClassInstallParamsA(device.Set(), device.Element(), &block.ClassInstallHeader,
                                  sizeof block);

    WizardPages result;
    result.run = CallCoInstaller(co_installer, DIF_NEWDEVICEWIZARD_FINISHINSTALL, device);
    SP_NEWDEVICEWIZARD_DATA after{};
    after.ClassInstallHeader.cbSize = sizeof(SP_CLASSINSTALL_HEADER);
    if (SetupDiGetClassInstallParamsA(device.Set(), device.Element(), &after.ClassInstallHeader,
                                      sizeof after, nullptr)) {
        // The count comes from a block the co-installer may have rewritten, so it is capped at the
        // array's length before it is used as a range.
        const DWORD pages = std::min(after.NumDynamicPages, MAX_INSTALLWIZARD_DYNAPAGES);
        result.pages.assign(after.DynamicPages, after.DynamicPages + pages);
    }
    return result;
}

namespace {

BOOL CollectPage(HPROPSHEETPAGE page, LPARAM pages) {
    reinterpret_cast<std::vector<HPROPSHEETPAGE>*>(pages)->push_back(page);
    return TRUE;
}

}  // namespace

ProviderPages GatherProviderPages(PROPSHEETPAGE_PROVIDER_PROC provider, InstallerDevice& device,
                                  DWORD page_requested) {
    SP_PROPSHEETPAGE_REQUEST request{SP_PROPSHEETPAGE_REQUEST_SIZE, page_requested, device.Set(),
                                     device.Element()};
    ProviderPages result;
    // The vector's address travels through the provider as the LPARAM and comes back to
    // CollectPage, so result.pages must outlive this call. Pages added before a FALSE return are
    // kept.
    result.result = provider(&request, &CollectPage, reinterpret_cast<LPARAM>(&result.pages));
    return result;
}

}  // namespace hvw::setupapi
