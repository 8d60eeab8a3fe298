// Device names as CreateFile and DeviceIoControl reach them.

#include "ndis/object_namespace.h"

#include <gtest/gtest.h>

#include <cstring>

namespace hvw::ndis {
namespace {

// Answers every control code with the code itself; counts creates and closes.
class EchoDevice : public DeviceObject {
  public:
    NTSTATUS Create(FileId) override {
        ++creates;
        return refuse ? STATUS_NO_SUCH_DEVICE : STATUS_SUCCESS;
    }
    void Close(FileId) override { ++closes; }
    NTSTATUS DeviceControl(FileId, ULONG code, const void*, ULONG, void* output,
                           ULONG output_length, ULONG* returned, ControlCompletion) override {
        if (output_length < sizeof code) {
            return 0xC0000023;  // buffer too small
        }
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
    EXPECT_EQ(names.CreateDevice("\\DEVICE\\{4d36e972-0001}", device),
              STATUS_OBJECT_NAME_COLLISION);

    NTSTATUS status = STATUS_SUCCESS;
    const std::optional<FileId> file = names.Open("\\\\.\\{4d36e972-0001}", &status);
    ASSERT_TRUE(file);
    EXPECT_EQ(status, STATUS_SUCCESS);
    ULONG answer = 0;
    ULONG returned = 0;
    EXPECT_EQ(names.DeviceControl(*file, 0x00170002, nullptr, 0, &answer, sizeof answer, &returned),
              STATUS_SUCCESS);
    EXPECT_EQ(answer, 0x00170002u);
    EXPECT_EQ(returned, sizeof answer);
    EXPECT_TRUE(names.Open("\\Device\\{4D36E972-0001}", &status)) << "the kernel name opens too";
    EXPECT_EQ(device.creates, 2);
    EXPECT_EQ(names.Close(*file), STATUS_SUCCESS);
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
    EXPECT_FALSE(names.Open("\\\\.\\HVW0", &status));
    names.CreateDevice("\\Device\\HVW0", new_device);  // the link finds the new one
    ULONG answer = 0;
    ULONG returned = 0;
    EXPECT_EQ(names.DeviceControl(file, 1, nullptr, 0, &answer, sizeof answer, &returned),
              STATUS_NO_SUCH_DEVICE);
    EXPECT_TRUE(names.Open("\\\\.\\HVW0", &status));
    EXPECT_EQ(names.Close(file), STATUS_SUCCESS);
    EXPECT_EQ(old_device.closes, 0);
    EXPECT_EQ(names.DeleteSymbolicLink("\\DosDevices\\HVW0"), STATUS_SUCCESS);
    EXPECT_FALSE(names.Open("\\\\.\\HVW0", &status));
}

}  // namespace
}  // namespace hvw::ndis
