// The applet opened the way the Control Panel and the tray program open it: CPlApplet's messages
// from a Control Panel of the test's (the applet's module loaded, its entry asked, its applet
// described and double-clicked, stopped and left), and the Configure entry's modes and words.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework_fixture.h"
#include "hvxwcfg/profile_key.h"
#include "hvxwres/resource_ids.h"
#include "profile_page.h"
#include "win32/control_messages.h"
#include "win32/module_api.h"

namespace hvxwcfg::testing {
namespace {

// Plays the host: it sends CPlApplet messages with its own window as the parent and works the
// sheet from scheduled events.
class ControlPanelTest : public FrameworkTest {
  protected:
    LONG Send(UINT message, LPARAM lparam1 = 0, LPARAM lparam2 = 0) {
        // The entry is looked up by its exported name in the loaded module, as a host would do it,
        // so the export is tested along with the handler.
        auto* entry = hvw::win32::ProcAs<LONG(HWND, UINT, LPARAM, LPARAM)>(
            GetProcAddress(applet, "CPlApplet"));
        return entry(control_panel, message, lparam1, lparam2);
    }
    // At `delay` into the sheet's modal run: what the test looks at, then a click on a button.
    void WhileShown(hvw::sim::Microseconds delay, std::function<void(HWND sheet)> look,
                    int button) {
        // Has to be scheduled before the message that opens the sheet, since that call does not
        // return until the sheet is closed.
        machine->Scheduler().After(delay, [this, look = std::move(look), button] {
            // The window is looked up when the event fires, because there is no sheet yet when it
            // is scheduled.
            const HWND sheet = AfxSafeHwnd(App().m_pMainWnd);
            look(sheet);
            // The click ends the modal run, so `look` must have finished with the window before
            // it.
            input->Click(GetDlgItem(sheet, button));
        });
    }

    HWND control_panel = HostWindow("Control Panel");
};

TEST_F(ControlPanelTest, TheControlPanelOpensTheSheetWithPagesFromHvxwres) {
    EXPECT_EQ(Send(CPL_INIT), 1);
    EXPECT_EQ(App().m_entryKind, kEntryControlPanel);
    EXPECT_EQ(Send(CPL_GETCOUNT), 1);
    NEWCPLINFOA info;
    // Filled with a pattern so that a field the applet leaves unwritten shows. The empty help file
    // name below must therefore have been written.
    std::memset(&info, 0xCD, sizeof info);
    EXPECT_EQ(Send(CPL_NEWINQUIRE, 0, reinterpret_cast<LPARAM>(&info)), 0);
    // Five 4-byte fields and texts of 32, 64 and 128 bytes: 20 + 224 = 244.
    EXPECT_EQ(info.dwSize, 244u);
    // The applet's own data, which a Control Panel hands back as the last parameter of the
    // double-click and stop messages below.
    EXPECT_EQ(info.lData, 128);
    EXPECT_NE(info.hIcon, 0u) << "HVXWRES's icon 128";
    EXPECT_STREQ(info.szName, "HVW2410A Wireless LAN");
    EXPECT_STREQ(info.szInfo, "Sets up the HVW2410A wireless LAN adapter");
    EXPECT_STREQ(info.szHelpFile, "");

    std::string seen;
    WhileShown(
        1000,
        [&](HWND sheet) {
            char title[64] = {};
            GetWindowTextA(sheet, title, sizeof title);
            const HWND tab = GetDlgItem(sheet, ID_PROPSHEET_TAB);
            const auto page = static_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
            seen = std::string(title) + ", " +
                   std::to_string(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0)) + " tabs, " +
                   (GetDlgItem(page, hvw::hvxwres::IDC_LINK_STATUS) != 0 ? "link page" : "?");
            // FromHandlePermanent does not make up a temporary object, so this shows that the
            // window belongs to the sheet's own page member.
            EXPECT_EQ(CWnd::FromHandlePermanent(page), &App().sheets->live->link_page);
        },
        IDOK);
    // Returns after the scheduled click on OK, so `seen` is filled by the time it is compared.
    EXPECT_EQ(Send(CPL_DBLCLK, 0, 128), 0);
    EXPECT_EQ(seen, "HVW2410A Wireless LAN, 2 tabs, link page");
    EXPECT_EQ(App().log,
              (std::vector<std::string>{"sheet for " + std::string(App().GetDriverKeyPath()),
                                        "sheet runs as the main window"}));
    EXPECT_STRCASEEQ(App().GetDriverKeyPath(), DriverKey().c_str());
    // Once the sheet has closed, the applet must hold no pointer to it, and it must have been
    // destroyed exactly once.
    EXPECT_EQ(App().m_pMainWnd, nullptr);
    EXPECT_EQ(App().sheets->destroyed, 1);

