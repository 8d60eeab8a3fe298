// NDW32N50 over a machine running HVXWNDS: the platform probes, the registry record, opening by
// each family's adapter name, and requests that reach the driver through the host's request path.

#include "ndw32n50/request_library.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "hvxwnds/driver_package.h"
#include "machine/machine.h"
#include "ndis/ndis_oids.h"
#include "private_requests.h"
#include "record_ids.h"
#include "win32/calling_thread.h"
#include "win32/handle_api.h"
#include "win32/module_api.h"
#include "win32/synch_api.h"

namespace hvw::ndw32n50 {
namespace {

using win32::WindowsVersion;

constexpr std::size_t kAdapterTextBytes = W32N_DEVICE_NAME_OFFSET;

// The record holds a host pointer, so only what does not depend on its width is pinned.
TEST(Ndw32n50Layout, RequestTypesAndBothDirectionsShareTheirFields) {
    EXPECT_EQ(NdisRequestQueryInformation, 0u);
    EXPECT_EQ(NdisRequestSetInformation, 1u);
    EXPECT_EQ(offsetof(W32N_NDIS_REQUEST, RequestType), 16u);
    // The two directions are pinned to one layout, so a caller may fill either union member for
    // the OID and find the byte count in the same place.
    EXPECT_EQ(offsetof(W32N_NDIS_REQUEST, DATA.QUERY_INFORMATION.Oid),
              offsetof(W32N_NDIS_REQUEST, DATA.SET_INFORMATION.Oid));
    EXPECT_EQ(offsetof(W32N_NDIS_REQUEST, DATA.QUERY_INFORMATION.BytesWritten),
              offsetof(W32N_NDIS_REQUEST, DATA.SET_INFORMATION.BytesRead));
}

// A machine of the release with one booted station.
struct BootedMachine {
    // Boot steps are checked with EXPECT because the ASSERT macros return from the function, which
    // a constructor does not allow.
    explicit BootedMachine(WindowsVersion version) : machine(version, hvxwnds::DriverPackage()) {
        station = &machine.AddStation(card::CardProfile{});
        EXPECT_EQ(machine.LoadDriver(), NDIS_STATUS_SUCCESS);
        EXPECT_EQ(machine.BootStation(*station), NDIS_STATUS_SUCCESS);
    }
    // The adapter is halted while the machine still exists, since members are destroyed only after
    // the destructor's body.
    ~BootedMachine() { machine.Host().HaltAdapter(station->adapter); }

