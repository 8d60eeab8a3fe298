// The notification area: a tray icon's clicks reach its window as its callback message, and a
// restarted taskbar tells every top-level window.

#include "win32/notification_area.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "shell_fixture.h"
#include "win32/operator.h"
#include "win32/shell_notify_api.h"
#include "win32/window_api.h"
#include "window_test_support.h"

namespace hvw::win32 {
namespace {

using ::testing::ElementsAre;
using testing::Seen;

// Lies above WM_USER (0x400), the range a window may use for its own messages, so a system message
// in the record cannot be taken for a click.
constexpr UINT kTrayNotify = 0x464;

// The window and uID 0x200 together identify the icon: Find looks it up by that pair, and
// Callbacks expects the id back in wParam. The structure starts zeroed and strncpy stops one byte
// short of szTip, so the tip stays terminated however long it is.
NOTIFYICONDATAA IconOf(HWND window, const char* tip) {
    NOTIFYICONDATAA data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = 0x200;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kTrayNotify;
    data.hIcon = 0x7001;
    std::strncpy(data.szTip, tip, sizeof data.szTip - 1);
    return data;
}

// Runs the calling program's queue until `done` holds.
void Pump(const std::function<bool()>& done) {
    // The condition is tested before GetMessageA, since one more call after the last awaited
    // message would block and the program would not exit. A WM_QUIT also ends the loop, because
    // GetMessageA then returns 0.
    MSG message;
    while (!done() && GetMessageA(&message, 0, 0, 0)) {
        DispatchMessageA(&message);
    }
}

// Programs built here exit only after their window has heard what the test awaits, so a test can
// read HasExited as proof that the messages arrived.
class NotificationAreaTest : public ShellTest {
  protected:
    // A program with one window whose messages go to `seen`; it adds its icon when `tip` is
    // given and runs until its window has heard `count` messages `last`.
    void AddWindowProgram(const std::string& name, std::vector<Seen>& seen, const char* tip,
                          UINT last, std::size_t count = 1) {
        // The program runs later, when the clock does, so tip, last and count are captured by
        // value. seen is captured by reference and must outlive the process, which is why the
        // tests declare it before they call Start.
        AddProgram(name, [&seen, tip, last, count](Process&) {
            const HWND window = testing::MakeRecorder(seen, "tray");
            if (tip != nullptr) {
                NOTIFYICONDATAA data = IconOf(window, tip);
                EXPECT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
            }
            // The count is taken again after each dispatch, so the program ends on the message
            // that makes it equal to count.
            Pump([&] { return testing::MessagesOf(seen, last).size() == count; });
            return 0;
        });
    }

