// The driver's registration with the Windows 9x virtual device: the service calls in their
// order, the silent failures, the adapter's name, and halt letting go of the device first.

#include "hvxwnds/vxd_registration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hvxwnds/requests.h"
#include "test_machine.h"
#include "vxd/vxd_kernel.h"

namespace hvxwnds::testing {
namespace {

using hvw::vxd::ServiceCall;
using hvw::vxd::VxdKnobs;
using hvw::win32::WindowsVersion;

// Turning each recorded call into text lets a test compare a whole call sequence with one
// EXPECT_EQ, so a missing, extra or reordered call fails and the mismatch prints in readable form.
std::vector<std::string> CallTexts(const std::vector<ServiceCall>& calls) {
    std::vector<std::string> texts;
    for (const ServiceCall& call : calls) {
        texts.push_back(ToString(call));
    }
    return texts;
}

// A machine fixed to Windows 98, with shortcuts to its virtual device kernel. Kernel()
// dereferences Vxd() without a check, so it relies on the Windows version chosen in the
// constructor; the Windows XP test below uses a plain TestMachine and does not ask for a kernel.
class Windows98Machine : public TestMachine {
  public:
    Windows98Machine() : TestMachine(BridgeProfile(), WindowsVersion::kWindows98) {}
    hvw::vxd::VxdKernel& Kernel() { return *machine.Vxd(); }
    std::string Context() {
        char text[48];
        // This wording has to match what ToString prints for the context argument, because the
        // call texts are compared whole. The fixed part is 21 characters, so with eight hex digits
        // and the terminator it needs 30 of the 48 bytes.
        std::snprintf(text, sizeof text, "context of adapter 0x%X", adapter);
        return text;
    }
};

TEST(VxdRegistration, CallsTheServicesInOrderAndDeregistersAtHalt) {
    Windows98Machine machine;
    // The description has to be stored before Start, because it comes back as the third argument
    // of the registration call.
    machine.SetString("VendorDesc", "Lab adapter");
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    EXPECT_EQ(CallTexts(machine.Kernel().Calls()),
              (std::vector<std::string>{
                  "VXDLDR_Get_Version() = 0x400",
                  "VXDLDR_LoadDevice(\"HVXWIOC.vxd\", 0x1) = ok 0x0",
                  "HVXWIOC_Get_Version() = 0x200",
                  "HVXWIOC_Register_Adapter(" + machine.Context() +
                      ", \"0000\", \"Lab adapter\", query entry) = ok 0x1",
              }));
    const std::vector<ServiceCall>& calls = machine.Kernel().Calls();
    // Device id and service number of the four calls, in call order. The texts above show names
    // alone, so this pins the numbers as well: on both devices service 0 is the version query, and
    // service 1 loads or registers.
    const std::vector<std::pair<USHORT, USHORT>> services = {
        {0x0027, 0}, {0x0027, 1}, {0x0B0B, 0}, {0x0B0B, 1}};
    for (std::size_t i = 0; i < services.size(); ++i) {
        EXPECT_EQ(std::make_pair(calls[i].device, calls[i].service), services[i]) << calls[i].name;
    }
    // The handle kept in the adapter is the 0x1 that the registration call returned, and the same
    // value must come back in the deregistration below.
    EXPECT_EQ(machine.Adapter().registrations.vxd_registration, 1u);
    const std::vector<hvw::vxd::Registration> registered = machine.Kernel().Registrations();
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered[0].context, &machine.Adapter());
    // The call text says just "query entry", so the pointer itself is compared to show which
    // function was registered.
    EXPECT_EQ(registered[0].query, &MiniportQueryInformation);

