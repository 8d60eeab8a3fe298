// The utilities' road to the driver below the Win32 calls: NDIS's device of the adapter on the NT
// family and the HVXWIOC virtual device on Windows 9x, reached through the object namespace as
// CreateFile and DeviceIoControl will reach them.

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "hvxwioc_control_codes.h"
#include "ndis/device_control.h"
#include "private_requests.h"
#include "record_ids.h"
#include "request_client.h"
#include "test_machine.h"
#include "vxd/vxd_kernel.h"

namespace hvxwnds::testing {
namespace {

using hvw::ndis::ControlCompletion;
using hvw::ndis::FileId;
using hvw::ndis::STATUS_BUFFER_TOO_SMALL;
using hvw::ndis::STATUS_INVALID_DEVICE_REQUEST;
using hvw::ndis::STATUS_NO_SUCH_DEVICE;
using hvw::ndis::STATUS_OBJECT_NAME_NOT_FOUND;
using hvw::ndis::STATUS_PENDING;
using hvw::ndis::STATUS_SUCCESS;
using hvw::win32::WindowsVersion;
using Bytes = std::vector<UCHAR>;

// CTL_CODE puts the device type in the upper 16 bits and the function number from bit 2 up;
// buffered method and any access add zero. Function 3 of type 0x0B0B is thus 0x0B0B000C, and
// functions 4 and 5 give 0x0B0B0010 and 0x0B0B0014. Callers and driver must agree on these
// numbers.
TEST(DeviceCodes, HaveTheirPublishedValues) {
    EXPECT_EQ(IOCTL_NDIS_QUERY_GLOBAL_STATS, 0x00170002u);
    EXPECT_EQ(IOCTL_MAC_OPEN_ADAPTER, CTL_CODE(0x0B0B, 3, METHOD_BUFFERED, FILE_ANY_ACCESS));
    EXPECT_EQ(IOCTL_MAC_CLOSE_ADAPTER, CTL_CODE(0x0B0B, 4, METHOD_BUFFERED, FILE_ANY_ACCESS));
    EXPECT_EQ(IOCTL_MAC_ENUM_ADAPTERS, CTL_CODE(0x0B0B, 5, METHOD_BUFFERED, FILE_ANY_ACCESS));
}

// What one control call gave back. Keeping the whole buffer lets tests check that bytes past the
// returned count were left alone. Data() needs a count no larger than the buffer.
struct DeviceAnswer {
    NTSTATUS status = 0;
    ULONG returned = 0;
    Bytes buffer;  // the whole output buffer afterwards
    Bytes Data() const { return Bytes(buffer.begin(), buffer.begin() + returned); }
};

// A started adapter and a file open on the device the utilities' library uses on its family,
// bound to the adapter on Windows 9x.
class DeviceMachine : public TestMachine {
  public:
    explicit DeviceMachine(WindowsVersion family) : TestMachine(BridgeProfile(), family) {}

    bool Is9x() const { return hvw::win32::IsWindows9x(machine.Version()); }
    // The path differs by family: the virtual device has one fixed name, while NDIS's device is
    // named after the adapter.
    std::string DevicePath() const {
        return std::string("\\\\.\\") + (Is9x() ? HVXWIOC_DEVICE_NAME : description.name);
    }

    // The adapter has to be started first: on Windows 9x the handle is bound to the name "0000",
    // and the answer is 1 only if that name is registered. Failures are reported with EXPECT
    // because ASSERT cannot be used in a function that returns a value; the result is then 0.
    FileId Open() {
        NTSTATUS status = 0;
        const std::optional<FileId> file = machine.Objects().Open(DevicePath(), &status);
        EXPECT_TRUE(file) << DevicePath() << " " << std::hex << status;
        if (file && Is9x()) {
            EXPECT_EQ(Control(*file, IOCTL_MAC_OPEN_ADAPTER, Name("0000"), Bytes(4)).buffer,
                      Le32(1));
        }
        return file.value_or(0);
    }

    // Appends the terminating zero that a C caller would send with the name.
    static Bytes Name(const std::string& name) {
        Bytes bytes(name.begin(), name.end());
        bytes.push_back(0);
        return bytes;
    }

