// Windows, queues, sent and posted messages, broadcast, timers on the virtual clock, keyboard
// input and dropped files on one thread.

#include <gtest/gtest.h>

#include <cstring>

#include "win32/resource_styles.h"
#include "win32/ui_thread.h"
#include "window_test_support.h"

namespace hvw::win32 {
namespace {

using testing::DesktopTest;
using testing::MakeRecorder;
using testing::MessagesOf;
using testing::Seen;

// Googletest builds a new fixture for each test, so virtual time starts over each time and the
// absolute times expected below count from that start.
class WindowTest : public DesktopTest, public ::testing::Test {};

TEST_F(WindowTest, SentMessagesRunAtOnceAndPostedOnesComeOutInOrderBeforeTheQuit) {
    std::vector<Seen> log;
    const HWND hwnd = MakeRecorder(log);
    // Creating the window already logs messages, WM_NCCREATE among them, so the log is emptied
    // before the part under test.
    log.clear();
    PostMessageA(hwnd, WM_APP + 1, 0, 0);
    PostMessageA(hwnd, WM_APP + 2, 0, 0);
    PostQuitMessage(7);
    SendMessageA(hwnd, WM_APP + 3, 0, 0);
    // Nothing has been pumped yet, so the two messages posted earlier are still queued and only
    // the sent one has run.
    EXPECT_EQ(MessagesOf(log), (std::vector<UINT>{WM_APP + 3}));
    MSG message;
    // The quit was posted before the loop starts, yet GetMessageA returns 0 for it only after the
    // posted messages have come out. It fills the message in that case too, which is why the exit
    // code can be read from wParam below.
    while (GetMessageA(&message, 0, 0, 0)) {
        DispatchMessageA(&message);
    }
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 7u);
    EXPECT_EQ(MessagesOf(log), (std::vector<UINT>{WM_APP + 3, WM_APP + 1, WM_APP + 2}));
}

TEST_F(WindowTest, RegisteredMessagesShareANumberByNameWithoutRegardToCase) {
    const UINT stop = RegisterWindowMessageA("HVXWSTA.EXE STOP");
    // Win32 hands out registered message numbers from 0xC000 up, clear of the WM_APP range.
    EXPECT_GE(stop, 0xC000u);
    EXPECT_EQ(RegisterWindowMessageA("hvxwsta.exe stop"), stop);
    EXPECT_NE(RegisterWindowMessageA("HVXWSTA.EXE START"), stop);
    EXPECT_EQ(RegisterWindowMessageA(""), 0u);
}

TEST_F(WindowTest, FindWindowMatchesTitleWithoutRegardToCaseAndSkipsChildren) {
    std::vector<Seen> log;
    const HWND top = MakeRecorder(log, "RomsmithFlash");
    // A parent makes MakeRecorder create a WS_CHILD window, which the search by title below must
    // pass over.
    MakeRecorder(log, "child", top);
    EXPECT_EQ(FindWindowA(nullptr, "romsmithflash"), top);
    EXPECT_EQ(FindWindowA("RECORDER", "ROMSMITHFLASH"), top);
    // Class and title must both match: this title belongs to a window, but one of class Recorder.
    EXPECT_EQ(FindWindowA("Edit", "RomsmithFlash"), 0u);
    EXPECT_EQ(FindWindowA(nullptr, "child"), 0u);
}

TEST_F(WindowTest, BroadcastReachesEveryTopLevelWindowHiddenOrNotButNoChild) {
    std::vector<Seen> first_log;
    std::vector<Seen> second_log;
    std::vector<Seen> child_log;
    const HWND first = MakeRecorder(first_log, "one");
    MakeRecorder(second_log, "two");
    MakeRecorder(child_log, "child", first);
    // The recorders are created without WS_VISIBLE, so both top-level windows are hidden.
    // Disabling one adds a second state that must not keep the broadcast away.
    EnableWindow(first, FALSE);
    const UINT popup = RegisterWindowMessageA("HVXWCFG.CPL POPUP");
    SendMessageA(HWND_BROADCAST, popup, 0, 0);
    EXPECT_EQ(MessagesOf(first_log, popup).size(), 1u);
    EXPECT_EQ(MessagesOf(second_log, popup).size(), 1u);
    EXPECT_TRUE(MessagesOf(child_log, popup).empty());
}

TEST_F(WindowTest, DestroyWindowTellsParentFirstAndTakesOwnedWindowsAndChildren) {
    std::vector<Seen> log;
    const HWND parent = MakeRecorder(log, "parent");
    const HWND child = MakeRecorder(log, "child", parent);
    // With WS_POPUP the window argument names an owner, not a parent, and Win32 moves ownership
    // from a child up to its top-level window. Destroying the parent therefore takes this window
    // along. Passing the same log keeps all three windows in one sequence.
    const HWND owned =
        CreateWindowExA(0, "Recorder", "owned", WS_POPUP, 0, 0, 10, 10, child, 0, 0, &log);
    log.clear();
    EXPECT_TRUE(DestroyWindow(parent));
    std::vector<std::pair<HWND, UINT>> order;
    for (const Seen& seen : log) {
        // Destruction can log other messages as well, so only the two that define the order are
        // compared.
        if (seen.message == WM_DESTROY || seen.message == WM_NCDESTROY) {
            order.emplace_back(seen.hwnd, seen.message);
        }
    }
    // The owned window is gone completely before the parent hears anything. Then WM_DESTROY goes
    // from parent to child, while WM_NCDESTROY comes back from child to parent.
    EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{{owned, WM_DESTROY},
                                                         {owned, WM_NCDESTROY},
                                                         {parent, WM_DESTROY},
                                                         {child, WM_DESTROY},
                                                         {child, WM_NCDESTROY},
                                                         {parent, WM_NCDESTROY}}));
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(owned));
}