    EXPECT_EQ(Send(CPL_STOP, 0, 128), 0);
    EXPECT_EQ(Send(CPL_EXIT), 0);
}

TEST_F(ControlPanelTest, MessagesWithoutAHandlerAnswerZero) {
    EXPECT_EQ(Send(0), 0);
    EXPECT_EQ(Send(10), 0);
    EXPECT_TRUE(App().log.empty());
    // The older inquiry answers with resource identifiers, where CPL_NEWINQUIRE fills in the texts
    // and the icon handle.
    CPLINFO info{};
    EXPECT_EQ(Send(CPL_INQUIRE, 0, reinterpret_cast<LPARAM>(&info)), 0);
    EXPECT_EQ(info.idIcon, 128);
    EXPECT_EQ(info.idName, 16389);
    EXPECT_EQ(info.idInfo, 16390);
    EXPECT_EQ(Send(CPL_SELECT), 1);
}

TEST_F(ControlPanelTest, TheAppletsNameIsCutToItsFieldAndAnEmptyOneIsTheModel) {
    NEWCPLINFOA info{};
    // The name field has 32 bytes, so 31 of the 41 characters fit ahead of the terminator.
    App().m_nameStringId = hvw::hvxwres::IDS_APPLET_INFO;  // 41 characters
    Send(CPL_NEWINQUIRE, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(info.szName, "Sets up the HVW2410A wireless L");
    // When the string cannot be loaded, the model name takes its place, so the applet is not
    // listed without a name.
    App().m_nameStringId = 1;  // no such string
    Send(CPL_NEWINQUIRE, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(info.szName, "HVW2410A");
}

TEST_F(ControlPanelTest, TheSheetEndsWithTheButtonThatClosedIt) {
    LPCSTR status = nullptr;
    ConfigureArgs args{"", "", "STATUS"};
    WhileShown(
        1000, [](HWND) {}, IDCANCEL);
    EXPECT_TRUE(TestConfigure(3, &args, &status));
    EXPECT_EQ(status, kStatusUserCancel);
    EXPECT_EQ(App().m_entryKind, kEntryConfigure);

    // The first event was used up by the cancelled sheet, so the second run needs a click of its
    // own.
    WhileShown(
        1000, [](HWND) {}, IDOK);
    EXPECT_TRUE(TestConfigure(3, &args, &status));
    EXPECT_EQ(status, kStatusSuccessful);
}

// A configuration page standing in for the applet's own: the profile store's operations on the
// driver key the frame found, from the page's activation and its apply.
class ProfileStandInPage : public CNetPropertyPage {
  public:
    ProfileStandInPage(TestApp& app) : app_(app) { Construct(hvw::hvxwres::IDD_CONFIG_PAGE); }

    BOOL OnSetActive() override {
        // Tested ahead of the base call, which in MFC clears the flag. The store is thus opened on
        // the first activation and not again when the user returns to the page.
        if (m_bFirstSetActive) {
            store.Open(app_.GetDriverKeyPath());
        }
        return CNetPropertyPage::OnSetActive();
    }
    BOOL OnApply() override {
        // The field and the profile name must be in place before Ok, which stores them under the
        // driver key and the named profile.
        store.fields.ssid = "HVWNET";
        store.Type("Office");
        store.Ok();
        return TRUE;
    }

    ProfilePage store;

  private:
    TestApp& app_;
};

class ProfileStandInSheet : public CNetPropertySheet {
  public:
    ProfileStandInSheet(TestApp& app, CWnd* parent)
        : CNetPropertySheet(hvw::hvxwres::IDS_APPLET_NAME, parent), page(app) {
        // The page is a member, so it is constructed before this body runs and lives as long as
        // the sheet that refers to it.
        AddPage(&page);
    }
    ProfileStandInPage page;
};

TEST_F(ControlPanelTest, AStandInPagesProfileOperationsReachTheDriverKeyTheFrameFound) {
    App().make_sheet = [](TestApp& app, CWnd* parent) {
        return new ProfileStandInSheet(app, parent);
    };
    // Closing with OK is what makes the sheet call the page's OnApply. Cancel would store nothing.
    WhileShown(
        1000, [](HWND) {}, IDOK);
    Send(CPL_INIT);
    Send(CPL_DBLCLK, 0, 128);
    // Drops the stored terminator so that the text compares with a plain literal. A missing value
    // reads as "-", which fails the comparison with a clear message.
    const auto read = [&](const std::string& key) {
        const auto value = machine->Registry().GetValue("HKEY_LOCAL_MACHINE\\" + key, "SSID");
        return value ? std::string(value->data.begin(), value->data.end() - 1) : std::string("-");
    };
    EXPECT_EQ(read(DriverKey()), "HVWNET");
    EXPECT_EQ(read(*ProfileKeyPath("Office")), "HVWNET");
}

class ConfigureTest : public FrameworkTest {
  protected:
    // The entry is given a pointer, so the record is copied into a member, which lets each test
    // pass a braced list.
    BOOL Configure(DWORD mode, ConfigureArgs args) {
        args_ = args;
        return TestConfigure(mode, &args_, &status);
    }

    LPCSTR status = nullptr;
    ConfigureArgs args_{};
};

TEST_F(ConfigureTest, ModesOutsideOneToThreeFailWithoutTouchingAnything) {
    // The two numbers just outside the valid range. The empty log shows that neither the tray
    // program nor a sheet was started, although the word was INSTALL.
    for (const DWORD mode : {0u, 4u}) {
        EXPECT_FALSE(Configure(mode, {"", "", "INSTALL"}));
        EXPECT_EQ(status, kStatusFailed);
    }
    EXPECT_TRUE(App().log.empty());
}

TEST_F(ConfigureTest, RemoveInAnyCaseStopsTheTrayProgramWithoutASheet) {
    EXPECT_TRUE(Configure(3, {"", "", "remove"}));
    EXPECT_EQ(status, kStatusSuccessful);
    EXPECT_EQ(App().log, std::vector<std::string>{"tray stop"});
}

TEST_F(ConfigureTest, ACancelledInstallationStopsTheTrayProgramAgain) {
    // Sets the result of the sheet's run, so no click has to be scheduled.
    App().sheet_result = IDCANCEL;
    EXPECT_TRUE(Configure(3, {"", "", "INSTALL"}));
    EXPECT_EQ(status, kStatusUserCancel);
    // Built after the call, because the lookup inside it is what finds the driver key path. The
    // log then shows the tray program started before the wizard and stopped after it.
    const std::string wizard = "wizard for " + std::string(App().GetDriverKeyPath());
    EXPECT_EQ(App().log, (std::vector<std::string>{"tray start", wizard,
                                                   "sheet runs as the main window", "tray stop"}));
    EXPECT_FALSE(App().m_installing);
}

TEST_F(ConfigureTest, ASilentInstallationStartsTheTrayProgramAndShowsNoSheet) {
    // The lookup reads this value and turns silent, so the installation goes no further than
    // starting the tray program.
    machine->Registry().PutString(Station().key, "SilentInstall", "1");
    EXPECT_TRUE(Configure(3, {"", "", "INSTALL"}));
    EXPECT_EQ(status, kStatusSuccessful);
    EXPECT_EQ(App().log, std::vector<std::string>{"tray start"});
}

TEST_F(ConfigureTest, NoAdapterStillEndsSuccessfullyWithTheTrayProgramStarted) {
    // The filter matches no adapter, so there is nothing to show a sheet for, but that does not
    // count as a failure.
    EXPECT_TRUE(Configure(3, {"Wired", "", "INSTALL"}));
    EXPECT_EQ(status, kStatusSuccessful);
    EXPECT_EQ(App().log, std::vector<std::string>{"tray start"});
}

TEST_F(ConfigureTest, ModeOneReadsNoInstanceName) {
    App().sheet_result = IDOK;
    // No adapter key is called 9999. Had the name been used, the lookup would have failed and the
    // log would lack the sheet's two entries.
    EXPECT_TRUE(Configure(1, {"", "9999", nullptr}));
    EXPECT_EQ(App().log.size(), 2u) << "the first adapter was taken";
    EXPECT_EQ(App().m_configureArgs, nullptr) << "the caller's record is not kept past the call";
}

// Mended: a sheet that never appeared was reported as a successful configuration.
TEST_F(ConfigureTest, ASheetThatNeverAppearedIsReportedAsAFailure) {
    // The value DoModal returns when the window could not be created, which is neither OK nor
    // Cancel.
    App().sheet_result = -1;
    EXPECT_FALSE(Configure(3, {"", "", "INSTALL"}));
    EXPECT_EQ(status, kStatusFailed);
    EXPECT_EQ(App().log.back(), "tray stop")
        << "an installation that failed leaves no tray program";
}

}  // namespace
}  // namespace hvxwcfg::testing
