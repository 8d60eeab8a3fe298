// The device calls over the kernel's object namespace: opening "\\.\NAME", requests answered at
// once or pended, with and without an OVERLAPPED, and the published numbers and layout.

#include "win32/file_api.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "ndis/device_control.h"
#include "ndis/object_namespace.h"
#include "user_side_fixture.h"
#include "win32/calling_thread.h"
#include "win32/handle_api.h"
#include "win32/last_error.h"
#include "win32/synch_api.h"

namespace hvw::win32 {
namespace {

using ::testing::ElementsAre;
using Bytes = std::vector<UCHAR>;

// Control codes of the test device: what each one does with a request.
constexpr ULONG kEcho = CTL_CODE(0x8000, 1, METHOD_BUFFERED, FILE_ANY_ACCESS);    // input back
// Reports one byte but fills the whole buffer. With the direct method the caller sees all of it,
// where a buffered request would copy back just the one byte reported.
constexpr ULONG kFill = CTL_CODE(0x8000, 2, METHOD_OUT_DIRECT, FILE_ANY_ACCESS);  // all 0xAA, 1
constexpr ULONG kLater = CTL_CODE(0x8000, 3, METHOD_BUFFERED, FILE_ANY_ACCESS);   // echo in 5 ms
// Fills the output and counts all of it, yet answers with a warning status, so a test can see
// whether the data survives a call that returns FALSE.
constexpr ULONG kOverflow = CTL_CODE(0x8000, 4, METHOD_BUFFERED, FILE_ANY_ACCESS);
// This code and kNdisFailure answer with an error and touch neither the output nor the count.
constexpr ULONG kTooSmall = CTL_CODE(0x8000, 5, METHOD_BUFFERED, FILE_ANY_ACCESS);
constexpr ULONG kNdisFailure = CTL_CODE(0x8000, 6, METHOD_BUFFERED, FILE_ANY_ACCESS);

// The top two bits of a status give its severity: 0x8 is a warning, whose data still counts, and
// 0xC is an error.
constexpr NTSTATUS kBufferOverflow = 0x80000005;
// An error status with no Win32 counterpart, which takes the mapping through its fallback,
// ERROR_MR_MID_NOT_FOUND.
constexpr NTSTATUS kInvalidOid = 0xC0010017;

// A device whose control code picks the way a request is answered: at once with data, at once with
// a warning or an error, or later through the completion. It also logs the files closed on it.
class TestDevice : public ndis::DeviceObject {
  public:
    // Keeps a reference to the clock, which has to outlive the device and the answers it has
    // scheduled.
    explicit TestDevice(sim::Scheduler& clock) : clock_(clock) {}

    NTSTATUS Create(ndis::FileId) override {
        return refuse_creates ? ndis::STATUS_NO_SUCH_DEVICE : ndis::STATUS_SUCCESS;
    }
    void Close(ndis::FileId file) override { closed.push_back(file); }
    // The count is written just in the branches that answer at once with data, and complete is
    // called for kLater alone. A request is thus answered either by the return value or by the
    // completion, not by both.
    NTSTATUS DeviceControl(ndis::FileId, ULONG code, const void* input, ULONG input_length,
                           void* output, ULONG output_length, ULONG* returned,
                           ndis::ControlCompletion complete) override {
        // Bounds the echo by the shorter buffer: with 2 bytes in and 4 out, 2 are copied and the
        // rest of the output is left alone.
        const ULONG echoed = std::min(input_length, output_length);
        switch (code) {
            case kEcho:
                std::memcpy(output, input, echoed);
                *returned = echoed;
                return ndis::STATUS_SUCCESS;
            case kFill:
                std::memset(output, 0xAA, output_length);
                *returned = 1;
                return ndis::STATUS_SUCCESS;
            case kLater: {
                // The answer comes after this call has returned, when the input may be gone, so
                // its bytes are copied now. The output is kept as a bare pointer and must stay
                // valid until the completion runs.
                Bytes copy(static_cast<const UCHAR*>(input),
                           static_cast<const UCHAR*>(input) + echoed);
                // The clock counts microseconds, so this is 5 ms of virtual time.
                clock_.After(5000, [output, copy, complete] {
                    std::memcpy(output, copy.data(), copy.size());
                    complete(ndis::STATUS_SUCCESS, static_cast<ULONG>(copy.size()));
                });
                // Tells the caller to wait for the completion; the count is not set on this path.
                return ndis::STATUS_PENDING;
            }
            case kOverflow:
                std::memset(output, 0xBB, output_length);
                *returned = output_length;
                return kBufferOverflow;
            case kTooSmall:
                return ndis::STATUS_BUFFER_TOO_SMALL;
            case kNdisFailure:
                return kInvalidOid;
            default:
                return ndis::STATUS_INVALID_DEVICE_REQUEST;
        }
    }