    // Translates the record into the mouse messages behind it, in order of arrival: a tray
    // callback carries the icon's id in wParam and the mouse message in lParam. Other messages the
    // window heard are left out.
    std::vector<UINT> Callbacks(const std::vector<Seen>& seen) {
        std::vector<UINT> mouse;
        for (const Seen& message : seen) {
            if (message.message == kTrayNotify) {
                EXPECT_EQ(message.wParam, 0x200u);
                mouse.push_back(static_cast<UINT>(message.lParam));
            }
        }
        return mouse;
    }
};

TEST_F(NotificationAreaTest, TheIconsClicksReachItsWindowAsItsCallbackMessage) {
    std::vector<Seen> seen;
    // Six callbacks are awaited: two from the right click and four from the double click.
    AddWindowProgram("TRAY.EXE", seen, "HVW2410A Wireless Status", kTrayNotify, 6);
    const auto process = Start("TRAY.EXE");
    // Lets the program add its icon and block in GetMessageA; before this run there is no icon to
    // act on.
    clock.RunUntilIdle();
    ASSERT_EQ(shell.Tray().Icons().size(), 1u);
    // A copy, so it can still be passed to Perform whatever happens to the shell's own list.
    const TrayIcon icon = shell.Tray().Icons()[0];
    EXPECT_EQ(icon.tip, "HVW2410A Wireless Status");
    EXPECT_EQ(icon.icon, 0x7001u);

    shell.Tray().Perform(user->Windows(), icon, TrayGesture::kRightClick);
    shell.Tray().Perform(user->Windows(), icon, TrayGesture::kDoubleClick);
    clock.RunUntilIdle();
    EXPECT_TRUE(process->HasExited());
    // The second press of a double click arrives as WM_LBUTTONDBLCLK in place of a second
    // WM_LBUTTONDOWN, and it has its own WM_LBUTTONUP.
    EXPECT_THAT(Callbacks(seen), ElementsAre(WM_RBUTTONDOWN, WM_RBUTTONUP, WM_LBUTTONDOWN,
                                             WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP));
    const POINT cursor = user->Windows().Cursor();
    // The cursor is left on the icon after the gestures, here at (965, 754).
    EXPECT_EQ(cursor.x, 1024 - 50 - 9);
    EXPECT_EQ(cursor.y, 768 - 14);
}

// The operator holds the icon across seconds, as a long press on the tray icon needs.
TEST_F(NotificationAreaTest, AnOperatorHoldsTheIconDownAcrossSeconds) {
    std::vector<Seen> seen;
    AddWindowProgram("TRAY.EXE", seen, "tip", kTrayNotify, 3);
    Operator person(*user, shell);
    person.Queue(
        ParseOperatorScript("1s tray press tray.exe\n"
                            "+3s tray release\n"
                            "tray right-press\n"));
    const auto process = Start("TRAY.EXE");
    clock.RunUntilIdle();
    EXPECT_TRUE(process->HasExited());
    EXPECT_THAT(Callbacks(seen), ElementsAre(WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN));
    std::vector<sim::Microseconds> times;
    // Callbacks drops the times, so they are gathered from the record again.
    for (const Seen& message : seen) {
        if (message.message == kTrayNotify) {
            times.push_back(message.time);
        }
    }
    // In microseconds: the press is due at 1 s, "+3s" counts from the press and gives 4 s, and the
    // line without a time follows at once, also at 4 s.
    EXPECT_THAT(times, ElementsAre(1'000'000u, 4'000'000u, 4'000'000u));
}

TEST_F(NotificationAreaTest, ARestartedTaskbarTellsEveryTopLevelWindowAndForgetsItsIcons) {
    std::vector<Seen> tray_seen;
    std::vector<Seen> other_seen;
    // The number behind a registered name is assigned at run time, so it is asked for first and
    // handed to both programs as the message they wait for.
    const UINT created = user->Windows().RegisterMessage("TaskbarCreated");
    AddWindowProgram("TRAY.EXE", tray_seen, "tip", created);
    // With no tip this program adds no icon, which shows that the message goes to windows that
    // have nothing in the tray as well.
    AddWindowProgram("OTHER.EXE", other_seen, nullptr, created);
    const auto tray = Start("TRAY.EXE");
    const auto other = Start("OTHER.EXE");
    clock.RunUntilIdle();
    ASSERT_EQ(shell.Tray().Icons().size(), 1u);

    shell.Tray().RestartTaskbar(user->Windows(), clock.Now());
    clock.RunUntilIdle();
    // Pump returns in these programs once the registered message has come, so each exit shows that
    // its window was told.
    EXPECT_TRUE(tray->HasExited());
    EXPECT_TRUE(other->HasExited());
    EXPECT_TRUE(shell.Tray().Icons().empty());
    ASSERT_FALSE(shell.Tray().History().empty());
    // Both programs have ended by now, and the restart is still the last event in the history.
    EXPECT_EQ(shell.Tray().History().back().change, TrayChange::kTaskbarRestarted);
}

TEST_F(NotificationAreaTest, AddModifyAndDeleteFollowTheShellsRules) {
    // Makes the test a process in its own right, so it can create a window and call
    // Shell_NotifyIconA directly without a program or a pump.
    const OwnerScope scope(*user);
    std::vector<Seen> seen;
    const HWND window = testing::MakeRecorder(seen, "tray");
    NOTIFYICONDATAA data = IconOf(window, "first");
    EXPECT_FALSE(Shell_NotifyIconA(NIM_MODIFY, &data)) << "not there yet";
    EXPECT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
    EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &data)) << "there already";

    // Fills the 64 bytes of szTip and leaves no terminator, so the shell has to cut the text
    // itself, at 63 characters.
    std::memset(data.szTip, 'x', sizeof data.szTip);
    data.uFlags = NIF_TIP;
    EXPECT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &data));
    const TrayIcon* shown = shell.Tray().Find(window, 0x200);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->tip, std::string(63, 'x')) << "a tip holds 63 characters";
    EXPECT_EQ(shown->icon, 0x7001u) << "only what the flags name changes";

    // 80 is less than the 88 bytes of the structure, so the call is refused and the icon stays.
    // The next delete, with the full size, can therefore still succeed.
    NOTIFYICONDATAA small = data;
    small.cbSize = 80;
    EXPECT_FALSE(Shell_NotifyIconA(NIM_DELETE, &small));
    EXPECT_TRUE(Shell_NotifyIconA(NIM_DELETE, &data));
    EXPECT_FALSE(Shell_NotifyIconA(NIM_DELETE, &data));
    // A handle that belongs to no window cannot own an icon.
    NOTIFYICONDATAA nobody = IconOf(0x12345, "nobody");
    EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &nobody));

    std::vector<TrayChange> changes;
    for (const TrayEvent& event : shell.Tray().History()) {
        changes.push_back(event.change);
    }
    // Of the eight calls above three succeeded, and only those are in the history; a refused call
    // leaves no event.
    EXPECT_THAT(changes,
                ElementsAre(TrayChange::kAdded, TrayChange::kModified, TrayChange::kDeleted));
}

TEST(ShellNotifyNumbersTest, TheFirstLayoutAndThePublishedValues) {
    // Six fields of four bytes come before the tip, which puts it at 24, and its 64 bytes bring
    // the size to 88. Handles must stay four bytes wide for this to hold.
    EXPECT_EQ(sizeof(NOTIFYICONDATAA), 88u);
    EXPECT_EQ(offsetof(NOTIFYICONDATAA, szTip), 24u);
    EXPECT_EQ(NIM_ADD, 0u);
    EXPECT_EQ(NIM_MODIFY, 1u);
    EXPECT_EQ(NIM_DELETE, 2u);
    EXPECT_EQ(NIF_MESSAGE, 1u);
    EXPECT_EQ(NIF_ICON, 2u);
    EXPECT_EQ(NIF_TIP, 4u);
}

}  // namespace
}  // namespace hvw::win32