    machine::Machine machine;
    machine::Station* station = nullptr;
};

// One row per Windows family, holding the key to look up, the texts expected back and the names
// that must or must not open the adapter.
struct FamilyCase {
    const char* name;
    WindowsVersion version;
    BOOL nt;
    DWORD major;
    const char* subkey;        // the class subkey of the first adapter
    const char* description;   // what the record starts with
    const char* device_name;   // at byte 520
    const char* adapter_name;  // what opens it
    const char* other_form;    // the other family's form, which does not
};

// The booted machine is declared before the library because the library works on that machine's
// installation, and members are built in order and destroyed in reverse.
class PerFamily : public ::testing::TestWithParam<FamilyCase> {
  protected:
    BootedMachine booted{GetParam().version};
    RequestLibrary library{booted.machine.Ndw32n50()};
};

TEST_P(PerFamily, ProbesTellTheFamilyAndTheMajorVersion) {
    EXPECT_EQ(library.IsWindowsNt(), GetParam().nt);
    // The expected value is derived from nt, as one of the two probes must be true on each family.
    EXPECT_EQ(library.IsWindows95(), GetParam().nt ? FALSE : TRUE);
    EXPECT_EQ(library.PlatformVersion(W32N_VERSION_MAJOR), GetParam().major);
}

TEST_P(PerFamily, RegistryRecordHoldsTheListTextAndTheDeviceName) {
    // Filling the record with 0xEE first makes stale bytes visible: the last byte reads zero only
    // if the call cleared or wrote it.
    std::vector<BYTE> record(W32N_ADAPTER_INFO_BYTES, 0xEE);
    ASSERT_EQ(library.GetAdapterRegistryInfo(record.data(), GetParam().subkey), 0u);
    EXPECT_STREQ(reinterpret_cast<const char*>(record.data()), GetParam().description);
    EXPECT_STREQ(reinterpret_cast<const char*>(record.data() + W32N_DEVICE_NAME_OFFSET),
                 GetParam().device_name);
    EXPECT_EQ(record.back(), 0);

    // No row has a subkey 0001, so the call reports 2, ERROR_FILE_NOT_FOUND, both as its result
    // and as the last error.
    EXPECT_EQ(library.GetAdapterRegistryInfo(record.data(), "0001"), 2u);
    EXPECT_EQ(library.LastError(), 2u);
}

TEST_P(PerFamily, OpensByTheFamilysNameAndNothingElse) {
    const LONG handle = library.OpenAdapter(GetParam().adapter_name);
    ASSERT_NE(handle, W32N_INVALID_HANDLE);
    EXPECT_EQ(library.OpenAdapter(GetParam().other_form), W32N_INVALID_HANDLE);
    EXPECT_EQ(library.OpenAdapter("Check for VXD..."), W32N_INVALID_HANDLE);
    // The mask drops the flag that marks kernel part errors and leaves 6, ERROR_INVALID_HANDLE.
    EXPECT_EQ(library.LastError() & 0xFF, 6u);
    library.CloseAdapter(handle);
}

// Goes the whole way from handle to driver and back: the six address bytes must arrive in the
// caller's buffer, with the count stored in the request.
TEST_P(PerFamily, QueryAnswersTheCardsPermanentAddress) {
    const LONG handle = library.OpenAdapter(GetParam().adapter_name);
    ASSERT_NE(handle, W32N_INVALID_HANDLE);
    UCHAR address[6] = {};
    W32nRequest request{};
    request.NdisRequest.RequestType = NdisRequestQueryInformation;
    request.NdisRequest.DATA.QUERY_INFORMATION = {OID_802_3_PERMANENT_ADDRESS, address, 6, 0, 0};
    EXPECT_EQ(library.MakeRequest(handle, request), NDIS_STATUS_SUCCESS);
    EXPECT_EQ(request.NdisRequest.DATA.QUERY_INFORMATION.BytesWritten, 6u);
    EXPECT_EQ(std::memcmp(address, card::CardProfile{}.mac_address.data(), 6), 0);
    library.CloseAdapter(handle);
}

INSTANTIATE_TEST_SUITE_P(
    Families, PerFamily,
    ::testing::Values(FamilyCase{"Windows98", WindowsVersion::kWindows98, FALSE, 4, "0000",
                                 "HVW2410A Wireless LAN Adapter", "0000", "0000", "\\Device\\0000"},
                      FamilyCase{"WindowsNt4", WindowsVersion::kWindowsNt4, TRUE, 4, "1",
                                 "[1] HVW2410A Wireless LAN Adapter", "HVXWNDS1",
                                 "\\Device\\HVXWNDS1", "HVXWNDS1"},
                      FamilyCase{"WindowsXp", WindowsVersion::kWindowsXp, TRUE, 5, "0000",
                                 "HVW2410A Wireless LAN Adapter",
                                 "{48565732-3431-3041-8000-000000000000}",
                                 "\\device\\{48565732-3431-3041-8000-000000000000}",
                                 "{48565732-3431-3041-8000-000000000000}"}),
    [](const auto& info) { return std::string(info.param.name); });

class OnXp : public ::testing::Test {
  protected:
    // Opens the XP adapter by its instance GUID, the name DeviceNameOf reads from
    // NetCfgInstanceId.
    LONG Open(RequestLibrary& library) {
        return library.OpenAdapter("\\Device\\{48565732-3431-3041-8000-000000000000}");
    }

