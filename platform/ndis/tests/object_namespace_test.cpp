// Device names as CreateFile and DeviceIoControl reach them.

#include "ndis/object_namespace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <utility>

#include "ndis/control_answer.h"
#include "ndis/device_control.h"

namespace hvw::ndis {
namespace {

// Answers every control code with the code itself; counts creates and closes.
class EchoDevice : public DeviceObject {
  public:
    // Refused opens are counted too, since the counter moves before the refusal is decided.
    NTSTATUS Create(FileId) override {
        ++creates;
        return refuse ? STATUS_NO_SUCH_DEVICE : STATUS_SUCCESS;
    }
    void Close(FileId) override { ++closes; }
    // Answers before returning, so the completion argument goes unused and the call can't be
    // pending.
    NTSTATUS DeviceControl(FileId, ULONG code, const void*, ULONG, void* output,
                           ULONG output_length, ULONG* returned, ControlCompletion) override {
        // A short buffer returns before output or returned is touched, so the caller's values
        // survive a failure.
        if (output_length < sizeof code) {
            return 0xC0000023;  // buffer too small
        }
        // The output is untyped memory, so the bytes are copied rather than stored through a ULONG
        // pointer that might be misaligned.
        std::memcpy(output, &code, sizeof code);
        *returned = sizeof code;
        return STATUS_SUCCESS;
    }

    int creates = 0;
    int closes = 0;
    bool refuse = false;
};

TEST(ObjectNamespace, OpensADeviceThroughItsLinkWhateverTheCase) {
    ObjectNamespace names;
    EchoDevice device;
    ASSERT_EQ(names.CreateDevice("\\Device\\{4D36E972-0001}", device), STATUS_SUCCESS);
    ASSERT_EQ(
        names.CreateSymbolicLink("\\DosDevices\\{4D36E972-0001}", "\\Device\\{4D36E972-0001}"),
        STATUS_SUCCESS);
    // Names collide even when they differ only in case, so the same device can't be registered
    // twice under two spellings.
    EXPECT_EQ(names.CreateDevice("\\DEVICE\\{4d36e972-0001}", device),
              STATUS_OBJECT_NAME_COLLISION);

    NTSTATUS status = STATUS_SUCCESS;
    // The path is resolved in two steps: \\.\NAME is looked up as the link \DosDevices\NAME, whose
    // target \Device\NAME leads to the device. The lower-case spelling must match at the link.
    const std::optional<FileId> file = names.Open("\\\\.\\{4d36e972-0001}", &status);
    ASSERT_TRUE(file);
    EXPECT_EQ(status, STATUS_SUCCESS);
    ULONG answer = 0;
    ULONG returned = 0;
    EXPECT_EQ(names.DeviceControl(*file, 0x00170002, nullptr, 0, &answer, sizeof answer, &returned),
              STATUS_SUCCESS);
    EXPECT_EQ(answer, 0x00170002u);
    EXPECT_EQ(returned, sizeof answer);
    // This file is never kept or closed, which is why creates reaches 2 while closes stops at 1
    // below.
    EXPECT_TRUE(names.Open("\\Device\\{4D36E972-0001}", &status)) << "the kernel name opens too";
    EXPECT_EQ(device.creates, 2);
    EXPECT_EQ(names.Close(*file), STATUS_SUCCESS);
    // A closed id is rejected by the namespace itself: the device hears of one close, not two.
    EXPECT_EQ(names.Close(*file), STATUS_INVALID_HANDLE);
    EXPECT_EQ(device.closes, 1);

    struct Miss {
        const char* path;
        NTSTATUS status;
    };
    for (const Miss& miss :
         {Miss{"\\\\.\\{4D36E972-0002}", STATUS_OBJECT_NAME_NOT_FOUND},
          Miss{"{4D36E972-0001}", STATUS_OBJECT_NAME_NOT_FOUND},
          Miss{"\\\\.\\Device\\{4D36E972-0001}", STATUS_OBJECT_NAME_NOT_FOUND}}) {
        EXPECT_FALSE(names.Open(miss.path, &status)) << miss.path;
        EXPECT_EQ(status, miss.status) << miss.path;
    }
    // The name still resolves here, so the failure comes from Create, and its status reaches the
    // caller unchanged.
    device.refuse = true;
    EXPECT_FALSE(names.Open("\\\\.\\{4D36E972-0001}", &status));
    EXPECT_EQ(status, STATUS_NO_SUCH_DEVICE);
}

TEST(ObjectNamespace, ADeletedDeviceFailsTheFilesStillOpenOnIt) {
    ObjectNamespace names;
    EchoDevice old_device;
    EchoDevice new_device;
    names.CreateDevice("\\Device\\HVW0", old_device);
    names.CreateSymbolicLink("\\DosDevices\\HVW0", "\\Device\\HVW0");
    NTSTATUS status = STATUS_SUCCESS;
    const FileId file = *names.Open("\\\\.\\HVW0", &status);
    EXPECT_EQ(names.DeleteDevice("\\Device\\HVW0"), STATUS_SUCCESS);
    EXPECT_EQ(names.DeleteDevice("\\Device\\HVW0"), STATUS_OBJECT_NAME_NOT_FOUND);
    // Deleting the device leaves its link in place but dangling, so opening through it fails until
    // the name is registered again.
    EXPECT_FALSE(names.Open("\\\\.\\HVW0", &status));
    names.CreateDevice("\\Device\\HVW0", new_device);  // the link finds the new one
    ULONG answer = 0;
    ULONG returned = 0;
    // An open file is bound to the device it was opened on, not to the name. Code 1 would be
    // echoed with success if the call reached new_device.
    EXPECT_EQ(names.DeviceControl(file, 1, nullptr, 0, &answer, sizeof answer, &returned),
              STATUS_NO_SUCH_DEVICE);
    EXPECT_TRUE(names.Open("\\\\.\\HVW0", &status));
    // The stale file can still be closed, which releases its id, but the deleted device is not
    // called: old_device.closes stays 0.
    EXPECT_EQ(names.Close(file), STATUS_SUCCESS);
    EXPECT_EQ(old_device.closes, 0);
    EXPECT_EQ(names.DeleteSymbolicLink("\\DosDevices\\HVW0"), STATUS_SUCCESS);
    EXPECT_FALSE(names.Open("\\\\.\\HVW0", &status));
}

// Remembers which file each call came through; answers code 1 at once and pends code 2 until
// the test lets it finish.
class PendingDevice : public DeviceObject {
  public:
    NTSTATUS Create(FileId file) override {
        opened.push_back(file);
        return STATUS_SUCCESS;
    }
    void Close(FileId file) override { closed.push_back(file); }
    NTSTATUS DeviceControl(FileId file, ULONG code, const void*, ULONG, void*, ULONG,
                           ULONG* returned, ControlCompletion complete) override {
        controlled.push_back(file);
        // The answer object settles both outcomes. If its sink has run by the time Return is
        // called, the call yields that status and length; if not, it yields STATUS_PENDING.
        ControlAnswer answer(std::move(complete));
        if (code == 1) {
            answer.Sink()(STATUS_SUCCESS, 3);
        } else {
            // The sink outlives the local answer object. Only the latest one is kept, so a second
            // pending request replaces the first.
            later = answer.Sink();
        }
        return answer.Return(returned);
    }

