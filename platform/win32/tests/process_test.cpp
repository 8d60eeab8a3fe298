// Processes on the machine's turn: start, exit, the interleaving of waits on the virtual clock,
// per-process state, and a machine shut down under processes that are still running.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "user_side_fixture.h"
#include "win32/calling_thread.h"
#include "win32/handle_api.h"
#include "win32/last_error.h"
#include "win32/synch_api.h"
#include "win32/thread.h"

namespace hvw::win32 {
namespace {

using ::testing::ElementsAre;

using ProcessTest = UserSideTest;

// Both due at 3000 ms: the earlier Sleep was asked for first, so its process runs first.
TEST_F(ProcessTest, SleepsInTwoProcessesInterleaveExactlyOnTheVirtualClock) {
    AddProgram("SLOW.EXE", [&](Process&) {
        Sleep(3000);
        Note("slow");
        return 0;
    });
    AddProgram("TICK.EXE", [&](Process&) {
        for (int tick = 0; tick < 4; ++tick) {
            // The sleeps follow one another, so the ticks fall at 1000, 2000, 3000 and 4000 ms.
            Sleep(1000);
            Note("tick");
        }
        return 0;
    });
    // SLOW asks for its sleep at 0 and TICK for its third at 2000, and both fall due at 3000; that
    // difference gives "slow" the first place.
    Start("SLOW.EXE");
    Start("TICK.EXE");
    clock.RunUntilIdle();
    EXPECT_THAT(log, ElementsAre("1000 tick", "2000 tick", "3000 slow", "3000 tick", "4000 tick"));
    EXPECT_EQ(clock.Now(), 4'000'000u);
}

TEST_F(ProcessTest, AProcessRunsFromTheNextTopLevelEventAndEndsWithItsExitCode) {
    AddProgram("Answer.exe", [&](Process& process) {
        Note(process.ImageName() + " [" + std::string(process.Arguments()) + "]");
        return 42;
    });
    // Start only makes the process ready, and its first code runs when the clock does, hence the
    // empty log below. The name is found without its extension and in another case, and the blanks
    // before the arguments are dropped.
    const auto process = Start("ANSWER   one two");
    ASSERT_NE(process, nullptr);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(process->HasExited());
    clock.RunUntilIdle();
    EXPECT_THAT(log, ElementsAre("0 Answer.exe [one two]"));
    EXPECT_EQ(process->ExitCode(), 42u);
    // An unknown program is reported by a null pointer at once, without running the clock.
    EXPECT_EQ(Start("MISSING.EXE"), nullptr);
}

// Stack objects are destroyed on the way out, as they would not be on Windows, so nothing leaks.
TEST_F(ProcessTest, ExitProcessUnwindsTheProgramAndEndsItWithTheCode) {
    struct Guard {
        std::vector<std::string>& log;
        ~Guard() { log.push_back("unwound"); }
    };
    // The return type has to be written out: the body has no return statement, so it would
    // otherwise be deduced as void.
    AddProgram("QUIT.EXE", [&](Process&) -> int {
        const Guard guard{log};
        ExitProcess(7);
    });
    const auto process = Start("QUIT.EXE");
    clock.RunUntilIdle();
    EXPECT_THAT(log, ElementsAre("unwound"));
    // The code comes from ExitProcess, since the program's function never returns a value.
    EXPECT_EQ(process->ExitCode(), 7u);
}

// The tray program's start of HVXWSTA: a bare command line, hidden, handles closed at once.
TEST_F(ProcessTest, CreateProcessStartsAProgramByItsCommandLineWithoutWaitingForIt) {
    AddProgram("CHILD.EXE", [&](Process& process) {
        Note("child " + std::string(process.Arguments()) + " show " +
             std::to_string(process.ShowCommand()));
        return 0;
    });
    AddProgram("PARENT.EXE", [&](Process&) {
        // An array and not a literal, because CreateProcessA takes a command line it may write to.
        char command_line[] = "CHILD.EXE START";
        STARTUPINFOA startup{};
        startup.cb = sizeof(startup);
        // Without this flag wShowWindow is ignored. SW_HIDE is 0, which the child reports as "show
        // 0".
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_HIDE;
        PROCESS_INFORMATION started{};
        const BOOL ok = CreateProcessA(nullptr, command_line, nullptr, nullptr, FALSE, 0, nullptr,
                                       nullptr, &startup, &started);
        // Noted before the child has run, as the log's order shows: creating a process does not
        // give up the turn.
        Note("started " + std::to_string(ok));
        EXPECT_NE(started.dwProcessId, GetCurrentProcessId());
        // Closing the handles does not end the child; it has not even begun yet and still runs to
        // its end.
        EXPECT_TRUE(CloseHandle(started.hThread));
        EXPECT_TRUE(CloseHandle(started.hProcess));
        char missing[] = "NOSUCH.EXE";
        EXPECT_FALSE(CreateProcessA(nullptr, missing, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                    &startup, &started));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
        // The parent's first wait, and so the point at which the child gets its turn, still at
        // time 0.
        Sleep(10);
        Note("parent ends");
        return 0;
    });
    Start("PARENT.EXE");
    clock.RunUntilIdle();
    EXPECT_THAT(log, ElementsAre("0 started 1", "0 child START show 0", "10 parent ends"));
}

TEST_F(ProcessTest, TheProgramIsFoundByItsFileNameWhateverThePathAndCase) {
    // Both command lines below must lead here: one is a quoted path with a blank in it and another
    // case, the other a bare name with no extension.
    AddProgram("Romsmith.exe", [](Process&) { return 3; });
    for (const char* command_line :
         {R"("C:\Program Files\Romsmith\ROMSMITH.EXE" C:\fw\station.hex)", "romsmith a.hex"}) {
        const auto process = Start(command_line);
        ASSERT_NE(process, nullptr) << command_line;
        clock.RunUntilIdle();
        EXPECT_EQ(process->ExitCode(), 3u) << command_line;
    }
}

TEST_F(ProcessTest, AProcessHandleIsSignalledWhenTheProcessEnds) {
    AddProgram("WORKER.EXE", [](Process&) {
        Sleep(2500);
        return 5;
    });
    AddProgram("WATCHER.EXE", [&](Process&) {
        char command_line[] = "WORKER.EXE";
        STARTUPINFOA startup{};
        PROCESS_INFORMATION started{};
        CreateProcessA(nullptr, command_line, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &started);
        // The worker ends at 2500 ms, so a wait of 1000 ms runs out first and the watcher goes on
        // at 1000.
        EXPECT_EQ(WaitForSingleObject(started.hProcess, 1000), WAIT_TIMEOUT);
        Note("still running");
        // The thread's handle is signalled along with the process's, and either can be waited on.
        EXPECT_EQ(WaitForSingleObject(started.hThread, INFINITE), WAIT_OBJECT_0);
        // A timeout of 0 only asks for the state. The process handle is signalled and stays so,
        // although no one was waiting on it when the worker ended.
        EXPECT_EQ(WaitForSingleObject(started.hProcess, 0), WAIT_OBJECT_0);
        Note("worker ended");
        return 0;
    });
    Start("WATCHER.EXE");
    clock.RunUntilIdle();
    EXPECT_THAT(log, ElementsAre("1000 still running", "2500 worker ended"));
}

// MacMemoryAllocate opens its own process by id.
TEST_F(ProcessTest, OpenProcessFindsRunningProcessesOnly) {
    DWORD ended_id = 0;
    AddProgram("SHORT.EXE", [&](Process&) {
        // Kept outside both programs so that the second can ask for the id after its owner has
        // ended.
        ended_id = GetCurrentProcessId();
        return 0;
    });
    AddProgram("OPENER.EXE", [&](Process& process) {
        EXPECT_EQ(GetCurrentProcessId(), process.Id());
        const HANDLE self = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, GetCurrentProcessId());
        EXPECT_NE(self, 0u);
        EXPECT_TRUE(CloseHandle(self));
        // The handle went with the first close, so a second one fails and sets the error.
        EXPECT_FALSE(CloseHandle(self));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        // An ended process cannot be opened by its id, and the error is about the parameter, not
        // about a handle.
        EXPECT_EQ(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, ended_id), 0u);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        return 0;
    });
    Start("SHORT.EXE");
    // SHORT must have ended before OPENER starts, or its id would still name a running process.
    clock.RunUntilIdle();
    const auto opener = Start("OPENER.EXE");
    clock.RunUntilIdle();
    EXPECT_EQ(opener->ExitCode(), 0u);
}

