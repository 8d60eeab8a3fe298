// Events, mutexes and waits between processes, on the virtual clock.

#include "win32/synch_api.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "user_side_fixture.h"
#include "win32/calling_thread.h"
#include "win32/handle_api.h"
#include "win32/last_error.h"

namespace hvw::win32 {
namespace {

using ::testing::ElementsAre;

constexpr char kTrayMutex[] = "HVW2410A Status Tray Applet";

// The programs run as processes on the virtual clock and report through the log. A line such as
// "300 a 0" gives the millisecond, the process's argument and the wait's result.
class SynchTest : public UserSideTest {
  protected:
    // The tray program's start-up: a stale ERROR_ALREADY_EXISTS must not make the first
    // instance think another one runs.
    ProgramEntry SingleInstance() {
        return [this](Process& process) {
            SetLastError(ERROR_ALREADY_EXISTS);
            // TRUE asks for ownership at once, which is granted just to the call that creates the
            // mutex. A second instance gets a handle without owning it, so its branch closes the
            // handle and does not release.
            const HANDLE mutex = CreateMutexA(nullptr, TRUE, kTrayMutex);
            if (mutex == 0 || GetLastError() == static_cast<DWORD>(ERROR_ALREADY_EXISTS)) {
                Note("second " + std::string(process.Arguments()));
                CloseHandle(mutex);
                return 1;
            }
            Note("first " + std::string(process.Arguments()));
            // Holds the mutex for 5000 ms, so an instance started at 1000 ms finds it while one
            // started after the end does not.
            Sleep(5000);
            ReleaseMutex(mutex);
            CloseHandle(mutex);
            return 0;
        };
    }

