// Windows and messages between processes: broadcast across processes, sending while the
// receiver sends back, a single instance forwarding its arguments by WM_COPYDATA, a window timer
// beside a Sleep on the virtual clock, and the machine's idle state the operator waits for.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "user_side_fixture.h"
#include "win32/calling_thread.h"
#include "win32/idle_query.h"
#include "win32/synch_api.h"
#include "window_test_support.h"

namespace hvw::win32 {
namespace {

using ::testing::ElementsAre;
using testing::Handler;
using testing::MakeHandledWindow;
using testing::RunMessageLoop;

class CrossProcessTest : public UserSideTest {
  protected:
    // Lets the started processes run until they all wait.
    void Settle() { clock.RunUntil(clock.Now()); }
};

TEST_F(CrossProcessTest, ABroadcastReturnsOnlyAfterEveryProcesssWindowHandledIt) {
    AddProgram("LISTEN.EXE", [&](Process& process) {
        const std::string name(process.Arguments());
        // Registering the same text gives the same number in every process, so the sender can
        // register it again and reach these windows.
        const UINT ping = RegisterWindowMessageA("HVXWCFG.CPL POPUP");
        Handler handler = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == ping) {
                Note(name);
                // Holds the handler for 500 ms of virtual time, which makes the sender's wait
                // visible in the log.
                Sleep(500);
                return 0;
            }
            if (message == WM_DESTROY) {
                PostQuitMessage(0);
            }
            return std::nullopt;
        };
        // The handler lives on this function's stack, so the message loop must run here, before
        // the function returns.
        MakeHandledWindow(name.c_str(), handler);
        return RunMessageLoop();
    });
    const auto one = Start("LISTEN.EXE one");
    const auto two = Start("LISTEN.EXE two");
    // Both programs must have made their windows and be waiting before the broadcast, or it would
    // miss them.
    Settle();
    const IdleState idle = MachineIdle(*user);
    EXPECT_TRUE(idle.all_waiting);
    EXPECT_EQ(idle.waiting_for_input, 2);
    {
        const OwnerScope owner(*user);
        // The windows are served one after the other: the first starts at 0, the second at 500,
        // and the call returns at 1000.
        SendMessageA(HWND_BROADCAST, RegisterWindowMessageA("HVXWCFG.CPL POPUP"), 0, 0);
        Note("returned");
        // Posting doesn't wait for the receivers, so their WM_CLOSE is still queued when the next
        // line finds the machine no longer idle.
        PostMessageA(HWND_BROADCAST, WM_CLOSE, 0, 0);
        EXPECT_FALSE(MachineIdle(*user).all_waiting);
    }
    clock.RunUntilIdle();
    EXPECT_THAT(log, ElementsAre("0 one", "500 two", "1000 returned"));
    EXPECT_TRUE(one->HasExited());
    EXPECT_TRUE(two->HasExited());
}

TEST_F(CrossProcessTest, AReceiverWaitingInItsOwnSendStillHandlesWhatIsSentToIt) {
    AddProgram("A.EXE", [&](Process&) {
        Handler handler = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_APP) {
                Note("A asks B");
                // A waits here for B's answer. B's own message to A must be handled during this
                // wait, or both would wait for each other.
                return SendMessageA(FindWindowA(nullptr, "B"), WM_APP + 1, 0, 0) + 1;
            }
            if (message == WM_APP + 2) {
                Note("A answers B");
                return 7;
            }
            return std::nullopt;
        };
        MakeHandledWindow("A", handler);
        return RunMessageLoop();
    });
    AddProgram("B.EXE", [&](Process&) {
        Handler handler = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_APP + 1) {
                Note("B asks A");
                return SendMessageA(FindWindowA(nullptr, "A"), WM_APP + 2, 0, 0) + 1;
            }
            return std::nullopt;
        };
        MakeHandledWindow("B", handler);
        return RunMessageLoop();
    });
    Start("A.EXE");
    Start("B.EXE");
    Settle();
    const OwnerScope owner(*user);
    // A answers B with 7, B adds 1, and A adds 1 to that: 9.
    EXPECT_EQ(SendMessageA(FindWindowA(nullptr, "A"), WM_APP, 0, 0), 9);
    EXPECT_THAT(log, ElementsAre("0 A asks B", "0 B asks A", "0 A answers B"));
}

