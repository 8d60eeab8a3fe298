// The device installer's ways in on the families that have them: the co-installer in its two
// passes, the installation parameters it reads and writes back, the new-device wizard's pages
// and the property-page provider adding pages to a host's device property sheet.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework_fixture.h"
#include "hvxwres/resource_ids.h"
#include "setupapi/device_installer.h"
#include "win32/window_api.h"

namespace hvxwcfg::testing {
namespace {

using hvw::setupapi::CallCoInstaller;
using hvw::setupapi::CoInstallerRun;
using hvw::setupapi::FinishInstallPages;
using hvw::setupapi::GatherProviderPages;
using hvw::setupapi::InstallerDevice;
using hvw::win32::WindowsVersion;

// Runs each test once for each Windows version in the suite's instantiation at the end; the
// constructor installs that version before the test body starts.
class SetupEntryTest : public FrameworkTest, public ::testing::WithParamInterface<WindowsVersion> {
  protected:
    SetupEntryTest() { Install(GetParam()); }

    InstallerDevice Device(HWND parent = 0) {
        return InstallerDevice(Station().device_instance_id, parent);
    }

    // A host's modeless property sheet of the pages, as the device manager shows them.
    static HWND ShowPages(std::vector<HPROPSHEETPAGE> pages) {
        // Without PSH_PROPSHEETPAGE in the flags, the sheet takes its pages from phpage as ready
        // handles. PSH_MODELESS makes PropertySheetA return the sheet's window at once instead of
        // waiting for the user, hence the cast of its result.
        PROPSHEETHEADERA header{};
        header.dwSize = PROPSHEETHEADERA_V2_SIZE;
        header.dwFlags = PSH_MODELESS;
        header.pszCaption = "Adapter Properties";
        header.nPages = static_cast<UINT>(pages.size());
        header.phpage = pages.data();
        return static_cast<HWND>(PropertySheetA(&header));
    }
    // The page object behind the window a host shows.
    static CWnd* ShownPage(HWND host_sheet) {
        // FromHandlePermanent finds just windows already attached to a CWnd and gives null for
        // others. FromHandle could make up a temporary object, and comparing its address with a
        // page of the sheet would mean nothing.
        return CWnd::FromHandlePermanent(
            static_cast<HWND>(SendMessageA(host_sheet, PSM_GETCURRENTPAGEHWND, 0, 0)));
    }
};

TEST_P(SetupEntryTest, InstallingFindsTheDriverKeyFromTheDeviceInstanceIdInThePostProcessingPass) {
    InstallerDevice device = Device();
    ASSERT_TRUE(device.Ok());
    // The tray program's answer of 1 has to end up as DI_NEEDREBOOT in the device's flags, checked
    // at the end.
    App().tray_answer = 1;
    const CoInstallerRun run = CallCoInstaller(&TestNdiProc, DIF_INSTALLDEVICE, device);
    // This result asks the installer for a second call once the class installer has run. The
    // driver key is read in that call.
    EXPECT_EQ(run.first_pass, ERROR_DI_POSTPROCESSING_REQUIRED);
    EXPECT_EQ(run.post_processing, std::optional<DWORD>(NO_ERROR));
    EXPECT_STRCASEEQ(App().GetDriverKeyPath(), DriverKey().c_str());
    EXPECT_EQ(App().GetDeviceDescription(), "HVW2410A Wireless LAN Adapter");
    EXPECT_EQ(App().m_entryKind, kEntrySetup);
    // One entry for two passes: the tray program is started once.
    EXPECT_EQ(App().log, std::vector<std::string>{"tray start"});
    EXPECT_EQ(device.Flags() & DI_NEEDREBOOT, DI_NEEDREBOOT) << "the tray program asked for it";
}

TEST_P(SetupEntryTest, AFailedClassInstallerIsPassedOnAndNothingIsRead) {
    InstallerDevice device = Device();
    // The last argument is the class installer's result. The co-installer must hand the 5 back
    // unchanged, without looking up the driver key or starting the tray program.
    const CoInstallerRun run = CallCoInstaller(&TestNdiProc, DIF_INSTALLDEVICE, device, 5);
    EXPECT_EQ(run.result, 5u);
    EXPECT_STREQ(App().GetDriverKeyPath(), "");
    EXPECT_TRUE(App().log.empty());
}

TEST_P(SetupEntryTest, RemovingStopsTheTrayProgramBeforeTheClassInstallerAndAsksNoPostProcessing) {
    InstallerDevice device = Device();
    const CoInstallerRun run = CallCoInstaller(&TestNdiProc, DIF_REMOVE, device);
    // NO_ERROR instead of the request for post-processing means no second call, so everything, the
    // driver key's lookup included, has to happen in this pass.
    EXPECT_EQ(run.first_pass, NO_ERROR);
    EXPECT_EQ(run.post_processing, std::nullopt);
    EXPECT_EQ(App().log, std::vector<std::string>{"tray stop"});
    EXPECT_EQ(device.Flags() & DI_NEEDREBOOT, 0u) << "the tray program asked for no reboot";
    EXPECT_STRCASEEQ(App().GetDriverKeyPath(), DriverKey().c_str());
}

TEST_P(SetupEntryTest, FunctionsWithoutAHandlerAnswerNoError) {
    InstallerDevice device = Device();
    // The procedure is called directly here, so the context is filled in by hand as for a first
    // pass, with PostProcessing FALSE.
    COINSTALLER_CONTEXT_DATA context{FALSE, NO_ERROR, nullptr};
    // Codes below, between and just past the known functions, to catch a lookup that takes the
    // code as an index without checking its range.
    for (const DI_FUNCTION function : {0u, DIF_UNUSED1, DIF_RESERVED1, DIF_POWERMESSAGEWAKE + 1}) {
        EXPECT_EQ(TestNdiProc(function, device.Set(), device.Element(), &context), NO_ERROR)
            << function;
    }
    EXPECT_TRUE(App().log.empty());
}

TEST_P(SetupEntryTest, TheNewDeviceWizardGetsTheSheetsPagesInItsBlockAndTheSheetStandsForIt) {
    InstallerDevice device = Device();
    const HWND wizard = HostWindow("Found New Hardware Wizard");
    // 0x100 is a page already in the block. It must stay first, with the sheet's two pages after
    // it, which makes three.
    const auto done = FinishInstallPages(&TestNdiProc, device, wizard, {0x100});
    EXPECT_EQ(done.run.result, NO_ERROR);
    ASSERT_EQ(done.pages.size(), 3u);
    EXPECT_EQ(done.pages[0], 0x100u);
    EXPECT_EQ(App().log,
              std::vector<std::string>{"wizard for " + std::string(App().GetDriverKeyPath())});
    EXPECT_FALSE(App().m_installing) << "only while the wizard asks";
    ASSERT_NE(App().sheets->live, nullptr);
    EXPECT_EQ(App().m_pMainWnd, App().sheets->live);
    // The sheet object is attached to the wizard's own window; it creates none for itself.
    EXPECT_EQ(App().sheets->live->m_hWnd, wizard);
}

TEST_P(SetupEntryTest, AFullWizardTakesNoFurtherPage) {
    InstallerDevice device = Device();
    // The wizard's block is an array of MAX_INSTALLWIZARD_DYNAPAGES handles, so one more page
    // would be written past its end. Comparing the whole vector checks both the count and the
    // contents.
    const std::vector<HPROPSHEETPAGE> full(MAX_INSTALLWIZARD_DYNAPAGES, 0x100);
    const auto done = FinishInstallPages(&TestNdiProc, device, HostWindow("wizard"), full);
    EXPECT_EQ(done.pages, full);
}

TEST_P(SetupEntryTest, AQuietInstallationAddsNoWizardPages) {
    InstallerDevice device = Device();
    // Added to the present flags, so that the others set for the device stay as they were.
    device.SetFlags(device.Flags() | DI_QUIETINSTALL);
    const auto done = FinishInstallPages(&TestNdiProc, device, HostWindow("wizard"));
    EXPECT_TRUE(done.pages.empty());
    EXPECT_TRUE(App().m_silent);
    EXPECT_EQ(App().sheets->live, nullptr);
}

TEST_P(SetupEntryTest, TheProviderAddsThePagesToTheHostsSheetUntilThePrivateDataGoes) {
    const HWND host = HostWindow("Adapter Properties");
    InstallerDevice device = Device(host);
    const auto added = GatherProviderPages(&TestNetPropPageProvider, device);
    EXPECT_TRUE(added.result);
    // The provider gives two pages, the same number that the wizard test finds added to its block.
    ASSERT_EQ(added.pages.size(), 2u);
    EXPECT_EQ(App().log,
              std::vector<std::string>{"sheet for " + std::string(App().GetDriverKeyPath())});
    EXPECT_STRCASEEQ(App().GetDriverKeyPath(), DriverKey().c_str());
    ASSERT_NE(App().sheets->live, nullptr);
    EXPECT_EQ(App().sheets->live->m_hWnd, host);
    EXPECT_EQ(App().sheets->live->m_pParentWnd->m_hWnd, GetDesktopWindow())
        << "a host window without a parent has the desktop behind it";

    // The host's sheet shows the pages from HVXWRES's templates, on the sheet's page objects.
    const HWND shown = ShowPages(added.pages);
    ASSERT_NE(shown, 0u);
    EXPECT_EQ(ShownPage(shown), &App().sheets->live->link_page);
    EXPECT_NE(GetDlgItem(ShownPage(shown)->m_hWnd, hvw::hvxwres::IDC_LINK_STATUS), 0u);
    // The host's window goes first, because its page windows belong to page objects inside the
    // sheet that the next call destroys.
    DestroyWindow(shown);

    CallCoInstaller(&TestNdiProc, DIF_DESTROYPRIVATEDATA, device);
    EXPECT_EQ(App().sheets->live, nullptr);
    EXPECT_EQ(App().m_pMainWnd, nullptr);
}

// Mended: a new request used to destroy the earlier sheet with its pages while the host still
// showed them.
TEST_P(SetupEntryTest, ASecondRequestWhileTheHostShowsTheFirstSheetsPagesGetsNoPages) {
    InstallerDevice device = Device(HostWindow("Adapter Properties"));
    const HWND host_sheet = ShowPages(GatherProviderPages(&TestNetPropPageProvider, device).pages);
    // Kept to compare addresses: after the refused request the live sheet must be this same
    // object, not a new one like it.
    TestSheet* first = App().sheets->live;
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(ShownPage(host_sheet), &first->link_page);

    const auto second = GatherProviderPages(&TestNetPropPageProvider, device);
    // Refused with FALSE and no pages, as replacing the sheet now would take the page objects from
    // under the host's windows. The dialog item found below shows that the displayed page is still
    // intact.
    EXPECT_FALSE(second.result);
    EXPECT_TRUE(second.pages.empty());
    EXPECT_EQ(App().sheets->live, first);
    EXPECT_EQ(App().sheets->destroyed, 0);
    EXPECT_NE(GetDlgItem(ShownPage(host_sheet)->m_hWnd, hvw::hvxwres::IDC_LINK_STATUS), 0u);

    // With its pages' windows gone, the first sheet can be replaced: the third request destroys it
    // and makes a new one. The pointer first must not be followed after that request.
    DestroyWindow(host_sheet);  // the user closed the host's sheet
    const auto third = GatherProviderPages(&TestNetPropPageProvider, device);
    EXPECT_TRUE(third.result);
    EXPECT_EQ(third.pages.size(), 2u);
    EXPECT_EQ(App().sheets->destroyed, 1);
    EXPECT_NE(App().sheets->live, nullptr);
}

TEST_P(SetupEntryTest, ARequestWithoutADeviceGetsNoPagesAndNoSheet) {
    // The request carries no device set and no device data. The answer is still TRUE, unlike the
    // refusal of a second request, and the null callback is not needed because there is no page to
    // add.
    SP_PROPSHEETPAGE_REQUEST request{SP_PROPSHEETPAGE_REQUEST_SIZE,
                                     SPPSR_ENUM_ADV_DEVICE_PROPERTIES, 0, nullptr};
    EXPECT_TRUE(TestNetPropPageProvider(&request, nullptr, 0));
    EXPECT_EQ(App().sheets->live, nullptr);
}

// GoogleTest needs a distinct alphanumeric name for each parameter. A value other than
// kWindows2000 is named "WindowsXp" here, so a third version needs a name of its own or the two
// would clash.
INSTANTIATE_TEST_SUITE_P(Families, SetupEntryTest,
                         ::testing::Values(WindowsVersion::kWindows2000,
                                           WindowsVersion::kWindowsXp),
                         [](const auto& info) {
                             return info.param == WindowsVersion::kWindows2000 ? "Windows2000"
                                                                               : "WindowsXp";
                         });

}  // namespace
}  // namespace hvxwcfg::testing
