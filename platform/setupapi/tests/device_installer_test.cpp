// The device installer around a co-installer and a page provider of the test's: the two passes
// with the class installer's result between them, the flags written back, the wizard's block
// with its page slots, and the pages a provider adds.

#include "setupapi/device_installer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup_fixture.h"
#include "win32/process.h"

namespace hvw::setupapi {
namespace {

// What the co-installer saw, kept in the calling process as a library keeps its globals.
struct Seen {
    // One line per call: "function pre|post result" from the co-installer, "instance id, page
    // requested" from the provider.
    std::vector<std::string> calls;
};

// The co-installer and the provider are called through plain function pointers and get no test
// object, so they reach their record through the process.
Seen& SeenHere() {
    return win32::CallingProcess().State<Seen>();
}

// Reads before writing, so the element's other flags and parameters survive.
void AddFlag(HDEVINFO set, PSP_DEVINFO_DATA element, DWORD flag) {
    SP_DEVINSTALL_PARAMS_A params{};
    params.cbSize = sizeof params;
    SetupDiGetDeviceInstallParamsA(set, element, &params);
    params.Flags |= flag;
    SetupDiSetDeviceInstallParamsA(set, element, &params);
}

// Installs in the post-processing pass and asks for a reboot; refuses a removal at once; adds
// one wizard page to the block.
DWORD TestCoInstaller(DI_FUNCTION function, HDEVINFO set, PSP_DEVINFO_DATA element,
                      PCOINSTALLER_CONTEXT_DATA context) {
    // Logged before the switch, so refused and unhandled functions leave a line too. The result is
    // printed in decimal: 0x20 shows as 32.
    SeenHere().calls.push_back(std::to_string(function) +
                               (context->PostProcessing ? " post " : " pre ") +
                               std::to_string(context->InstallResult));
    switch (function) {
        case DIF_INSTALLDEVICE:
            if (!context->PostProcessing) {
                return ERROR_DI_POSTPROCESSING_REQUIRED;
            }
            // A failed class installation asks for no reboot; its error is passed on below as the
            // second pass's own result.
            if (context->InstallResult == NO_ERROR) {
                AddFlag(set, element, DI_NEEDREBOOT);
            }
            return context->InstallResult;
        case DIF_REMOVE:
            // Neither NO_ERROR nor the request for post-processing, so CallCoInstaller stops after
            // the first pass and reports this value.
            return 5;
        case DIF_NEWDEVICEWIZARD_FINISHINSTALL: {
            SP_NEWDEVICEWIZARD_DATA block{};
            block.ClassInstallHeader.cbSize = sizeof(SP_CLASSINSTALL_HEADER);
            // The block is fetched first, since the page count means something only if that
            // succeeds. A full block is left as it is, because the next slot would lie past the
            // array.
            if (!SetupDiGetClassInstallParamsA(set, element, &block.ClassInstallHeader,
                                               sizeof block, nullptr) ||
                block.NumDynamicPages == MAX_INSTALLWIZARD_DYNAPAGES) {
                return NO_ERROR;
            }
            // The new page is the wizard's window plus one, so it can be told from those passed
            // in. With two pages and window 0x300, slot 2 gets 0x301 and the count becomes 3.
            block.DynamicPages[block.NumDynamicPages++] = block.hwndWizardDlg + 1;
            // FinishInstallPages reads the element's stored block, not this local copy, so the
            // page is lost unless it is written back.
            SetupDiSetClassInstallParamsA(set, element, &block.ClassInstallHeader, sizeof block);
            return NO_ERROR;
        }
        default:
            return NO_ERROR;
    }
}

// Looks up the instance id through the request, which proves that the set and the element it
// carries are usable during the call. The lparam is handed back untouched, as add_page finds its
// list through it.
BOOL TestProvider(PSP_PROPSHEETPAGE_REQUEST request, LPFNADDPROPSHEETPAGE add_page, LPARAM lparam) {
    char id[MAX_DEVICE_ID_LEN + 1] = {};
    if (request->cbSize != SP_PROPSHEETPAGE_REQUEST_SIZE ||
        !SetupDiGetDeviceInstanceIdA(request->DeviceInfoSet, request->DeviceInfoData, id, sizeof id,
                                     nullptr)) {
        return FALSE;
    }
    SeenHere().calls.push_back(std::string(id) + " " + std::to_string(request->PageRequested));
    add_page(0x601, lparam);
    add_page(0x602, lparam);
    return TRUE;
}

TEST_F(SetupTest, InstallingRunsTheCoInstallerAroundTheClassInstallerAndKeepsTheFlagsItWrites) {
    InstallerDevice device(kAdapterId, 0);
    ASSERT_TRUE(device.Ok());
    const CoInstallerRun done = CallCoInstaller(&TestCoInstaller, DIF_INSTALLDEVICE, device);
    EXPECT_EQ(done.first_pass, ERROR_DI_POSTPROCESSING_REQUIRED);
    EXPECT_EQ(done.post_processing, std::optional<DWORD>(NO_ERROR));
    EXPECT_EQ(done.result, NO_ERROR);
    EXPECT_EQ(device.Flags() & DI_NEEDREBOOT, DI_NEEDREBOOT);

    // A second device, because the first already has DI_NEEDREBOOT set and could not show that a
    // failure leaves it clear.
    InstallerDevice failing(kOtherId, 0);
    const CoInstallerRun failed =
        CallCoInstaller(&TestCoInstaller, DIF_INSTALLDEVICE, failing, 0x20);
    EXPECT_EQ(failed.result, 0x20u) << "the class installer's failure reaches the second pass";
    EXPECT_EQ(failing.Flags() & DI_NEEDREBOOT, 0u);

    // An empty post_processing tells a refusal in the first pass from a second pass that returned
    // an error.
    const CoInstallerRun refused = CallCoInstaller(&TestCoInstaller, DIF_REMOVE, device);
    EXPECT_EQ(refused.post_processing, std::nullopt);
    EXPECT_EQ(refused.result, 5u);

    // The failing run also logs "2 pre 0": the class installer's result is put in the context only
    // for the second pass, where 0x20 appears as 32.
    EXPECT_EQ(SeenHere().calls,
              (std::vector<std::string>{"2 pre 0", "2 post 0", "2 pre 0", "2 post 32", "5 pre 0"}));
}

TEST_F(SetupTest, TheWizardsBlockGoesOutWithItsPagesAndComesBackWithTheAddedOnes) {
    InstallerDevice device(kAdapterId, 0);
    const WizardPages first = FinishInstallPages(&TestCoInstaller, device, 0x300, {0x10, 0x11});
    EXPECT_EQ(first.pages, (std::vector<HPROPSHEETPAGE>{0x10, 0x11, 0x301}));
    EXPECT_EQ(device.Flags() & DI_CLASSINSTALLPARAMS, DI_CLASSINSTALLPARAMS);

    // The same device is used again, so this also shows the new block replacing the three-page one
    // from the first call.
    const std::vector<HPROPSHEETPAGE> full(MAX_INSTALLWIZARD_DYNAPAGES, 0x10);
    const WizardPages none = FinishInstallPages(&TestCoInstaller, device, 0x300, full);
    EXPECT_EQ(none.pages, full) << "a full block takes no page";
}

TEST_F(SetupTest, APageProviderIsAskedWithTheDeviceAndItsPagesAreGatheredInOrder) {
    InstallerDevice device(kAdapterId, 0);
    const ProviderPages gathered = GatherProviderPages(&TestProvider, device);
    EXPECT_TRUE(gathered.result);
    EXPECT_EQ(gathered.pages, (std::vector<HPROPSHEETPAGE>{0x601, 0x602}));
    // No page was named in the call, so the 3 is the default request,
    // SPPSR_ENUM_ADV_DEVICE_PROPERTIES.
    EXPECT_EQ(SeenHere().calls, (std::vector<std::string>{std::string(kAdapterId) + " 3"}));
}

}  // namespace
}  // namespace hvw::setupapi