    machine.Halt();
    EXPECT_EQ(ToString(machine.Kernel().Calls().back()), "HVXWIOC_Deregister_Adapter(0x1)");
    // Four calls from the start plus one from the halt, so halting adds the deregistration and
    // nothing else.
    EXPECT_EQ(machine.Kernel().Calls().size(), 5u);
    EXPECT_TRUE(machine.Kernel().Registrations().empty());
    EXPECT_TRUE(machine.Violations().empty());
    EXPECT_TRUE(machine.NothingLeaked()) << "the adapter's name went back to NDIS";
}

TEST(VxdRegistration, WithRunningWin9XZeroNoServiceIsCalled) {
    Windows98Machine machine;
    machine.SetString("RunningWin9X", "0");
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    // A zero handle stands for "not registered". The call log is read after Halt, so it shows that
    // neither the start nor the halt called a service.
    EXPECT_EQ(machine.Adapter().registrations.vxd_registration, 0u);
    machine.Halt();
    EXPECT_TRUE(machine.Kernel().Calls().empty());
}

TEST(VxdRegistration, OnTheNtFamilyARunningWin9XOfOneFindsNoServicesAndTheAdapterStarts) {
    TestMachine machine(BridgeProfile(), WindowsVersion::kWindowsXp);
    machine.SetString("RunningWin9X", "1");
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    // The setting asks for registration, yet the handle stays zero and Start still succeeds.
    // Checking the violations after Halt covers the path that has nothing to deregister.
    EXPECT_EQ(machine.Adapter().registrations.vxd_registration, 0u);
    machine.Halt();
    EXPECT_TRUE(machine.Violations().empty());
}

// One way for the registration to fail: the name becomes the test's suffix, the knobs make one
// step fail, and the count includes the failing call itself.
struct FailureCase {
    const char* name;
    VxdKnobs knobs;
    std::size_t calls;  // how far the registration goes
};

class VxdRegistrationFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(VxdRegistrationFailure, LeavesTheAdapterUnregisteredAndWorking) {
    // The baseline: with registration switched off, its error log holds whatever a start writes
    // anyway. An equal size on the failing machine then shows that the failure added no entry.
    Windows98Machine quiet;
    quiet.SetString("RunningWin9X", "0");
    ASSERT_EQ(quiet.Start(), NDIS_STATUS_SUCCESS);

