#pragma once

// What the device installer does around an adapter's co-installer and property-page provider:
// opening the device by its instance id in a set of its own, calling the co-installer in its two
// passes with the installation parameters it reads and writes back, handing the new-device
// wizard's block with its page slots to the co-installer and reading it back, and gathering the
// pages a provider adds to a device's property sheet. It runs in the calling process, as the
// installer's own.

#include <optional>
#include <string>
#include <vector>

#include "setupapi/setupapi.h"

namespace hvw::setupapi {

// One device opened in a set of its own, for as long as the object lives.
class InstallerDevice {
  public:
    // Opens the device with its instance id; Ok() tells whether it is there.
    InstallerDevice(const std::string& instance_id, HWND parent);
    ~InstallerDevice();
    InstallerDevice(const InstallerDevice&) = delete;
    InstallerDevice& operator=(const InstallerDevice&) = delete;

    bool Ok() const { return ok_; }
    HDEVINFO Set() const { return set_; }
    PSP_DEVINFO_DATA Element() { return &element_; }

    // The element's installation flags, read and written as the installer's own.
    DWORD Flags();
    void SetFlags(DWORD flags);

  private:
    HDEVINFO set_;
    SP_DEVINFO_DATA element_{};
    bool ok_ = false;
};

// What one installation function made of the co-installer.
struct CoInstallerRun {
    DWORD first_pass = NO_ERROR;
    // Only when the first pass asked for it, with the class installer's result.
    std::optional<DWORD> post_processing;
    // What the installation function ends with.
    DWORD result = NO_ERROR;
};

// Calls the co-installer before the class installer; when it asks for post-processing, the class
// installer runs (ending with `class_installer_result`) and the co-installer is called again with
// that result. Any other error from the first pass ends the function with it, and the class
// installer does not run.
CoInstallerRun CallCoInstaller(COINSTALLER_PROC co_installer, DI_FUNCTION function,
                               InstallerDevice& device, DWORD class_installer_result = NO_ERROR);

// The new-device wizard's finish-install pages: the block goes to the element as its class
// installation parameters, holding the wizard's window and the pages already there, the
// co-installer is called for DIF_NEWDEVICEWIZARD_FINISHINSTALL, and the block is read back.
struct WizardPages {
    CoInstallerRun run;
    std::vector<HPROPSHEETPAGE> pages;  // every page in the block afterwards, in slot order
};
WizardPages FinishInstallPages(COINSTALLER_PROC co_installer, InstallerDevice& device, HWND wizard,
                               const std::vector<HPROPSHEETPAGE>& pages_before = {});

// The pages a property-page provider adds to the device's property sheet (or, for
// SPPSR_ENUM_ADV_DEVICE_PROPERTIES, its advanced pages), in the order it added them.
struct ProviderPages {
    BOOL result = FALSE;
    std::vector<HPROPSHEETPAGE> pages;
};
ProviderPages GatherProviderPages(PROPSHEETPAGE_PROVIDER_PROC provider, InstallerDevice& device,
                                  DWORD page_requested = SPPSR_ENUM_ADV_DEVICE_PROPERTIES);

}  // namespace hvw::setupapi
