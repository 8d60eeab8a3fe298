// The Control Panel host: a module's CPlApplet hears the applet interface's messages in the
// order the Control Panel sends them when the user opens one of its applets.

#include "win32/control_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "shell_fixture.h"
#include "win32/calling_thread.h"
#include "win32/module_table.h"
#include "win32/window_api.h"

namespace hvw::win32 {
namespace {

using ::testing::ElementsAre;

// The module's per-process state: where its applet writes what it heard.
struct AppletLog {
    // Not owned: it points at the fixture's log, which must outlive the process that writes
    // through it.
    std::vector<std::string>* lines = nullptr;
};

// Logs each message as "message lParam1 lParam2 title" and plays a module with two applets. The
// second parameter is logged only for CPL_DBLCLK and CPL_STOP, where it is the applet's own value;
// for the inquiries it is a pointer, which no expected text could match.
LONG TestApplet(HWND hwndCPl, UINT msg, LPARAM lParam1, LPARAM lParam2) {
    std::vector<std::string>& log = *CallingProcess().ModuleState<AppletLog>().lines;
    // Zeroed so that a window without a title, or no window, logs an empty title.
    char title[32] = {};
    GetWindowTextA(hwndCPl, title, sizeof title);
    log.push_back(std::to_string(msg) + " " + std::to_string(lParam1) + " " +
                  std::to_string(msg == CPL_DBLCLK || msg == CPL_STOP ? lParam2 : 0) + " " + title);
    switch (msg) {
        case CPL_GETCOUNT:
            return 2;
        case CPL_INQUIRE: {
            // The last field is the applet's own value, 80 for applet 0 and 81 for applet 1, so
            // the log shows whether the right one comes back.
            auto* info = reinterpret_cast<CPLINFO*>(lParam2);
            *info = {128, 16389, 16390, static_cast<LONG>(0x50 + lParam1)};
            return 0;
        }
        case CPL_NEWINQUIRE:
            // Only applet 1 fills the newer structure; applet 0 leaves it, so its name stays
            // empty.
            if (lParam1 == 1) {
                auto* info = reinterpret_cast<NEWCPLINFOA*>(lParam2);
                std::strcpy(info->szName, "Wireless");
                std::strcpy(info->szInfo, "Settings of the adapter");
                return 0;
            }
            return 1;
        default:
            // CPL_INIT also ends here, and its nonzero answer lets the Control Panel go on with
            // the module.
            return 1;
    }
}

class ControlPanelTest : public ShellTest {
  protected:
    ControlPanelTest() {
        user->AddModule({.file_name = "TEST.CPL",
                         .exports = {{"CPlApplet", ProcOf(&TestApplet)}},
                         .make_state = [this] {
                             return PerProcessState{typeid(AppletLog),
                                                    std::make_shared<AppletLog>(AppletLog{&log})};
                         }});
        AddControlPanelProgram(*user);
    }
};

TEST_F(ControlPanelTest, OpeningAnAppletSendsTheMessagesInTheControlPanelsOrder) {
    // The number after the comma is the applet's index from 0, so this opens the second one.
    const auto process = Start("control.exe test.cpl,1");
    clock.RunUntilIdle();
    EXPECT_EQ(process->ExitCode(), 0u);
    // Both inquiries are made for applet 0, then for applet 1. Only applet 1 gets the double
    // click, but both get CPL_STOP before the single CPL_EXIT.
    EXPECT_THAT(log,
                ElementsAre("1 0 0 Control Panel", "2 0 0 Control Panel", "3 0 0 Control Panel",
                            "8 0 0 Control Panel", "3 1 0 Control Panel", "8 1 0 Control Panel",
                            "5 1 81 Control Panel", "6 0 80 Control Panel", "6 1 81 Control Panel",
                            "7 0 0 Control Panel"));
}

TEST_F(ControlPanelTest, WhatTheControlPanelLearnsOfEachApplet) {
    const OwnerScope scope(*user);
    // Index 5 is past the two applets: both are still inquired about, but none is opened.
    const ControlPanelVisit visit = OpenControlPanelApplet(0, "TEST.CPL", 5);
    EXPECT_TRUE(visit.loaded && visit.initialised);
    EXPECT_FALSE(visit.opened) << "no applet 5";
    ASSERT_EQ(visit.applets.size(), 2u);
    EXPECT_EQ(visit.applets[0].info.idName, 16389);
    EXPECT_EQ(visit.applets[0].name, "");
    EXPECT_EQ(visit.applets[1].name, "Wireless");
    EXPECT_EQ(visit.applets[1].description, "Settings of the adapter");
    EXPECT_FALSE(OpenControlPanelApplet(0, "MISSING.CPL", 0).loaded);
    // The module hears CPL_EXIT even though no applet opened. The title is empty because the
    // window passed was 0, and the missing module adds no line.
    EXPECT_EQ(std::count(log.begin(), log.end(), "7 0 0 "), 1);
}

TEST(ControlPanelNumbersTest, ThePublishedValues) {
    EXPECT_EQ(CPL_INIT, 1u);
    EXPECT_EQ(CPL_GETCOUNT, 2u);
    EXPECT_EQ(CPL_INQUIRE, 3u);
    EXPECT_EQ(CPL_SELECT, 4u);
    EXPECT_EQ(CPL_DBLCLK, 5u);
    EXPECT_EQ(CPL_STOP, 6u);
    EXPECT_EQ(CPL_EXIT, 7u);
    EXPECT_EQ(CPL_NEWINQUIRE, 8u);
    EXPECT_EQ(CPL_STARTWPARMS, 9u);  // the ANSI form
    // Five 4-byte fields and texts of 32, 64 and 128 characters: 20 + 224 = 244.
    EXPECT_EQ(sizeof(NEWCPLINFOA), 244u);
    EXPECT_EQ(CPL_SETUP, 200u);
}

}  // namespace
}  // namespace hvw::win32