    Windows98Machine machine;
    // The knobs must be set before Start, since the registration runs inside it.
    machine.Kernel().Knobs() = GetParam().knobs;
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    EXPECT_EQ(machine.Kernel().Calls().size(), GetParam().calls)
        << ::testing::PrintToString(CallTexts(machine.Kernel().Calls()));
    EXPECT_EQ(machine.Adapter().registrations.vxd_registration, 0u);
    EXPECT_TRUE(machine.Kernel().Registrations().empty());
    EXPECT_EQ(machine.host.ErrorLog().size(), quiet.host.ErrorLog().size()) << "silent";
    machine.Halt();
    EXPECT_EQ(machine.Kernel().Calls().size(), GetParam().calls) << "nothing to deregister";
    EXPECT_TRUE(machine.Violations().empty());
}

// Each case gets as far as its failing step: 1 call when the loader is missing, 2 when the load
// fails, 3 when the version does not suit, 4 when the registration is refused. The first test
// registers with version 0x200; here both 0x0100 and 0x0201 stop the sequence, so a newer device
// is turned down just like an older one.
INSTANTIATE_TEST_SUITE_P(
    EachStep, VxdRegistrationFailure,
    ::testing::Values(FailureCase{"LoaderMissing", {.loader_missing = true}, 1},
                      FailureCase{"DeviceDoesNotLoad", {.load_fails = true}, 2},
                      FailureCase{"OlderDevice", {.device_version = 0x0100}, 3},
                      FailureCase{"NewerDevice", {.device_version = 0x0201}, 3},
                      FailureCase{"RegistrationRefused", {.refuse_registration = true}, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VxdRegistration, HaltDeregistersWhileTheRegisterSpaceIsStillHeld) {
    Windows98Machine machine;
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    // Both variables start with the values that fail the checks below, so the test also fails if
    // the deregistration does not happen at all.
    std::vector<std::string> held_at_deregistration;
    bool card_enabled_at_deregistration = false;
    // The state has to be sampled while the call is being made, because Halt goes on to release
    // the resources before it returns. The lambda writes to the locals by reference, so they must
    // outlive Halt.
    machine.Kernel().WatchCalls([&](const ServiceCall& call) {
        if (call.name == "HVXWIOC_Deregister_Adapter") {
            held_at_deregistration = machine.host.HeldResources(machine.adapter);
            card_enabled_at_deregistration = machine.Adapter().halting == 0;
        }
    });
    machine.Halt();
    EXPECT_FALSE(held_at_deregistration.empty()) << "ports and interrupt still registered";
    EXPECT_TRUE(card_enabled_at_deregistration) << "before anything of the halt";
}

// Names as NDIS might hand them, each in a buffer of exactly its length (no terminator), so
// that reading past the name's end shows in the sanitizer build.
struct NameCase {
    std::u16string ndis_name;
    std::string expected;
};

class VxdName : public ::testing::TestWithParam<NameCase> {};

TEST_P(VxdName, TakesAtMostFourCharactersAndStopsAtTheNamesEnd) {
    const std::u16string& text = GetParam().ndis_name;
    // An empty name still gets one element, while the other buffers are exactly as long as their
    // names.
    auto buffer = std::make_unique<WCHAR[]>(text.size() + (text.empty() ? 1 : 0));
    std::copy(text.begin(), text.end(), buffer.get());
    // NDIS_STRING counts bytes, not characters: "\DEVICE\0000" has 12 characters and so a length
    // of 24.
    const auto bytes = static_cast<USHORT>(2 * text.size());
    CHAR name[kVxdNameCharacters + 1];
    // Filling the array first means a missing terminator shows up as trailing 'x' characters
    // instead of passing on memory that happened to be zero.
    std::fill(std::begin(name), std::end(name), 'x');
    VxdAdapterName(NDIS_STRING{bytes, bytes, buffer.get()}, name);
    EXPECT_EQ(std::string(name), GetParam().expected);
}

// The eight characters of "\DEVICE\" are skipped, and a name that starts with a backslash but ends
// before that gives an empty result; names without the backslash are taken from their first
// character. The last case shows that a wide character keeps just its low byte: U+0130 becomes
// 0x30, which is '0', and U+00E9 becomes 0xE9. Its expected literal is split in two because a hex
// escape would otherwise swallow the '0' after it.
INSTANTIATE_TEST_SUITE_P(NdisNames, VxdName,
                         ::testing::Values(NameCase{u"\\DEVICE\\0000", "0000"},
                                           NameCase{u"\\DEVICE\\0001XYZ", "0001"},
                                           NameCase{u"\\DEVICE\\00", "00"},
                                           NameCase{u"\\DEVICE\\", ""}, NameCase{u"\\DEV", ""},
                                           NameCase{u"\\", ""}, NameCase{u"", ""},
                                           NameCase{u"0003", "0003"}, NameCase{u"HVXWNDS1", "HVXW"},
                                           NameCase{u"AB", "AB"},
                                           NameCase{u"\\DEVICE\\\u0130\u00E90",
                                                    "0\xE9"
                                                    "0"}));

TEST(VxdName, ALengthBeyondTheBufferIsReadOnlyAsFarAsTheBuffer) {
    auto buffer = std::make_unique<WCHAR[]>(9);
    const std::u16string text = u"\\DEVICE\\0";
    std::copy(text.begin(), text.end(), buffer.get());
    CHAR name[kVxdNameCharacters + 1];
    // The length claims 24 bytes, or 12 characters, but the maximum length of 18 bytes covers the
    // 9 that exist. After the eight-character prefix, one character is left to take.
    VxdAdapterName(NDIS_STRING{24, 18, buffer.get()}, name);
    EXPECT_EQ(std::string(name), "0");
}

}  // namespace
}  // namespace hvxwnds::testing