    // The output is taken by value, written by the call and then moved into the answer, so the
    // caller's bytes stay as they were. The tests whose requests pend call DeviceControl
    // themselves, with an output buffer and count that outlive the call.
    DeviceAnswer Control(FileId file, ULONG code, const Bytes& input, Bytes output,
                         ControlCompletion complete = {}) {
        DeviceAnswer answer;
        answer.status = machine.Objects().DeviceControl(
            file, code, input.data(), static_cast<ULONG>(input.size()), output.data(),
            static_cast<ULONG>(output.size()), &answer.returned, std::move(complete));
        answer.buffer = std::move(output);
        return answer;
    }

    // The input carries just the OID, four bytes low byte first. The buffer goes both ways: it
    // brings any parameters in and takes the answer out.
    DeviceAnswer Request(FileId file, ULONG oid, Bytes buffer) {
        return Control(file, IOCTL_NDIS_QUERY_GLOBAL_STATS, Le32(oid), std::move(buffer));
    }
};

// Puts the record number into bytes 2 and 3, low byte first: 0x1234 would give 00 00 34 12. The
// length must be at least 4, or these writes fall outside the buffer.
Bytes RidQuery(USHORT rid, ULONG length) {
    Bytes buffer(length, 0);
    buffer[2] = static_cast<UCHAR>(rid);
    buffer[3] = static_cast<UCHAR>(rid >> 8);
    return buffer;
}

struct OidCase {
    const char* name;
    ULONG oid;
    Bytes buffer;  // what the caller's buffer holds on entry
};

// The 0xCD filling makes untouched bytes visible when whole buffers are compared. The last row is
// different: its buffer has to name the wanted record on entry.
const std::vector<OidCase> kOids = {
    {"PermanentAddress", OID_802_3_PERMANENT_ADDRESS, Bytes(6, 0xCD)},
    {"VendorDescription", OID_GEN_VENDOR_DESCRIPTION, Bytes(64, 0xCD)},
    {"LinkState", OID_MAC_LINK_STATE, Bytes(4, 0xCD)},
    {"NetworkType", OID_MAC_NETWORK_TYPE_GET, Bytes(1, 0xCD)},
    {"RecordInTheBuffer", OID_MAC_RID_GET, RidQuery(RID_OWN_MAC_ADDRESS, 16)},
};

class EachFamily : public ::testing::TestWithParam<WindowsVersion> {
  protected:
    void SetUp() override { ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS); }
    void TearDown() override {
        // A test may have halted the adapter itself; its context is then gone and must not be
        // halted a second time.
        if (machine.host.AdapterContext(machine.adapter)) {
            machine.Halt();
        }
        EXPECT_TRUE(machine.Violations().empty()) << ::testing::PrintToString(machine.Violations());
    }