TEST_F(ProcessTest, EachThreadKeepsItsOwnLastErrorAcrossWaits) {
    AddProgram("FIRST.EXE", [&](Process&) {
        // Both programs set their value at 0 ms and read it after sleeping. If the value were
        // shared, FIRST would read 22 at 100 ms.
        SetLastError(11);
        Sleep(100);
        Note("first " + std::to_string(GetLastError()));
        return 0;
    });
    AddProgram("SECOND.EXE", [&](Process&) {
        SetLastError(22);
        Sleep(50);
        Note("second " + std::to_string(GetLastError()));
        return 0;
    });
    Start("FIRST.EXE");
    Start("SECOND.EXE");
    clock.RunUntilIdle();
    EXPECT_THAT(log, ElementsAre("50 second 22", "100 first 11"));
}

// What a program or library keeps per process: one per process, gone with it, newest first.
TEST_F(ProcessTest, ProcessStateIsPerProcessAndDiesWithTheProcessNewestFirst) {
    // Writes to the log on destruction only if a program has set the pointer, so an object that
    // was merely created leaves no line.
    struct Named {
        std::vector<std::string>* log = nullptr;
        std::string name;
        ~Named() {
            if (log) {
                log->push_back("~" + name);
            }
        }
    };
    // State is found by type, so these two empty derived types are what gives the process two
    // separate objects.
    struct AppObject : Named {};
    struct Settings : Named {};
    AddProgram("STATEFUL.EXE", [&](Process& process) {
        AppObject& app = process.State<AppObject>();
        EXPECT_EQ(app.log, nullptr);  // a fresh one in every process
        app.log = &log;
        app.name = "app " + std::to_string(process.Id());
        Settings& settings = process.State<Settings>();
        settings.log = &log;
        settings.name = "settings " + std::to_string(process.Id());
        // A second request for the same type returns the object made by the first, so a reference
        // to it can be kept.
        EXPECT_EQ(&process.State<AppObject>(), &app);
        Sleep(10);
        return 0;
    });
    const auto first = Start("STATEFUL.EXE");
    clock.RunUntilIdle();
    const std::string id = std::to_string(first->Id());
    // The settings were created last and so go first.
    EXPECT_THAT(log, ElementsAre("~settings " + id, "~app " + id));
    log.clear();
    const auto second = Start("STATEFUL.EXE");
    clock.RunUntilIdle();
    // The second process made and lost two objects of its own; the null check in the program held
    // for it as well.
    EXPECT_EQ(log.size(), 2u);
}