    bool refuse_creates = false;
    // One entry for each close, in order, which lets the tests check that no open file is lost or
    // closed twice.
    std::vector<ndis::FileId> closed;

  private:
    sim::Scheduler& clock_;
};

class DeviceCallsTest : public UserSideTest {
  protected:
    DeviceCallsTest() {
        devices.CreateDevice("\\Device\\Test", device);
        devices.CreateSymbolicLink("\\DosDevices\\TestLink", "\\Device\\Test");
        user->SetDevices(devices);
    }
    // The user side's files close on the namespace, which must outlive them.
    ~DeviceCallsTest() override { user.reset(); }

    // The flags decide whether the file is opened for overlapped I/O. By default it is not, so a
    // pended request is waited for inside the call.
    static HANDLE Open(DWORD flags = FILE_ATTRIBUTE_NORMAL) {
        return CreateFileA("\\\\.\\TestLink", GENERIC_READ, 0, nullptr, OPEN_EXISTING, flags, 0);
    }

    ndis::ObjectNamespace devices;
    TestDevice device{clock};
};

TEST(DeviceCallNumbers, MatchThePublishedValuesAndLayout) {
    struct Number {
        const char* name;
        // Wide and signed, so that values such as 0x80000000 and the sizes from sizeof and
        // offsetof compare without changing sign.
        std::int64_t ours;
        std::int64_t published;
    };
    // The OVERLAPPED rows pin the 32-bit layout: five fields of 4 bytes, 20 in all, with hEvent at
    // 16. A pointer-sized field on a 64-bit host would shift these offsets.
    const Number table[] = {
        {"GENERIC_READ", GENERIC_READ, 0x80000000},
        {"GENERIC_WRITE", GENERIC_WRITE, 0x40000000},
        {"FILE_SHARE_READ", FILE_SHARE_READ, 1},
        {"FILE_SHARE_WRITE", FILE_SHARE_WRITE, 2},
        {"CREATE_NEW", CREATE_NEW, 1},
        {"CREATE_ALWAYS", CREATE_ALWAYS, 2},
        {"OPEN_EXISTING", OPEN_EXISTING, 3},
        {"OPEN_ALWAYS", OPEN_ALWAYS, 4},
        {"TRUNCATE_EXISTING", TRUNCATE_EXISTING, 5},
        {"FILE_ATTRIBUTE_NORMAL", FILE_ATTRIBUTE_NORMAL, 0x80},
        {"FILE_FLAG_OVERLAPPED", FILE_FLAG_OVERLAPPED, 0x40000000},
        {"FILE_FLAG_DELETE_ON_CLOSE", FILE_FLAG_DELETE_ON_CLOSE, 0x04000000},
        {"MAX_PATH", MAX_PATH, 260},
        {"ERROR_INVALID_FUNCTION", ERROR_INVALID_FUNCTION, 1},
        {"ERROR_GEN_FAILURE", ERROR_GEN_FAILURE, 31},
        {"ERROR_NOT_SUPPORTED", ERROR_NOT_SUPPORTED, 50},
        {"ERROR_FILENAME_EXCED_RANGE", ERROR_FILENAME_EXCED_RANGE, 206},
        {"ERROR_MR_MID_NOT_FOUND", ERROR_MR_MID_NOT_FOUND, 317},
        {"ERROR_OPERATION_ABORTED", ERROR_OPERATION_ABORTED, 995},
        {"ERROR_IO_INCOMPLETE", ERROR_IO_INCOMPLETE, 996},
        {"ERROR_IO_PENDING", ERROR_IO_PENDING, 997},
        {"ERROR_NO_SYSTEM_RESOURCES", ERROR_NO_SYSTEM_RESOURCES, 1450},
        {"sizeof(OVERLAPPED)", sizeof(OVERLAPPED), 20},
        {"OVERLAPPED.Internal", offsetof(OVERLAPPED, Internal), 0},
        {"OVERLAPPED.InternalHigh", offsetof(OVERLAPPED, InternalHigh), 4},
        {"OVERLAPPED.Offset", offsetof(OVERLAPPED, Offset), 8},
        {"OVERLAPPED.OffsetHigh", offsetof(OVERLAPPED, OffsetHigh), 12},
        {"OVERLAPPED.hEvent", offsetof(OVERLAPPED, hEvent), 16},
    };
    for (const Number& number : table) {
        EXPECT_EQ(number.ours, number.published) << number.name;
    }
}

TEST_F(DeviceCallsTest, CreateFileOpensDeviceLinksOnlyAndSaysWhyNot) {
    struct OpenCase {
        const char* what;
        std::string path;
        DWORD disposition;
        HANDLE opened;  // 0: any valid handle
        LONG error;
    };
    const OwnerScope scope(*user);
    // The last row builds a path of 4 + 256 = 260 characters, which is MAX_PATH exactly. As
    // MAX_PATH includes the terminator, such a path is already one too long.
    const OpenCase cases[] = {
        {"the link", "\\\\.\\TestLink", OPEN_EXISTING, 0, ERROR_SUCCESS},
        {"without regard to case", "\\\\.\\testlink", OPEN_EXISTING, 0, ERROR_SUCCESS},
        {"always opens an existing one", "\\\\.\\TestLink", OPEN_ALWAYS, 0, ERROR_ALREADY_EXISTS},
        {"no such link", "\\\\.\\Other", OPEN_EXISTING, INVALID_HANDLE_VALUE, ERROR_FILE_NOT_FOUND},
        {"the kernel name is no path", "\\Device\\Test", OPEN_EXISTING, INVALID_HANDLE_VALUE,
         ERROR_FILE_NOT_FOUND},
        {"no file system", "C:\\HVXWIOC.DLL", OPEN_EXISTING, INVALID_HANDLE_VALUE,
         ERROR_FILE_NOT_FOUND},
        {"an unknown disposition", "\\\\.\\TestLink", 0, INVALID_HANDLE_VALUE,
         ERROR_INVALID_PARAMETER},
        {"a path of MAX_PATH characters", "\\\\.\\" + std::string(MAX_PATH - 4, 'A'), OPEN_EXISTING,
         INVALID_HANDLE_VALUE, ERROR_FILENAME_EXCED_RANGE},
    };
    for (const OpenCase& c : cases) {
        // A leftover value no row expects. The rows with ERROR_SUCCESS thus prove that a
        // successful open clears the last error instead of leaving it as it was.
        SetLastError(0xDEAD);
        const HANDLE handle =
            CreateFileA(c.path.c_str(), GENERIC_READ, 0, nullptr, c.disposition, 0, 0);
        if (c.opened == 0) {
            EXPECT_NE(handle, INVALID_HANDLE_VALUE) << c.what;
            // The last error is read after this, so the check below also relies on a successful
            // close leaving it alone.
            EXPECT_TRUE(CloseHandle(handle)) << c.what;
        } else {
            EXPECT_EQ(handle, c.opened) << c.what;
        }
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.error)) << c.what;
    }
    EXPECT_EQ(CreateFileA(nullptr, 0, 0, nullptr, OPEN_EXISTING, 0, 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // The link is found but the device turns the open down. Its STATUS_NO_SUCH_DEVICE reaches the
    // caller as the same error that a missing link gives.
    device.refuse_creates = true;
    EXPECT_EQ(Open(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // A refused open must not be followed by a close, so the attempt just made adds nothing here.
    EXPECT_EQ(device.closed.size(), 3u);  // the three that opened, each closed once
}

TEST_F(DeviceCallsTest, AnsweredRequestsCopyBackByTheirMethodAndMapTheirStatus) {
    struct RequestCase {
        const char* what;
        ULONG code;
        BOOL result;
        LONG error;  // after a failure
        DWORD returned;
        Bytes buffer;  // afterwards; it held 11 22 33 44 and the input is 01 02
    };
    const OwnerScope scope(*user);
    const HANDLE file = Open();
    // The echo returns 2 bytes, so 0x33 and 0x44 stay in the buffer. The warning gives FALSE but
    // still delivers its 4 bytes and their count, while after an error both buffer and count keep
    // what they held.
    const RequestCase cases[] = {
        {"buffered: the bytes returned", kEcho, TRUE, 0, 2, {1, 2, 0x33, 0x44}},
        {"direct: the whole buffer", kFill, TRUE, 0, 1, {0xAA, 0xAA, 0xAA, 0xAA}},
        {"a warning keeps its bytes",
         kOverflow,
         FALSE,
         ERROR_MORE_DATA,
         4,
         {0xBB, 0xBB, 0xBB, 0xBB}},
        {"too small", kTooSmall, FALSE, ERROR_INSUFFICIENT_BUFFER, 0xEE, {0x11, 0x22, 0x33, 0x44}},
        {"an unknown code", 0x99, FALSE, ERROR_INVALID_FUNCTION, 0xEE, {0x11, 0x22, 0x33, 0x44}},
        {"a status with no code",
         kNdisFailure,
         FALSE,
         ERROR_MR_MID_NOT_FOUND,
         0xEE,
         {0x11, 0x22, 0x33, 0x44}},
    };
    for (const RequestCase& c : cases) {
        UCHAR input[2] = {1, 2};
        Bytes buffer{0x11, 0x22, 0x33, 0x44};
        // A marker: finding 0xEE afterwards shows that a failed request did not write the count.
        DWORD returned = 0xEE;
        // Cleared for each row because a request answered with success is expected to leave the
        // last error at 0.
        SetLastError(0);
        EXPECT_EQ(DeviceIoControl(file, c.code, input, 2, buffer.data(), 4, &returned, nullptr),
                  c.result)
            << c.what;
        EXPECT_EQ(returned, c.returned) << c.what;
        EXPECT_EQ(buffer, c.buffer) << c.what;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.error)) << c.what;
    }
    const HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    DWORD returned = 0;
    // A valid handle of the wrong kind: an event takes no device requests and must be refused like
    // a bad handle.
    EXPECT_FALSE(DeviceIoControl(event, kEcho, nullptr, 0, nullptr, 0, &returned, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // Without an OVERLAPPED there is nowhere else to put the count, so a null pointer for it is
    // refused before any request is made.
    EXPECT_FALSE(DeviceIoControl(file, kEcho, nullptr, 0, nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    CloseHandle(event);
    CloseHandle(file);
}

// Without an OVERLAPPED, or on a file not opened for overlapped I/O, a pended request is waited
// for on the virtual clock while other processes run.
TEST_F(DeviceCallsTest, APendedRequestIsWaitedForWithoutAnOverlapped) {
    AddProgram("CALLER.EXE", [this](Process&) {
        // The two rounds are the two ways to end up waiting: an overlapped file with no
        // OVERLAPPED, then a plain file that is given one.
        for (const DWORD flags : {DWORD{FILE_FLAG_OVERLAPPED}, DWORD{0}}) {
            const HANDLE file = Open(flags);
            // Manual reset and unsignalled at first, so the zero-time wait below reads whether the
            // request set it.
            const HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
            OVERLAPPED overlapped{};
            overlapped.hEvent = event;
            UCHAR input[3] = {7, 8, 9};
            UCHAR output[3] = {};
            DWORD returned = 0;
            const BOOL done = DeviceIoControl(file, kLater, input, 3, output, 3, &returned,
                                              flags != 0 ? nullptr : &overlapped);
            Note("done " + std::to_string(done) + " " + std::to_string(returned) + " " +
                 std::to_string(output[2]) + " event " +
                 std::to_string(WaitForSingleObject(event, 0)));
            CloseHandle(event);
            CloseHandle(file);
        }
        return 0;
    });
    AddProgram("OTHER.EXE", [this](Process&) {
        // Falls inside the caller's first wait of 5 ms, so this note comes first just if the wait
        // lets other processes run.
        Sleep(2);
        Note("other ran");
        return 0;
    });
    Start("CALLER.EXE");
    Start("OTHER.EXE");
    clock.RunUntilIdle();
    // Each round takes 5 ms, ending at 5 and 10, and returns 3 bytes of which the last is 9. In
    // the first the event was not passed along, so its wait gives 258, WAIT_TIMEOUT. In the second
    // it came with the OVERLAPPED and was set, which gives 0.
    EXPECT_THAT(log, ElementsAre("2 other ran", "5 done 1 3 9 event 258", "10 done 1 3 9 event 0"));
}

TEST_F(DeviceCallsTest, AnOverlappedRequestPendsAndItsAnswerSignalsTheEventOrTheFile) {
    const OwnerScope scope(*user);
    const HANDLE file = Open(FILE_FLAG_OVERLAPPED);
    for (const bool with_event : {true, false}) {
        // Created signalled on purpose, so that the reset at the start of the request can be seen.
        // In the round without an event, the wait falls to the file itself.
        const HANDLE event = with_event ? CreateEventA(nullptr, FALSE, TRUE, nullptr) : 0;
        OVERLAPPED overlapped{};
        overlapped.hEvent = event;
        UCHAR input[2] = {5, 6};
        UCHAR output[4] = {0xCC, 0xCC, 0xCC, 0xCC};
        DWORD returned = 0xEE;
        const sim::Microseconds start = clock.Now();
        // FALSE with ERROR_IO_PENDING is no failure: the request is under way. Input, output and
        // overlapped all have to stay alive until its answer has come.
        EXPECT_FALSE(DeviceIoControl(file, kLater, input, 2, output, 4, &returned, &overlapped));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_IO_PENDING));
        EXPECT_EQ(overlapped.Internal, ndis::STATUS_PENDING);
        // The count is unknown while the request pends, so the marker stays until
        // GetOverlappedResult supplies it.
        EXPECT_EQ(returned, 0xEEu);
        // Asked without waiting, this reports the request as incomplete and must not disturb it,
        // since the waiting call below still gets the answer.
        EXPECT_FALSE(GetOverlappedResult(file, &overlapped, &returned, FALSE));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_IO_INCOMPLETE));
        if (with_event) {
            EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);  // reset when it began
        }
        EXPECT_TRUE(GetOverlappedResult(file, &overlapped, &returned, TRUE));
        // The calls before the wait take no virtual time, so the full 5 ms pass inside it.
        EXPECT_EQ(clock.Now() - start, 5000u);
        EXPECT_EQ(returned, 2u);
        EXPECT_EQ(overlapped.Internal, ndis::STATUS_SUCCESS);
        // Just the 2 bytes reported are copied back; the other two keep their 0xCC.
        EXPECT_THAT(output, ElementsAre(5, 6, 0xCC, 0xCC));
        if (with_event) {
            CloseHandle(event);
        }
    }
    // Answered at once on an overlapped file: TRUE, and the event is set all the same.
    const HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    OVERLAPPED overlapped{};
    overlapped.hEvent = event;
    UCHAR output[1] = {};
    DWORD returned = 0;
    // The file is open for overlapped I/O, but kFill answers within the call, so the result and
    // count are there at once with no pending state in between.
    EXPECT_TRUE(DeviceIoControl(file, kFill, nullptr, 0, output, 1, &returned, &overlapped));
    EXPECT_EQ(returned, 1u);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(GetOverlappedResult(file, &overlapped, &returned, FALSE));
    // GetOverlappedResult takes the outcome from this field. Writing an error status into it makes
    // the finished request read as failed, with the status mapped as it is for a direct call.
    overlapped.Internal = ndis::STATUS_BUFFER_TOO_SMALL;
    EXPECT_FALSE(GetOverlappedResult(file, &overlapped, &returned, FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    CloseHandle(event);
    CloseHandle(file);
}

// The answer of a request whose file closed, or whose process ended, reaches nobody's memory.
TEST_F(DeviceCallsTest, AnAnswerAfterTheFileClosedIsDropped) {
    // Both blocks belong to the test, not to the program, so they are still there to inspect after
    // the process has ended and a late write would show in them.
    auto output = std::make_unique<UCHAR[]>(2);
    auto overlapped = std::make_unique<OVERLAPPED>();
    AddProgram("LEAVER.EXE", [&](Process&) {
        UCHAR input[2] = {1, 2};
        // The handle is not kept, so nothing closes the file explicitly. It closes when the
        // process ends, which happens while the answer is still 5 ms away.
        DeviceIoControl(Open(FILE_FLAG_OVERLAPPED), kLater, input, 2, output.get(), 2, nullptr,
                        overlapped.get());
        return 0;
    });
    Start("LEAVER.EXE");
    // Runs past those 5 ms, so the device does give its answer, with nobody left to receive it.
    clock.RunUntilIdle();
    EXPECT_EQ(device.closed.size(), 1u);
    EXPECT_EQ(output[0], 0);
    // The status written when the request began is still there: the late answer changed neither
    // the output nor the OVERLAPPED.
    EXPECT_EQ(overlapped->Internal, ndis::STATUS_PENDING);
}

}  // namespace
}  // namespace hvw::win32