    DeviceMachine machine{GetParam()};
};

TEST_P(EachFamily, ARequestThroughTheDeviceAnswersAsADirectQuery) {
    const FileId file = machine.Open();
    for (const OidCase& c : kOids) {
        // Both ways start from the same buffer contents, so any difference afterwards comes from
        // the road taken.
        const Answer direct = Query(machine, c.oid, c.buffer);
        // Without this, two equal failures could pass for agreement.
        ASSERT_EQ(direct.status, NDIS_STATUS_SUCCESS) << c.name;
        const DeviceAnswer device = machine.Request(file, c.oid, c.buffer);
        EXPECT_EQ(device.status, STATUS_SUCCESS) << c.name;
        EXPECT_EQ(device.returned, direct.done) << c.name;
        EXPECT_EQ(device.buffer, direct.buffer) << c.name;
    }
}

TEST_P(EachFamily, ASetLikeRequestRidesInTheBuffer) {
    const FileId file = machine.Open();
    // The set travels under the query control code, with the new value in the output buffer.
    // Reading back into a byte filled with 0xCD shows that the 0 was really returned.
    EXPECT_EQ(machine.Request(file, OID_MAC_NETWORK_TYPE_SET, {0}).status, STATUS_SUCCESS);
    EXPECT_EQ(machine.Request(file, OID_MAC_NETWORK_TYPE_GET, {0xCD}).Data(), Bytes{0});
}

TEST_P(EachFamily, ARefusedRequestFailsWithNothingReturned) {
    const FileId file = machine.Open();
    // One byte cannot hold the six of the address.
    const DeviceAnswer short_buffer = machine.Request(file, OID_802_3_PERMANENT_ADDRESS, {0xCD});
    EXPECT_EQ(short_buffer.status, STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(short_buffer.returned, 0u);
    const DeviceAnswer unknown = machine.Request(file, 0x00FFFFFF, Bytes(4));
    // The driver's own status for an unknown OID reaches the caller unchanged, unlike the short
    // buffer, which becomes an NT status.
    EXPECT_EQ(unknown.status, NDIS_STATUS_INVALID_OID);
    EXPECT_EQ(unknown.returned, 0u);
    // The same device type 0x17 but function 1 instead of 0, which neither family's device
    // accepts.
    EXPECT_EQ(machine.Control(file, 0x00170006, Le32(OID_MAC_LINK_STATE), Bytes(4)).status,
              STATUS_INVALID_DEVICE_REQUEST);
}

// A request that comes while one of the adapter's handlers runs waits its turn: the caller is
// told it pends and hears the same answer once the adapter is free.
TEST_P(EachFamily, ARequestDuringAHandlerPendsAndCompletesInTurn) {
    const FileId file = machine.Open();
    const Answer direct = Query(machine, OID_802_3_PERMANENT_ADDRESS, 6);
    // The output and the count live in the test's own scope because the answer is written only
    // after the call has returned.
    Bytes output(6, 0xCD);
    std::optional<std::pair<NTSTATUS, ULONG>> completion;
    NTSTATUS first = 0;
    ULONG returned = 0;
    // The adapter counts as busy for as long as this function runs, so a request made inside it
    // cannot be served at once.
    machine.host.RunAsHandler(machine.adapter, [&] {
        const Bytes oid = Le32(OID_802_3_PERMANENT_ADDRESS);
        first = machine.machine.Objects().DeviceControl(file, IOCTL_NDIS_QUERY_GLOBAL_STATS,
                                                        oid.data(), 4, output.data(), 6, &returned,
                                                        [&](NTSTATUS status, ULONG bytes) {
                                                            completion = {status, bytes};
                                                        });
    });
    EXPECT_EQ(first, STATUS_PENDING);
    // Checked after the handler has ended: leaving it does not complete the request, only running
    // the scheduler does.
    EXPECT_FALSE(completion);
    machine.scheduler.RunUntilIdle(100);
    ASSERT_TRUE(completion);
    // The completion brings the final status and the byte count, here the six of the address.
    EXPECT_EQ(*completion, std::make_pair(STATUS_SUCCESS, ULONG{6}));
    EXPECT_EQ(output, direct.data);
}

// The request waits while the adapter halts: when its turn comes the adapter's context is freed,
// and the request is refused without a call into the driver (the sanitizer build would see one).
TEST_P(EachFamily, ARequestWaitingAtHaltIsRefusedWithoutTouchingTheAdapter) {
    const FileId file = machine.Open();
    Bytes output(6, 0xCD);
    std::optional<NTSTATUS> completion;
    ULONG returned = 0;
    machine.host.RunAsHandler(machine.adapter, [&] {
        const Bytes oid = Le32(OID_802_3_PERMANENT_ADDRESS);
        machine.machine.Objects().DeviceControl(file, IOCTL_NDIS_QUERY_GLOBAL_STATS, oid.data(), 4,
                                                output.data(), 6, &returned,
                                                [&](NTSTATUS status, ULONG bytes) {
                                                    completion = status;
                                                    EXPECT_EQ(bytes, 0u);
                                                });
    });
    // Halts before the scheduler runs, so the request is still waiting when the context goes away.
    machine.Halt();
    machine.scheduler.RunUntilIdle(100);
    ASSERT_TRUE(completion);
    EXPECT_NE(*completion, STATUS_SUCCESS);
    // The filling is intact, so nothing was written for the refused request.
    EXPECT_EQ(output, Bytes(6, 0xCD));

    // The handle outlives the adapter. A new request on it is refused at once, on both families.
    const DeviceAnswer after = machine.Request(file, OID_802_3_PERMANENT_ADDRESS, Bytes(6));
    EXPECT_EQ(after.status, STATUS_NO_SUCH_DEVICE);
    EXPECT_EQ(after.returned, 0u);
}

INSTANTIATE_TEST_SUITE_P(Windows, EachFamily,
                         ::testing::Values(WindowsVersion::kWindows95, WindowsVersion::kWindows98,
                                           WindowsVersion::kWindowsMe, WindowsVersion::kWindowsNt4,
                                           WindowsVersion::kWindows2000,
                                           WindowsVersion::kWindowsXp),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a test
                             // name, so all else is dropped: "Windows 95" would become
                             // "Windows95".
                             std::string name;
                             for (const char c : std::string(DisplayName(info.param))) {
                                 // The cast is needed because isalnum is undefined for negative
                                 // char values.
                                 if (std::isalnum(static_cast<unsigned char>(c))) {
                                     name += c;
                                 }
                             }
                             return name;
                         });

TEST(NdisDevice, IsThereFromInitialisationUntilHaltUnderTheAdaptersName) {
    for (const WindowsVersion family : {WindowsVersion::kWindowsNt4, WindowsVersion::kWindowsXp}) {
        DeviceMachine machine(family);
        NTSTATUS status = 0;
        // The device does not exist before initialisation, so the open has to fail.
        EXPECT_FALSE(machine.machine.Objects().Open(machine.DevicePath(), &status));
        ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
        EXPECT_TRUE(machine.machine.Objects().Open(machine.DevicePath(), &status));
        // The same device is reached by its name in the kernel's namespace, not just through the
        // Win32 prefix.
        EXPECT_TRUE(
            machine.machine.Objects().Open("\\Device\\" + machine.description.name, &status));
        machine.Halt();
        EXPECT_FALSE(machine.machine.Objects().Open(machine.DevicePath(), &status));
        EXPECT_EQ(status, STATUS_OBJECT_NAME_NOT_FOUND);
    }
    // These machines are never started: the path comes from the description alone, which holds a
    // service-style name on NT 4 and a GUID on XP.
    EXPECT_EQ(DeviceMachine(WindowsVersion::kWindowsNt4).DevicePath(), "\\\\.\\HVXWNDS1");
    EXPECT_EQ(DeviceMachine(WindowsVersion::kWindowsXp).DevicePath(),
              "\\\\.\\{48565732-3431-3041-8000-000000000000}");
}

// Windows 9x: the virtual device lists what registered and binds a handle by name.
class VirtualDevice : public ::testing::Test {
  protected:
    // Leaves the handle unbound, unlike DeviceMachine::Open. The name is in lower case here and in
    // upper case elsewhere, so the lookup must ignore case. A result of 0 means that the open
    // failed.
    FileId OpenUnbound() {
        NTSTATUS status = 0;
        return machine.machine.Objects().Open("\\\\.\\hvxwioc", &status).value_or(0);
    }
    DeviceAnswer List(FileId file, ULONG room) {
        return machine.Control(file, IOCTL_MAC_ENUM_ADAPTERS, {}, Bytes(room, 0xCD));
    }