    // The installation is held by reference, so knobs changed in a test are seen by the library at
    // its next load attempt.
    BootedMachine booted{WindowsVersion::kWindowsXp};
    Installation& installation = booted.machine.Ndw32n50();
    RequestLibrary library{installation};
};

// The failures must come before the first good open, because a loaded kernel part stays loaded and
// would ignore the knobs. Each round resets them, so just one reason applies at a time: 2 for a
// missing part, 5 for missing rights, and 1275 passed through as given.
TEST_F(OnXp, KernelPartThatCannotLoadFailsEveryOpenWithItsReason) {
    installation.Knobs().kernel_part_missing = true;
    EXPECT_EQ(Open(library), W32N_INVALID_HANDLE);
    EXPECT_EQ(library.LastError(), 2u);
    installation.Knobs() = {};
    installation.Knobs().no_rights_to_load = true;
    // The name is wrong as well, yet the error is a plain 5: loading fails before the name is
    // looked at.
    EXPECT_EQ(library.OpenAdapter("Check for VXD..."), W32N_INVALID_HANDLE);
    EXPECT_EQ(library.LastError(), 5u);
    installation.Knobs() = {};
    installation.Knobs().start_failure = 1275;
    EXPECT_EQ(Open(library), W32N_INVALID_HANDLE);
    EXPECT_EQ(library.LastError(), 1275u);
    installation.Knobs() = {};
    // The same library object opens once the knobs are clear, so an earlier failure is not
    // remembered.
    EXPECT_NE(Open(library), W32N_INVALID_HANDLE);
}

TEST_F(OnXp, EachProcessHasItsOwnHandlesAndLastError) {
    // Two libraries over one installation stand for two processes.
    RequestLibrary other(installation);
    const LONG handle = Open(library);
    ASSERT_NE(handle, W32N_INVALID_HANDLE);
    EXPECT_EQ(other.OpenAdapter("nothing"), W32N_INVALID_HANDLE);
    // The failed open in the other library must not show up here.
    EXPECT_EQ(library.LastError(), 0u);

    W32nRequest request{};
    request.NdisRequest.RequestType = NdisRequestSetInformation;
    // Buffer and length stay null and zero, which MakeRequest accepts.
    request.NdisRequest.DATA.SET_INFORMATION.Oid = OID_MAC_BLOCK_PROTOCOLS;
    // The handle is open in the first library only, so the other finds nothing in its table and
    // reports 6.
    EXPECT_EQ(other.MakeRequest(handle, request), NDIS_STATUS_FAILURE);
    EXPECT_EQ(other.LastError(), 6u);
    EXPECT_EQ(library.MakeRequest(handle, request), NDIS_STATUS_SUCCESS);
    library.CloseAdapter(handle);
    // Closing removed the handle from the table, so the same request now fails before it reaches
    // the driver.
    EXPECT_EQ(library.MakeRequest(handle, request), NDIS_STATUS_FAILURE);
}

// A record read: the driver's answer, its refusal of a short buffer with the size it needs, and
// the private request set reaching the driver's query handler.
TEST_F(OnXp, RecordQueryCarriesTheDriversAnswerAndCounts) {
    const LONG handle = Open(library);
    std::vector<UCHAR> record(504, 0);
    // The record id goes into bytes 2 and 3, low byte first, as input to the query; the same
    // buffer then receives the answer.
    record[2] = static_cast<UCHAR>(RID_MAC_IDENTITY);
    record[3] = static_cast<UCHAR>(RID_MAC_IDENTITY >> 8);
    W32nRequest request{};
    request.NdisRequest.RequestType = NdisRequestQueryInformation;
    request.NdisRequest.DATA.QUERY_INFORMATION = {OID_MAC_RID, record.data(), 504, 0, 0};
    ASSERT_EQ(library.MakeRequest(handle, request), NDIS_STATUS_SUCCESS);
    EXPECT_EQ(record[0], RID_IDENTITY_LENGTH);
    // The field is read low byte first; the shift binds tighter than the bitwise or, so no
    // parentheses are needed.
    EXPECT_EQ(record[8] | record[9] << 8, card::CardProfile{}.mac_identity.major);
    EXPECT_EQ(request.NdisRequest.DATA.QUERY_INFORMATION.BytesWritten, 12u);

    // Eight bytes are too few for the 12-byte answer, so the driver refuses and the needed size
    // comes back in BytesNeeded.
    request.NdisRequest.DATA.QUERY_INFORMATION.InformationBufferLength = 8;
    EXPECT_EQ(library.MakeRequest(handle, request), NDIS_STATUS_BUFFER_TOO_SHORT);
    EXPECT_EQ(request.NdisRequest.DATA.QUERY_INFORMATION.BytesNeeded, 12u);
    library.CloseAdapter(handle);
}

// A request made while NDIS still holds another one for the adapter waits its turn, and the
// call returns only with its own answer, its event signalled.
TEST_F(OnXp, RequestWaitsBehindTheAdaptersOtherWork) {
    win32::OwnerScope owner(booted.machine.User());
    const LONG handle = Open(library);
    OVERLAPPED overlapped{};
    // The event is auto-reset and starts unsignalled, so the later wait with a zero timeout
    // succeeds only if the request signalled it.
    overlapped.hEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    ndis::ProtocolBinding& binding = booted.machine.Host().Binding(booted.station->adapter);
    // Counted before either request, so the checks below do not depend on completions left over
    // from booting.
    const std::size_t before = binding.RequestCompletions().size();
    // A query issued from inside a handler run stays unanswered when the run ends, which the
    // unchanged count confirms. That leaves the adapter busy for the request that follows.
    booted.machine.Host().RunAsHandler(booted.station->adapter,
                                       [&] { binding.Query(OID_MAC_LINK_STATE, 2); });
    EXPECT_EQ(binding.RequestCompletions().size(), before);

    UCHAR address[6] = {};
    W32nRequest request{};
    request.NdisRequest.RequestType = NdisRequestQueryInformation;
    request.NdisRequest.DATA.QUERY_INFORMATION = {OID_802_3_PERMANENT_ADDRESS, address, 6, 0, 0};
    // The link state answer arrives first, but its OID differs, so the call goes on waiting for
    // the permanent address.
    EXPECT_EQ(library.MakeRequest(handle, request, &overlapped), NDIS_STATUS_SUCCESS);
    EXPECT_EQ(WaitForSingleObject(overlapped.hEvent, 0), WAIT_OBJECT_0);
    CloseHandle(overlapped.hEvent);
    // Both completions are present and in the order of issue: link state at index before, the
    // address after it.
    ASSERT_EQ(binding.RequestCompletions().size(), before + 2);
    EXPECT_EQ(binding.RequestCompletions()[before].oid, OID_MAC_LINK_STATE);
    EXPECT_EQ(address[0], card::CardProfile{}.mac_address[0]);
    library.CloseAdapter(handle);
}

// The exports a process finds by name act on that process's own load of the library.
TEST_F(OnXp, ExportsActOnTheCallingProcesssLoad) {
    // The exports look up the calling process, so the whole test runs under the machine's user as
    // owner.
    win32::OwnerScope owner(booted.machine.User());
    const HMODULE module = LoadLibraryA("ndw32n50");
    ASSERT_NE(module, 0u);
    // The address is cast back to the export's own function type, taken from its declaration.
    const auto open =
        win32::ProcAs<decltype(W32N_OpenAdapterA)>(GetProcAddress(module, "W32N_OpenAdapterA"));
    const auto last_error =
        win32::ProcAs<decltype(W32N_GetLastError)>(GetProcAddress(module, "W32N_GetLastError"));
    ASSERT_NE(open, nullptr);
    ASSERT_NE(last_error, nullptr);
    EXPECT_EQ(W32N_IsWindowsNT(), TRUE);
    EXPECT_EQ(open("Check for VXD..."), W32N_INVALID_HANDLE);
    // Checked unmasked here: the flag and the code arrive together through the export.
    EXPECT_EQ(last_error(), W32N_ERROR_FROM_KERNEL_PART | ERROR_INVALID_HANDLE);
    // The fixture's library was constructed directly and is not the state of this process.
    EXPECT_EQ(library.LastError(), 0u) << "a library of another process";

    // Calling the export directly reaches the same load as calling it through GetProcAddress.
    const LONG handle = W32N_OpenAdapterA("\\Device\\{48565732-3431-3041-8000-000000000000}");
    ASSERT_NE(handle, W32N_INVALID_HANDLE);
    UCHAR address[6] = {};
    W32nRequest request{};
    request.NdisRequest.RequestType = NdisRequestQueryInformation;
    request.NdisRequest.DATA.QUERY_INFORMATION = {OID_802_3_PERMANENT_ADDRESS, address, 6, 0, 0};
    EXPECT_EQ(W32N_MakeNdisRequest(handle, &request, nullptr, 1), NDIS_STATUS_SUCCESS);
    EXPECT_EQ(address[1], card::CardProfile{}.mac_address[1]);
    W32N_CloseAdapter(handle);
    EXPECT_TRUE(FreeLibrary(module));
}

// Four 4-byte fields precede hEvent, putting it at 16, and a 4-byte handle brings the size to 20
// even on a 64-bit host.
TEST(Ndw32n50Layout, OverlappedRecordIsThe32BitOne) {
    EXPECT_EQ(offsetof(OVERLAPPED, Offset), 8u);
    EXPECT_EQ(offsetof(OVERLAPPED, hEvent), 16u);
    EXPECT_EQ(sizeof(OVERLAPPED), 20u);
}

}  // namespace
}  // namespace hvw::ndw32n50
