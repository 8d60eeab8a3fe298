// Opening an adapter and sending it requests on every release: through NDIS's device of the
// adapter on the NT family and the HVXWIOC virtual device on 9x, with the edge cases of the
// bytes-returned counter, the missing buffer and the handle that did not open.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hvxwioc/hvxwioc.h"
#include "library_machine.h"
#include "private_requests.h"
#include "win32/module_api.h"

namespace hvxwioc::testing {
namespace {

using ::testing::ElementsAre;

class RequestsOnEachRelease : public ::testing::TestWithParam<WindowsVersion> {
  protected:
    // The open handles of the test's own process.
    std::size_t OpenHandles() { return lab.machine.User().Owner().Handles().Count(); }

    // One station, installed and booted, hence station 0 throughout. The fixture is built anew for
    // each test, so a network type set in one does not reach the next.
    LibraryMachine lab{GetParam()};
};

struct Sent {
    BOOLEAN ok = FALSE;
    // A marker that stays when no counter is passed, which tells an untouched counter from one set
    // to 0.
    ULONG returned = 0xEEEE;
    std::vector<UCHAR> buffer;
};

// The buffer is taken by value: the request writes into this copy, which is handed back in the
// result, and the caller's vector keeps its contents. An empty vector is sent as a null pointer
// with length 0.
Sent Send(HANDLE adapter, ULONG oid, std::vector<UCHAR> buffer, bool count = true) {
    Sent sent;
    sent.ok = MacIoctl(adapter, oid, buffer.empty() ? nullptr : buffer.data(),
                       static_cast<ULONG>(buffer.size()), count ? &sent.returned : nullptr);
    sent.buffer = std::move(buffer);
    return sent;
}

TEST_P(RequestsOnEachRelease, TheNetworkTypeAnswersTheSameBytesAndASetIsWhatTheDriverStores) {
    UCHAR context = 0xEE;
    const HANDLE adapter = MacOpen(lab.NameOf(0).c_str(), &context);
    ASSERT_NE(adapter, INVALID_HANDLE_VALUE);
    // Started at 0xEE, so the 0 must have been written by MacOpen.
    EXPECT_EQ(context, 0);
    const Sent get = Send(adapter, OID_MAC_NETWORK_TYPE_GET, {0xCD});
    EXPECT_TRUE(get.ok);
    EXPECT_EQ(get.returned, 1u);
    EXPECT_THAT(get.buffer, ElementsAre(NETWORK_TYPE_INFRASTRUCTURE));
    const Sent set = Send(adapter, OID_MAC_NETWORK_TYPE_SET, {NETWORK_TYPE_ADHOC});
    EXPECT_TRUE(set.ok);
    EXPECT_EQ(set.returned, 1u);  // what the set read
    // Starts from filler again, so the ad hoc type has to come from the driver and not from the
    // buffer of the set.
    EXPECT_THAT(Send(adapter, OID_MAC_NETWORK_TYPE_GET, {0xCD}).buffer,
                ElementsAre(NETWORK_TYPE_ADHOC));
    EXPECT_EQ(MacClose(lab.NameOf(0).c_str(), context, adapter), static_cast<ULONG>(TRUE));
}

TEST_P(RequestsOnEachRelease, TheCounterAndTheBufferFollowTheRulesOfAnAnsweredRequest) {
    UCHAR context = 0;
    const HANDLE adapter = MacOpen(lab.NameOf(0).c_str(), &context);
    ASSERT_NE(adapter, INVALID_HANDLE_VALUE);
    struct RequestCase {
        const char* what;
        ULONG oid;
        std::vector<UCHAR> buffer;
        bool count;
        BOOLEAN ok;
        ULONG returned;  // 0xEEEE: no counter given
    };
    // A request that returns no data succeeds without a counter, while one with data to return
    // fails without it. Where a counter is given, a failed request leaves it at 0, not at the
    // marker.
    const RequestCase cases[] = {
        {"reinitialise without a buffer", OID_MAC_REINITIALIZE, {}, true, TRUE, 0},
        {"... nor a counter", OID_MAC_REINITIALIZE, {}, false, TRUE, 0xEEEE},
        {"data back to a caller without a counter",
         OID_MAC_LINK_STATE,
         {0, 0},
         false,
         FALSE,
         0xEEEE},
        {"a link state too short", OID_MAC_LINK_STATE, {0}, true, FALSE, 0},
        {"a notification OID the driver does not answer",
         OID_MAC_MEMORY_SIZE,
         {0, 0, 0, 0},
         true,
         FALSE,
         0},
    };
    // The cases run in table order over one open adapter; what names the failing row.
    for (const RequestCase& c : cases) {
        const Sent sent = Send(adapter, c.oid, c.buffer, c.count);
        EXPECT_EQ(sent.ok, c.ok) << c.what;
        EXPECT_EQ(sent.returned, c.returned) << c.what;
    }
    MacClose(lab.NameOf(0).c_str(), context, adapter);
    // The machine's owner process starts with no handles open, so 0 covers the adapter as well as
    // anything the requests opened.
    EXPECT_EQ(OpenHandles(), 0u);
}

TEST_P(RequestsOnEachRelease, NothingOpensLeavesNothingOpenAndAFailedHandleSendsNothing) {
    UCHAR context = 0xEE;
    EXPECT_EQ(MacOpen("NOSUCH", &context), INVALID_HANDLE_VALUE);
    // A failed open still writes the context, replacing the 0xEE.
    EXPECT_EQ(context, 0);
    EXPECT_EQ(MacOpen(nullptr, &context), INVALID_HANDLE_VALUE);
    EXPECT_EQ(OpenHandles(), 0u);
    ULONG returned = 0xEEEE;
    UCHAR buffer[4] = {};
    EXPECT_FALSE(MacIoctl(INVALID_HANDLE_VALUE, OID_MAC_LINK_STATE, buffer, 4, &returned));
    // The counter is cleared even though no request goes out.
    EXPECT_EQ(returned, 0u);
    // Closing a handle that never opened still gives a nonzero result, and its value depends on
    // the release.
    EXPECT_EQ(MacClose("NOSUCH", 0, INVALID_HANDLE_VALUE),
              lab.Is9x()                                  ? 1u
              : GetParam() == WindowsVersion::kWindowsNt4 ? 2u
                                                          : 4u);
    EXPECT_EQ(OpenHandles(), 0u);
}

// The path is built in 128 bytes: a name of 123 characters still fits, a longer one is refused
// before anything is opened.
TEST(DevicePaths, ANameTooLongForThePathIsRefused) {
    LibraryMachine lab(WindowsVersion::kWindowsXp);
    const std::string kernel_name = "\\Device\\" + lab.NameOf(0);
    // The four characters of the device prefix and the terminator take 5 of the 128 bytes: 123 + 5
    // is exactly 128, and 124 is the first length that does not fit.
    for (const std::size_t length : {123u, 124u, 300u}) {
        const std::string name(length, 'N');
        // Each name gets a working link to the real adapter, so a refusal can only come from its
        // length and not from a missing device.
        lab.machine.Objects().CreateSymbolicLink("\\DosDevices\\" + name, kernel_name);
        UCHAR context = 0;
        const HANDLE adapter = MacOpen(name.c_str(), &context);
        EXPECT_EQ(adapter != INVALID_HANDLE_VALUE, length == 123u) << length;
        // Also reached for the refused names, with INVALID_HANDLE_VALUE as the adapter.
        MacClose(name.c_str(), context, adapter);
    }
}

// The utilities reach the library by name, as the machine's module table holds it.
TEST(Module, AProgramLoadsTheLibraryAndFindsItsExportsByName) {
    LibraryMachine lab(WindowsVersion::kWindows98);
    // The name has neither extension nor capitals: LoadLibraryA adds .DLL and ignores case. The
    // fixture has already loaded the library, so this takes a second reference, which the
    // FreeLibrary at the end gives back.
    const HMODULE library = LoadLibraryA("hvxwioc");
    ASSERT_NE(library, 0u);
    for (const char* name :
         {"MacGetNames", "MacGetNamesEx", "MacFreeNames", "MacFindFirstMatch",
          "MacFindFirstMatchEx", "MacOpen", "MacIoctl", "MacClose", "MacEventCreate",
          "MacEventDestroy", "MacEventWait", "MacMemorySize", "MacMemoryAllocate", "MacMemoryFree",
          "MacMessageCreateQueue", "MacMessageDestroyQueue"}) {
        EXPECT_TRUE(GetProcAddress(library, name)) << name;
    }
    EXPECT_FALSE(GetProcAddress(library, "GetMacPlatform"));
    // The pointer's type is taken from the header's declaration, so the call through it follows
    // any change of signature there.
    auto* find = hvw::win32::ProcAs<decltype(MacFindFirstMatch)>(
        GetProcAddress(library, "MacFindFirstMatch"));
    ASSERT_NE(find, nullptr);
    char text[256] = "";
    EXPECT_TRUE(find(text));
    // On Windows 98 the first adapter is listed under its four-digit instance number.
    EXPECT_STREQ(text, "0000");
    EXPECT_TRUE(FreeLibrary(library));
}

// Runs the three parameterised tests on each of the six releases, 18 in all, with the release name
// as the suffix.
INSTANTIATE_TEST_SUITE_P(Releases, RequestsOnEachRelease, ::testing::ValuesIn(kEveryRelease),
                         ReleaseName);

}  // namespace
}  // namespace hvxwioc::testing