// The first instance shows the window a second start looks for; the second forwards each of its
// arguments and ends.
int SingleInstance(Process& process, std::vector<std::string>& log) {
    std::vector<std::string> arguments;
    std::istringstream words{std::string(process.Arguments())};
    for (std::string word; words >> word;) {
        arguments.push_back(word);
    }
    // Looked for before this process makes its own window, which it would otherwise find and take
    // for a running instance.
    if (const HWND running = FindWindowA(nullptr, "RomsmithFlash")) {
        SetForegroundWindow(running);
        for (std::string argument : arguments) {
            const std::string sent = argument;
            // The first field counts the arguments and the program itself, 3 for two arguments.
            // The size includes the NUL, so the receiver can read the data as a string.
            COPYDATASTRUCT record{arguments.size() + 1, static_cast<DWORD>(argument.size() + 1),
                                  argument.data()};
            // Sending, unlike posting, returns after the receiver is done, so the record and text
            // can be local variables.
            SendMessageA(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
            // An exclamation mark in the log would mean that the receiver's change had reached the
            // sender's text.
            log.push_back("sender still has " + argument + (argument == sent ? "" : "!"));
        }
        return 0;
    }
    Handler handler = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_COPYDATA) {
            auto* record = reinterpret_cast<COPYDATASTRUCT*>(lParam);
            char* text = static_cast<char*>(record->lpData);
            log.push_back("queued " + std::string(text) + " of " + std::to_string(record->dwData));
            text[0] = 'X';  // the receiver's own copy
            return TRUE;
        }
        return std::nullopt;
    };
    MakeHandledWindow("RomsmithFlash", handler);
    return RunMessageLoop();
}

TEST_F(CrossProcessTest, ASecondStartForwardsItsArgumentsByCopyDataAndEnds) {
    AddProgram("ROMSMITH.EXE", [&](Process& process) { return SingleInstance(process, log); });
    // The first start finds no window and forwards nothing, so a.hex doesn't appear in the log.
    const auto first = Start("ROMSMITH.EXE a.hex");
    Settle();
    const auto second = Start("ROMSMITH.EXE b.hex c.pda");
    Settle();
    EXPECT_TRUE(second->HasExited());
    EXPECT_EQ(second->ExitCode(), 0u);
    EXPECT_FALSE(first->HasExited());
    EXPECT_THAT(log, ElementsAre("queued b.hex of 3", "sender still has b.hex", "queued c.pda of 3",
                                 "sender still has c.pda"));
    const OwnerScope owner(*user);
    // The second start brought the first one's window to the foreground, and the lookup by title
    // ignores case.
    EXPECT_EQ(GetForegroundWindow(), FindWindowA(nullptr, "romsmithflash"));
}

TEST_F(CrossProcessTest, AWindowTimerAndASleepInAnotherProcessInterleaveExactly) {
    AddProgram("TRAY.EXE", [&](Process&) {
        int ticks = 0;
        Handler handler = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_TIMER) {
                Note("tick");
                // The sixth tick, at 6000, stops the timer and the loop; without this the timer
                // would keep the clock from ever running idle.
                if (++ticks == 6) {
                    KillTimer(hwnd, 0xBABEFACE);
                    PostQuitMessage(0);
                }
                return 0;
            }
            return std::nullopt;
        };
        // With no callback the timer sends WM_TIMER to the window, first after a full 1000 ms.
        SetTimer(MakeHandledWindow("tray", handler), 0xBABEFACE, 1000, nullptr);
        return RunMessageLoop();
    });
    AddProgram("APPLY.EXE", [&](Process&) {
        for (int pause = 0; pause < 2; ++pause) {
            Sleep(3000);
            Note("applied");
        }
        return 0;
    });
    Start("TRAY.EXE");
    Start("APPLY.EXE");
    clock.RunUntilIdle();
    // At 3000 and 6000 both programs are due, and the sleeper's line comes before the tick.
    EXPECT_THAT(log, ElementsAre("1000 tick", "2000 tick", "3000 applied", "3000 tick", "4000 tick",
                                 "5000 tick", "6000 applied", "6000 tick"));
}