// Destroying the machine ends every process: blocked in a wait, in a sleep, or not yet started;
// their stacks unwind and their state goes, and the sanitizers see nothing left behind.
TEST_F(ProcessTest, AMachineDestroyedUnderBlockedProcessesEndsThemCleanly) {
    // Stands on the program's stack, so its line shows that the stack was unwound.
    struct Guard {
        std::vector<std::string>& log;
        std::string name;
        ~Guard() { log.push_back("unwound " + name); }
    };
    // Lives in the process's state and not on its stack, which lets the log show which of the two
    // goes first.
    struct Held {
        std::vector<std::string>* log = nullptr;
        ~Held() {
            if (log) {
                log->push_back("state gone");
            }
        }
    };
    AddProgram("WAITS.EXE", [&](Process& process) {
        const Guard guard{log, "waits"};
        process.State<Held>().log = &log;
        // Nothing sets this event, so the wait below can end only with the machine.
        const HANDLE never = CreateEventA(nullptr, TRUE, FALSE, "Never");
        WaitForSingleObject(never, INFINITE);
        // Must not appear in the log: the wait is left by unwinding and does not return to the
        // program.
        log.push_back("waits went on");
        return 0;
    });
    AddProgram("SLEEPS.EXE", [&](Process&) {
        const Guard guard{log, "sleeps"};
        Sleep(INFINITE);
        return 0;
    });
    AddProgram("LATE.EXE", [&](Process&) {
        log.push_back("late ran");
        return 0;
    });
    Start("WAITS.EXE");
    Start("SLEEPS.EXE");
    // Brings the first two programs to their waits. LATE is started after this and the clock is
    // not run again, so it is still waiting for its first turn when the machine goes.
    clock.RunUntilIdle();
    Start("LATE.EXE");
    user.reset();
    // Within WAITS the stack goes before the state, then SLEEPS follows. LATE leaves no line,
    // because a process that has not begun is dropped without running.
    EXPECT_THAT(log, ElementsAre("unwound waits", "state gone", "unwound sleeps"));
}

// Inside an OwnerScope a test is a process of its own, and its waits run the clock.
TEST_F(ProcessTest, TheOwnersWaitsRunTheClock) {
    AddProgram("NAP.EXE", [&](Process&) {
        Sleep(700);
        Note("nap over");
        return 9;
    });
    const OwnerScope scope(*user);
    EXPECT_TRUE(CallingThread().IsOwner());
    char command_line[] = "NAP.EXE";
    STARTUPINFOA startup{};
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(CreateProcessA(nullptr, command_line, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &started));
    // No one calls RunUntilIdle here: the wait itself moves the clock forward until NAP ends, at
    // 700 ms.
    EXPECT_EQ(WaitForSingleObject(started.hProcess, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(clock.Now(), 700'000u);
    // The owner's sleep also moves the clock, from 700 to 1000 ms.
    Sleep(300);
    Note("owner");
    EXPECT_THAT(log, ElementsAre("700 nap over", "1000 owner"));
    CloseHandle(started.hProcess);
    CloseHandle(started.hThread);
}

}  // namespace
}  // namespace hvw::win32