    // Runs waiters a, b and c on one event and sets it once at 300 ms. Results are 0 for a wait
    // ended by the event and 258 for a time-out.
    std::vector<std::string> ThreeWaiters(BOOL manual_reset) {
        AddProgram("WAITER.EXE", [this, manual_reset](Process& process) {
            // The first waiter creates the event and the other two get the same object by name, so
            // all three must pass the same manual_reset.
            const HANDLE event = CreateEventA(nullptr, manual_reset, FALSE, "Go");
            Note(std::string(process.Arguments()) + " " +
                 std::to_string(WaitForSingleObject(event, 1000)));
            CloseHandle(event);
            return 0;
        });
        AddProgram("SETTER.EXE", [](Process&) {
            // The delay lets the waiters create the event and block first; OpenEventW can only
            // find an event that exists. The wide name u"Go" must reach the object created as
            // "Go".
            Sleep(300);
            const HANDLE event = OpenEventW(SYNCHRONIZE | EVENT_MODIFY_STATE, FALSE, u"Go");
            SetEvent(event);
            CloseHandle(event);
            return 0;
        });
        for (const char* command_line :
             {"WAITER.EXE a", "WAITER.EXE b", "WAITER.EXE c", "SETTER.EXE"}) {
            Start(command_line);
        }
        clock.RunUntilIdle();
        return log;
    }
};

TEST_F(SynchTest, ASecondInstanceFindsTheMutexAndExitsAndTheNameIsFreeOnceTheFirstEnds) {
    AddProgram("HVXWSTA.EXE", SingleInstance());
    const auto first = Start("HVXWSTA.EXE START");
    // The clock counts microseconds, so this is 1000 ms, well inside the first instance's sleep.
    clock.Advance(1'000'000);
    const auto second = Start("HVXWSTA.EXE STOP");
    clock.RunUntilIdle();
    // The first instance ended at 5000 ms and closed the last handle, so this create makes a new
    // mutex and the log says "first" again.
    const auto third = Start("HVXWSTA.EXE START");
    clock.RunUntilIdle();
    EXPECT_THAT(log, ElementsAre("0 first START", "1000 second STOP", "5000 first START"));
    EXPECT_EQ(first->ExitCode(), 0u);
    EXPECT_EQ(second->ExitCode(), 1u);
    EXPECT_EQ(third->ExitCode(), 0u);
}

// A process that ends holding its mutex frees the name with its last handle, and a process
// already waiting for the mutex gets it abandoned.
TEST_F(SynchTest, AProcessThatEndsHoldingAMutexAbandonsItAndItsNameGoesWithTheLastHandle) {
    AddProgram("HOLDER.EXE", [&](Process&) -> int {
        CreateMutexA(nullptr, TRUE, kTrayMutex);
        Sleep(200);
        // Ends the process with neither ReleaseMutex nor CloseHandle, leaving both to the
        // process's end.
        ExitProcess(3);
    });
    AddProgram("WAITER.EXE", [&](Process&) {
        const HANDLE mutex = CreateMutexA(nullptr, FALSE, kTrayMutex);
        Note("exists " +
             std::to_string(GetLastError() == static_cast<DWORD>(ERROR_ALREADY_EXISTS)));
        // The log shows 128, which is WAIT_ABANDONED (0x80). The waiter owns the mutex all the
        // same, so the release succeeds and the wait after it returns 0 at once.
        Note("wait " + std::to_string(WaitForSingleObject(mutex, INFINITE)));
        Note("release " + std::to_string(ReleaseMutex(mutex)));
        Note("again " + std::to_string(WaitForSingleObject(mutex, 0)));
        CloseHandle(mutex);
        return 0;
    });
    AddProgram("HVXWSTA.EXE", SingleInstance());
    Start("HOLDER.EXE");
    Start("WAITER.EXE");
    clock.RunUntilIdle();
    Start("HVXWSTA.EXE");
    // One millisecond is enough, because the instance notes its line before it sleeps. The clock
    // still stands at 200 ms from the earlier programs, and the line ends in a space because no
    // argument was given.
    clock.Advance(1000);
    EXPECT_THAT(log, ElementsAre("0 exists 1", "200 wait 128", "200 release 1", "200 again 0",
                                 "200 first "));
}

TEST_F(SynchTest, AMutexIsTakenAgainByItsOwnerAndReleasedOnlyByIt) {
    AddProgram("OWNER.EXE", [&](Process&) {
        const HANDLE mutex = CreateMutexA(nullptr, FALSE, "Shared");
        WaitForSingleObject(mutex, INFINITE);
        // A second wait by the owner returns at once and adds a hold, so two releases are needed.
        // The one at 100 ms leaves the mutex owned, and OTHER gets it at 200 ms.
        WaitForSingleObject(mutex, INFINITE);
        Sleep(100);
        ReleaseMutex(mutex);
        Note("released once");
        Sleep(100);
        ReleaseMutex(mutex);
        Note("released twice");
        // OWNER stays alive until 300 ms, so OTHER's result of 0 comes from the release and not
        // from an abandoned mutex.
        Sleep(100);
        CloseHandle(mutex);
        return 0;
    });
    AddProgram("OTHER.EXE", [&](Process&) {
        const HANDLE mutex = CreateMutexA(nullptr, FALSE, "Shared");
        // OTHER holds a handle to the mutex but does not own it, and the failed release leaves
        // OWNER's holds as they were.
        EXPECT_FALSE(ReleaseMutex(mutex));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
        Note("took " + std::to_string(WaitForSingleObject(mutex, INFINITE)));
        ReleaseMutex(mutex);
        CloseHandle(mutex);
        return 0;
    });
    Start("OWNER.EXE");
    Start("OTHER.EXE");
    clock.RunUntilIdle();
    EXPECT_THAT(log, ElementsAre("100 released once", "200 released twice", "200 took 0"));
}

TEST_F(SynchTest, AnEventSetInOneProcessWakesTheWaiterInAnother) {
    AddProgram("WAITER.EXE", [&](Process&) {
        const HANDLE event = CreateEventA(nullptr, FALSE, FALSE, "MacIoctlEvent1");
        Note("woke " + std::to_string(WaitForSingleObject(event, INFINITE)));
        CloseHandle(event);
        return 0;
    });
    AddProgram("SETTER.EXE", [&](Process&) {
        Sleep(500);
        const HANDLE event = OpenEventA(EVENT_MODIFY_STATE, FALSE, "MacIoctlEvent1");
        SetEvent(event);
        // SetEvent makes the waiter ready without switching to it, so "set" is logged before
        // "woke" in the same millisecond.
        Note("set");
        CloseHandle(event);
        return 0;
    });
    Start("WAITER.EXE");
    Start("SETTER.EXE");
    clock.RunUntilIdle();
    EXPECT_THAT(log, ElementsAre("500 set", "500 woke 0"));
}

// Three waiters on one event, set at 300 ms; the waits left time out at 1000 ms.
TEST_F(SynchTest, AnAutoResetEventEndsTheFirstWaitOnly) {
    // The wait of a consumes the signal, and b and c sleep on to their own deadline. Waiters are
    // served in the order they began to wait.
    EXPECT_THAT(ThreeWaiters(FALSE), ElementsAre("300 a 0", "1000 b 258", "1000 c 258"));
}

TEST_F(SynchTest, AManualResetEventEndsEveryWait) {
    // The event stays set after a wakes, so b and c end their waits in the same millisecond.
    EXPECT_THAT(ThreeWaiters(TRUE), ElementsAre("300 a 0", "300 b 0", "300 c 0"));
}

TEST_F(SynchTest, WaitsTimeOutOnTheVirtualClockAndAZeroTimeOutOnlyLooks) {
    const OwnerScope scope(*user);
    const HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    EXPECT_EQ(clock.Now(), 0u);
    // A wait from the test's own thread moves the clock itself: 250 ms is 250'000 microseconds.
    // The later waits end at once or only look, so the time is unchanged at the end.
    EXPECT_EQ(WaitForSingleObject(event, 250), WAIT_TIMEOUT);
    EXPECT_EQ(clock.Now(), 250'000u);
    SetEvent(event);
    EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);  // manual reset: still set
    ResetEvent(event);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    EXPECT_EQ(clock.Now(), 250'000u);
    CloseHandle(event);
}

// The single-instance checks read the last error after a create that returned a handle.
TEST_F(SynchTest, NamesAreSharedByTypeAndCaseAndCreatesSayWhatTheyFound) {
    struct NameCase {
        const char* what;
        // The call is stored and not made while the table is built, so the loop can set the last
        // error just before it.
        std::function<HANDLE()> call;
        bool opens;
        LONG error;  // left by the call, which always sets it here
    };
    const OwnerScope scope(*user);
    // These two handles stay open through the loop, because the cases collide with the names
    // "Name" and "Event" only while the objects exist.
    const HANDLE mutex = CreateMutexA(nullptr, FALSE, "Name");
    const HANDLE event = CreateEventA(nullptr, FALSE, FALSE, "Event");
    const NameCase cases[] = {
        {"another case is another name", [] { return CreateEventA(nullptr, FALSE, FALSE, "name"); },
         true, ERROR_SUCCESS},
        {"an event's name again", [] { return CreateEventA(nullptr, TRUE, TRUE, "Event"); }, true,
         ERROR_ALREADY_EXISTS},
        {"a mutex's name for an event", [] { return CreateEventA(nullptr, FALSE, FALSE, "Name"); },
         false, ERROR_INVALID_HANDLE},
        {"an event's name for a mutex", [] { return CreateMutexA(nullptr, FALSE, "Event"); }, false,
         ERROR_INVALID_HANDLE},
        {"an unknown name", [] { return OpenEventA(EVENT_ALL_ACCESS, FALSE, "Missing"); }, false,
         ERROR_FILE_NOT_FOUND},
        {"a mutex opened as an event", [] { return OpenEventA(EVENT_ALL_ACCESS, FALSE, "Name"); },
         false, ERROR_INVALID_HANDLE},
        {"an empty name makes an unnamed event",
         [] { return CreateEventA(nullptr, FALSE, FALSE, ""); }, true, ERROR_SUCCESS},
    };
    for (const NameCase& c : cases) {
        // A marker that no case expects: a create that succeeded without setting the last error
        // would leave 12345 and fail the check.
        SetLastError(12345);
        const HANDLE handle = c.call();
        EXPECT_EQ(handle != 0, c.opens) << c.what;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.error)) << c.what;
        CloseHandle(handle);
    }
    const HANDLE wide = OpenEventW(SYNCHRONIZE, FALSE, u"Event");
    EXPECT_NE(wide, 0u);
    CloseHandle(wide);
    // The handle is open but names a mutex, so SetEvent rejects it by type, with the same error as
    // a number that is no handle.
    EXPECT_FALSE(SetEvent(mutex));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // A bad handle gives WAIT_FAILED even with a zero time-out, so a caller can tell it from an
    // object that is merely not signalled.
    EXPECT_EQ(WaitForSingleObject(0x7FFC, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    CloseHandle(mutex);
    CloseHandle(event);
    EXPECT_EQ(OpenEventA(EVENT_ALL_ACCESS, FALSE, "Event"), 0u);  // the name went with the event
}

}  // namespace
}  // namespace hvw::win32