TEST_F(WindowTest, ATimerTicksOnTheVirtualClockAndMissedTicksFoldIntoOne) {
    std::vector<Seen> log;
    const HWND hwnd = MakeRecorder(log);
    // For a timer with a window, SetTimer returns the identifier it was given.
    EXPECT_EQ(SetTimer(hwnd, 0xBABEFACE, 1000, nullptr), 0xBABEFACEu);
    log.clear();
    PumpUntil([&] { return MessagesOf(log, WM_TIMER).size() == 2; });
    EXPECT_EQ(log[0].time, 1'000'000);
    EXPECT_EQ(log[1].time, 2'000'000);
    EXPECT_EQ(log[1].wParam, 0xBABEFACEu);
    // A program busy for 3.5 s finds one tick waiting, and the next one on the old beat.
    clock.Advance(3'500'000);
    log.clear();
    // The last tick came at 2.0 s and the busy stretch ends at 5.5 s, so the ticks due at 3, 4 and
    // 5 s arrive as one at 5.5 s. The next is due at 6.0 s, not a full period after the late one.
    PumpUntil([&] { return MessagesOf(log, WM_TIMER).size() == 2; });
    EXPECT_EQ(log[0].time, 5'500'000);
    EXPECT_EQ(log[1].time, 6'000'000);
    EXPECT_TRUE(KillTimer(hwnd, 0xBABEFACE));
    // The first call removed the timer, so there is nothing left to kill.
    EXPECT_FALSE(KillTimer(hwnd, 0xBABEFACE));
}

// The procedure finds what it fills through its window, as a program would.
TEST_F(WindowTest, ATimerWithAProcedureCallsItFromDispatch) {
    std::vector<Seen> log;
    const HWND hwnd = MakeRecorder(log);
    std::vector<UINT_PTR> fired;
    SetWindowLongPtrA(hwnd, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&fired));
    SetTimer(hwnd, 5, 250, [](HWND window, UINT, UINT_PTR event, DWORD) {
        reinterpret_cast<std::vector<UINT_PTR>*>(GetWindowLongPtrA(window, GWL_USERDATA))
            ->push_back(event);
    });
    PumpUntil([&] { return fired.size() == 3; });
    // Three ticks of 250 ms each put the clock at 750,000 microseconds.
    EXPECT_EQ(clock.Now(), 750'000);
    EXPECT_EQ(fired, (std::vector<UINT_PTR>{5, 5, 5}));
    EXPECT_TRUE(MessagesOf(log, WM_TIMER).empty());
}

TEST_F(WindowTest, TypedKeysReachTheFocusAsCharactersWithTheShiftStateReadable) {
    std::vector<std::pair<char, bool>> typed;
    // The window keeps only this object's address, so the handler has to stay alive while messages
    // are dispatched.
    testing::Handler handler = [&](HWND, UINT message, WPARAM wParam,
                                   LPARAM) -> std::optional<LRESULT> {
        if (message == WM_CHAR) {
            // The high bit of GetKeyState means the key is down. It is read inside the handler
            // because the state follows the keyboard messages taken from the queue so far, not the
            // state after all typing.
            typed.emplace_back(static_cast<char>(wParam), (GetKeyState(VK_SHIFT) & 0x8000) != 0);
        }
        return std::nullopt;
    };
    SetFocus(testing::MakeHandledWindow("typist", handler));
    ASSERT_TRUE(input.Type("aB-:"));
    // The pump's TranslateMessage is what turns key presses into the WM_CHAR messages collected
    // above.
    PumpQueued();
    EXPECT_EQ(typed, (std::vector<std::pair<char, bool>>{
                         {'a', false}, {'B', true}, {'-', false}, {':', true}}));
    // The Shift release has been processed too, so no key stays down after the text.
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
}

TEST_F(WindowTest, DroppedFilesAreReadWithDragQueryFile) {
    std::vector<Seen> log;
    const HWND hwnd = MakeRecorder(log);
    const HWND child = MakeRecorder(log, "child", hwnd);
    // Neither the child nor its parent accepts files yet, so the drop is refused.
    EXPECT_FALSE(input.DropFiles(child, {"a.hex"}));
    DragAcceptFiles(hwnd, TRUE);
    // The files land on the child, but only its parent accepts them, so the message must go up to
    // the parent.
    ASSERT_TRUE(input.DropFiles(child, {"C:\\fw\\station.hex", "card.pda"}));
    PumpQueued();
    const std::vector<UINT> drops = MessagesOf(log, WM_DROPFILES);
    ASSERT_EQ(drops.size(), 1u);
    const HDROP drop = static_cast<HDROP>(log.back().wParam);
    EXPECT_EQ(log.back().hwnd, hwnd);
    // Index 0xFFFFFFFF asks for the number of files instead of a name.
    EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 2u);
    // Without a buffer the call returns the length of the name, terminator not counted: 6
    // characters of path and 11 of file name make 17.
    EXPECT_EQ(DragQueryFileA(drop, 0, nullptr, 0), 17u);
    char name[8];
    // Eight bytes hold seven characters and the terminator, so the eight-character name loses its
    // last letter.
    EXPECT_EQ(DragQueryFileA(drop, 1, name, sizeof name), 7u);
    EXPECT_STREQ(name, "card.pd");
    DragFinish(drop);
    // DragFinish releases the drop, after which the handle no longer lists any files.
    EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 0u);
}

TEST_F(WindowTest, ScreenSizeIsSettable) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    desktop.SetScreenSize(240, 320);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 240);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 320);
}

}  // namespace
}  // namespace hvw::win32