    DeviceMachine machine{WindowsVersion::kWindows98};
};

// Copies by range, so zeros inside the list survive.
std::string Text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(VirtualDevice, ListsNothingUntilAnAdapterRegisters) {
    // Opened before any adapter starts: the virtual device is there without one, and the same
    // handle sees the list grow and shrink.
    const FileId file = OpenUnbound();
    ASSERT_NE(file, 0u);
    const DeviceAnswer empty = List(file, 2048);
    EXPECT_EQ(empty.status, STATUS_SUCCESS);
    EXPECT_EQ(empty.Data(), Bytes{0});
    machine.SetString("VendorDesc", "Lab adapter");
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    // Each adapter gives its name and description, each ended by a zero, and one more zero ends
    // the list: 4 + 1 + 11 + 1 + 1 = 18. The length is passed because a plain literal would stop
    // at the first zero.
    EXPECT_EQ(Text(List(file, 2048).Data()), std::string("0000\0Lab adapter\0\0", 18));
    machine.Halt();
    EXPECT_EQ(List(file, 2048).Data(), Bytes{0});
}

// Descriptions are unbounded in the registry; the list is bounded by the caller's buffer and
// every text in it by 255 characters, and it always ends with its empty text.
TEST_F(VirtualDevice, BoundsTheListByTheCallersBuffer) {
    machine.SetString("VendorDesc", std::string(600, 'D'));
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    const FileId file = OpenUnbound();
    // The 600 characters are cut to 255, so the whole list takes 4 + 1 + 255 + 2 = 262 bytes.
    const std::string whole =
        "0000" + std::string(1, '\0') + std::string(255, 'D') + std::string(2, '\0');
    EXPECT_EQ(Text(List(file, 2048).Data()), whole);
    EXPECT_EQ(Text(List(file, static_cast<ULONG>(whole.size())).Data()), whole);
    // An entry that does not fit is left out entirely: even with 261 bytes the answer is the
    // closing zero alone, and the rest of the buffer keeps its filling.
    for (const ULONG room : {ULONG{1}, ULONG{5}, static_cast<ULONG>(whole.size() - 1)}) {
        const DeviceAnswer cut = List(file, room);
        EXPECT_EQ(cut.status, STATUS_SUCCESS) << room;
        EXPECT_EQ(cut.Data(), Bytes{0}) << room;
        EXPECT_EQ(Bytes(cut.buffer.begin() + 1, cut.buffer.end()), Bytes(room - 1, 0xCD)) << room;
    }
    // Not even the closing zero fits here, so this is an error and not an empty list.
    EXPECT_EQ(List(file, 0).status, STATUS_BUFFER_TOO_SMALL);
}

TEST_F(VirtualDevice, AnswersOnlyOnAHandleBoundToARegisteredName) {
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    const FileId file = OpenUnbound();
    EXPECT_EQ(machine.Request(file, OID_MAC_LINK_STATE, Bytes(4)).status,
              STATUS_INVALID_DEVICE_REQUEST);
    // An unknown, a shortened and an empty name. The call itself succeeds, and the 0 in the answer
    // says that nothing was bound; the buffer is filled with 9 so that this 0 must have been
    // written.
    for (const std::string& name : {std::string("0001"), std::string("000"), std::string("")}) {
        const DeviceAnswer open =
            machine.Control(file, IOCTL_MAC_OPEN_ADAPTER, DeviceMachine::Name(name), Bytes(4, 9));
        EXPECT_EQ(open.status, STATUS_SUCCESS) << name;
        EXPECT_EQ(open.Data(), Le32(0)) << name;
    }
    // A name without its zero is accepted, with the input length marking its end.
    const Bytes unterminated = {'0', '0', '0', '0'};
    EXPECT_EQ(machine.Control(file, IOCTL_MAC_OPEN_ADAPTER, unterminated, Bytes(4)).Data(),
              Le32(1));
    EXPECT_EQ(machine.Request(file, OID_MAC_LINK_STATE, Bytes(4)).status, STATUS_SUCCESS);
    EXPECT_EQ(machine.Control(file, IOCTL_MAC_CLOSE_ADAPTER, {}, {}).status, STATUS_SUCCESS);
    // Closing removes the binding but not the handle, which refuses requests again as it did at
    // first.
    EXPECT_EQ(machine.Request(file, OID_MAC_LINK_STATE, Bytes(4)).status,
              STATUS_INVALID_DEVICE_REQUEST);
    EXPECT_EQ(machine.Control(file, IOCTL_MAC_OPEN_ADAPTER, DeviceMachine::Name("0000"), {}).status,
              STATUS_BUFFER_TOO_SMALL);
    machine.Halt();
}

TEST(VirtualDeviceAdapters, TwoAdaptersAreListedInTheOrderTheyRegistered) {
    DeviceMachine machine(WindowsVersion::kWindowsMe);
    hvw::machine::Station& second = machine.machine.AddStation(IsaProfile());
    machine.registry.PutString(second.key, "VendorDesc", "Second");
    machine.SetString("VendorDesc", "First");
    // The order of these two starts decides the names: the first adapter becomes "0000", the
    // second "0001".
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    ASSERT_EQ(machine.machine.BootStation(second), NDIS_STATUS_SUCCESS);
    NTSTATUS status = 0;
    const FileId file = *machine.machine.Objects().Open("\\\\.\\HVXWIOC", &status);
    const DeviceAnswer list = machine.Control(file, IOCTL_MAC_ENUM_ADAPTERS, {}, Bytes(2048));
    // The literal is split because "\0" directly before "0001" would be read as a longer octal
    // escape and swallow two digits. The length is 4 + 1 + 5 + 1 + 4 + 1 + 6 + 1 + 1 = 24.
    EXPECT_EQ(Text(list.Data()), std::string("0000\0First\0"
                                             "0001\0Second\0\0",
                                             24));
    EXPECT_EQ(
        machine.Control(file, IOCTL_MAC_OPEN_ADAPTER, DeviceMachine::Name("0001"), Bytes(4)).Data(),
        Le32(1));
    // The direct query goes to the first adapter while the handle is bound to the second, so the
    // two answers must differ. Lengths 7 and 6 include the terminating zero.
    const Answer direct = Query(machine, OID_GEN_VENDOR_DESCRIPTION, 16);
    EXPECT_EQ(Text(machine.Request(file, OID_GEN_VENDOR_DESCRIPTION, Bytes(16)).Data()),
              std::string("Second", 7));
    EXPECT_EQ(Text(direct.data), std::string("First", 6));
    // The second station was booted separately, so it is halted separately too.
    machine.host.HaltAdapter(second.adapter);
    machine.Halt();
}

}  // namespace
}  // namespace hvxwnds::testing