TEST_F(CrossProcessTest, AnEndedProcesssWindowsGoWithIt) {
    Handler handler = [](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
        return std::nullopt;
    };
    AddProgram("QUICK.EXE", [&](Process&) {
        // The program returns without destroying its window, so the closing entry below comes from
        // the end of the process.
        ShowWindow(MakeHandledWindow("quick", handler), SW_SHOW);
        return 0;
    });
    Start("QUICK.EXE");
    clock.RunUntilIdle();
    const OwnerScope owner(*user);
    EXPECT_EQ(FindWindowA(nullptr, "quick"), 0u);
    const auto& entries = user->Windows().Screen().Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].view.process, "QUICK.EXE");
    EXPECT_EQ(entries[1].event, ScreenEvent::kClosed);
}

}  // namespace
}  // namespace hvw::win32

namespace hvw::win32 {
namespace {

// A box is a window of its own over a disabled owner, and the thread showing it still handles
// what other processes send it.
TEST_F(CrossProcessTest, AMessageBoxIsAWindowOverItsDisabledOwner) {
    AddProgram("ROMSMITH.EXE", [&](Process&) {
        // Declared before the handler, which reads it by reference when a message arrives, and set
        // once the window exists.
        HWND main = 0;
        Handler handler = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_COPYDATA) {
                Note(std::string("forwarded while the box is up, owner ") +
                     (IsWindowEnabled(main) ? "enabled" : "disabled"));
                return TRUE;
            }
            return std::nullopt;
        };
        main = MakeHandledWindow("RomsmithFlash", handler);
        Sleep(1000);
        // The call returns only when the box is answered, and until then this thread goes on
        // handling messages sent to its main window.
        const int answer =
            MessageBoxA(main, "Update Successful!   ", "Update Complete", MB_OK | MB_ICONASTERISK);
        Note("answer " + std::to_string(answer) + ", owner " +
             (IsWindowEnabled(main) ? "enabled" : "disabled"));
        return 0;
    });
    AddProgram("SECOND.EXE", [&](Process&) {
        // Both programs wake at 1000, so the message arrives while the box is up.
        Sleep(1000);
        char file[] = "card.pda";
        COPYDATASTRUCT record{2, sizeof file, file};
        SendMessageA(FindWindowA(nullptr, "RomsmithFlash"), WM_COPYDATA, 0,
                     reinterpret_cast<LPARAM>(&record));
        return 0;
    });
    Start("ROMSMITH.EXE");
    Start("SECOND.EXE");
    clock.RunUntilIdle();
    // The owner is enabled again by the time the call returns, and the answer 1 is IDOK.
    EXPECT_THAT(log, ElementsAre("1000 forwarded while the box is up, owner disabled",
                                 "1000 answer 1, owner enabled"));
    const std::vector<WindowView> shown = user->Windows().Screen().Shown();
    // The main window is made but not shown, so the box is the only window on record.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(RenderView(shown[0]),
              "message box \"Update Complete\" (ROMSMITH.EXE)\n"
              "  icon 20: information\n"
              "  text 65535: Update Successful!   \n"
              "  button 1: OK (focus)\n");
}

}  // namespace
}  // namespace hvw::win32