    std::vector<FileId> opened, closed, controlled;
    ControlCompletion later;
};

TEST(ObjectNamespace, ADeviceSeesTheFileAndMayAnswerLater) {
    ObjectNamespace names;
    PendingDevice device;
    names.CreateDevice("\\Device\\HVW0", device);
    NTSTATUS status = STATUS_SUCCESS;
    const FileId first = *names.Open("\\Device\\HVW0", &status);
    const FileId second = *names.Open("\\Device\\HVW0", &status);
    EXPECT_NE(first, second);
    // Starts at a value no answer uses, so a length that was never written would show.
    ULONG returned = 99;
    EXPECT_EQ(names.DeviceControl(second, 1, nullptr, 0, nullptr, 0, &returned), STATUS_SUCCESS);
    EXPECT_EQ(returned, 3u);

    std::optional<std::pair<NTSTATUS, ULONG>> completion;
    EXPECT_EQ(names.DeviceControl(first, 2, nullptr, 0, nullptr, 0, &returned,
                                  [&](NTSTATUS s, ULONG n) {
                                      completion = {s, n};
                                  }),
              STATUS_PENDING);
    // The 3 left by the previous call must be overwritten: a pending call reports no bytes yet.
    EXPECT_EQ(returned, 0u);
    EXPECT_FALSE(completion);
    // The completion runs inside this call and writes to a local by reference, so it must happen
    // before this test returns.
    device.later(STATUS_BUFFER_TOO_SMALL, 0);
    device.later(STATUS_SUCCESS, 5);  // a second answer is ignored
    EXPECT_EQ(completion, std::make_pair(STATUS_BUFFER_TOO_SMALL, ULONG{0}));

    EXPECT_EQ(names.DeviceControl(second, 2, nullptr, 0, nullptr, 0, &returned), STATUS_PENDING);
    device.later(STATUS_SUCCESS, 1);  // nobody asked to hear it: dropped
    names.Close(first);
    // The device gets the very ids that Open returned, in call order. second is never closed, so
    // closed holds first alone.
    EXPECT_EQ(device.opened, (std::vector<FileId>{first, second}));
    EXPECT_EQ(device.controlled, (std::vector<FileId>{second, first, second}));
    EXPECT_EQ(device.closed, (std::vector<FileId>{first}));
}

TEST(DeviceControlCodes, AreBuiltAsThePublishedCodes) {
    EXPECT_EQ(IOCTL_NDIS_QUERY_GLOBAL_STATS, 0x00170002u);
    // The code is device << 16 | access << 14 | function << 2 | method. Here 3 << 2 gives 0x0C; in
    // the next case 3 << 14, 0x800 << 2 and method 3 give 0xC000 + 0x2000 + 3 = 0xE003.
    EXPECT_EQ(CTL_CODE(0x0B0B, 3, METHOD_BUFFERED, FILE_ANY_ACCESS), 0x0B0B000Cu);
    EXPECT_EQ(CTL_CODE(0x22, 0x800, METHOD_NEITHER, 3), 0x0022E003u);
    // Two NDIS length failures fold into one device status, while a status without a counterpart,
    // such as the invalid OID, passes through as it is.
    EXPECT_EQ(DeviceStatusOf(NDIS_STATUS_BUFFER_TOO_SHORT), STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(DeviceStatusOf(NDIS_STATUS_INVALID_LENGTH), STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(DeviceStatusOf(NDIS_STATUS_INVALID_OID), NDIS_STATUS_INVALID_OID);
    EXPECT_EQ(DeviceStatusOf(NDIS_STATUS_SUCCESS), STATUS_SUCCESS);
}

}  // namespace
}  // namespace hvw::ndis
