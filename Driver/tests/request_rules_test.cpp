#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "hvxwnds/requests.h"
#include "mac_commands.h"
#include "private_requests.h"
#include "request_client.h"

namespace hvxwnds::testing {
namespace {

class RequestRules : public StartedMachineTest {};

// Rule 1: after surprise removal a query is refused and so is a set, which used to be reported
// done without being carried out; only the power set passes, and D0 brings the card back.
TEST_F(RequestRules, CardGoneRefusesQueriesAndSetsButLetsPowerOnThrough) {
    machine.Run([](AdapterContext& adapter) { adapter.card_gone = 1; });
    const size_t commands = Commands();

    const Answer query = Query(machine, OID_MAC_LINK_STATE, 8);
    EXPECT_EQ(query.status, NDIS_STATUS_ADAPTER_REMOVED);
    EXPECT_EQ(query.done, 0u);
    EXPECT_EQ(query.needed, 8u);

    const Answer block = Set(machine, OID_MAC_BLOCK_PROTOCOLS, {});
    EXPECT_EQ(block.status, NDIS_STATUS_ADAPTER_REMOVED);
    EXPECT_EQ(block.done, 0u);
    EXPECT_EQ(machine.Adapter().halting, 0);
    const Answer via_query = Query(machine, OID_MAC_REINITIALIZE, 0);
    EXPECT_EQ(via_query.status, NDIS_STATUS_ADAPTER_REMOVED);
    EXPECT_EQ(Commands(), commands) << "nothing reached the card";

    const Answer power = Set(machine, OID_PNP_SET_POWER, Le32(NdisDeviceStateD0));
    EXPECT_EQ(power.status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(power.done, 4u);
    EXPECT_EQ(machine.Adapter().card_gone, 0);
    EXPECT_TRUE(machine.card.Inspect().PortEnabled());
}

// Rule 2: a request arriving while another runs is refused in both directions; a refused set
// reads nothing and changes nothing, so the firmware tool is never told a block happened.
TEST_F(RequestRules, BusyGuardRefusesQueriesAndSetsAlike) {
    machine.Run([](AdapterContext& adapter) { adapter.requests.request_guard = 1; });
    ULONG done = 99, needed = 99;
    NDIS_STATUS query = 0, set = 0;
    machine.Run([&](AdapterContext& adapter) {
        ULONG value = 0;
        query = MiniportQueryInformation(&adapter, OID_MAC_LINK_STATE, &value, 4, &done, &needed);
    });
    EXPECT_EQ(query, NDIS_STATUS_RESET_IN_PROGRESS);
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(needed, 4u);
    machine.Run([&](AdapterContext& adapter) {
        set = MiniportSetInformation(&adapter, OID_MAC_BLOCK_PROTOCOLS, nullptr, 0, &done, &needed);
    });
    EXPECT_EQ(set, NDIS_STATUS_RESET_IN_PROGRESS);
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(machine.Adapter().halting, 0);
    EXPECT_EQ(machine.Adapter().requests.request_guard, 1) << "the running request keeps it";
    machine.Run([](AdapterContext& adapter) { adapter.requests.request_guard = 0; });
}

// Rule 3: a length without a buffer is refused, both counts written as 0, the guard released.
TEST_F(RequestRules, LengthWithoutBufferIsInvalidAndTheNextQueryIsServed) {
    ULONG done = 99, needed = 99;
    NDIS_STATUS status = 0;
    machine.Run([&](AdapterContext& adapter) {
        status = MiniportQueryInformation(&adapter, OID_MAC_LINK_STATE, nullptr, 8, &done, &needed);
    });
    EXPECT_EQ(status, NDIS_STATUS_INVALID_DATA);
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(needed, 0u);
    EXPECT_EQ(Query(machine, OID_MAC_LINK_STATE, 8).status, NDIS_STATUS_SUCCESS);

    done = needed = 99;
    machine.Run([&](AdapterContext& adapter) {
        status = MiniportSetInformation(&adapter, OID_GEN_CURRENT_PACKET_FILTER, nullptr, 4, &done,
                                        &needed);
    });
    EXPECT_EQ(status, NDIS_STATUS_INVALID_DATA) << "a set never reads through a null buffer";
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(needed, 0u);
    EXPECT_EQ(machine.Adapter().requests.request_guard, 0);
}

// Rule 7: answers larger than the buffer are refused whole; smaller answers write their size.
TEST_F(RequestRules, AnswerSizesDecideWhatIsWritten) {
    const Answer short_state = Query(machine, OID_MAC_LINK_STATE, 1);
    EXPECT_EQ(short_state.status, NDIS_STATUS_BUFFER_TOO_SHORT);
    EXPECT_EQ(short_state.needed, 2u);
    EXPECT_EQ(short_state.buffer, (std::vector<UCHAR>{0xCD})) << "nothing written";

    const Answer state = Query(machine, OID_MAC_LINK_STATE, 4);
    EXPECT_EQ(state.status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(state.done, 2u);
    EXPECT_EQ(state.buffer[2], 0xCD);

    const Answer version = Query(machine, OID_GEN_DRIVER_VERSION, 4);
    EXPECT_EQ(version.data, (std::vector<UCHAR>{0x01, 0x05}));

    const Answer guids = Query(machine, OID_GEN_SUPPORTED_GUIDS, 16);
    EXPECT_EQ(guids.status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(guids.done, 0u);
    EXPECT_EQ(guids.needed, 0u);
}

// Rule 6: the library sends every request as a query, so set-only OIDs are reached that way
// and the bytes reported are the set's.
TEST_F(RequestRules, QueriesOfSetOnlyOidsReachTheSetHandler) {
    const Answer block = Query(machine, OID_MAC_BLOCK_PROTOCOLS, 0);
    EXPECT_EQ(block.status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(machine.Adapter().halting, 1);
    EXPECT_EQ(Query(machine, OID_MAC_UNBLOCK_PROTOCOLS, 0).status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(machine.Adapter().halting, 0);

    const size_t initialises_before = [&] {
        size_t n = 0;
        for (const auto& command : machine.card.Inspect().CommandLog()) {
            n += command.code == CMD_INITIALIZE;
        }
        return n;
    }();
    const Answer restart = Query(machine, OID_MAC_REINITIALIZE, 4);
    EXPECT_EQ(restart.status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(restart.done, 0u);
    size_t initialises = 0;
    for (const auto& command : machine.card.Inspect().CommandLog()) {
        initialises += command.code == CMD_INITIALIZE;
    }
    EXPECT_EQ(initialises, initialises_before + 1);

    const Answer radio = Query(machine, OID_MAC_RADIO_SET, Le32(1));
    EXPECT_EQ(radio.status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(radio.done, 4u);
}

TEST_F(RequestRules, OidsNeitherHandlerAnswersAreInvalidWithNoBytes) {
    for (const ULONG oid : {OID_MAC_MEMORY_SIZE, OID_MAC_EVENT_CREATE,
                            OID_MAC_MESSAGE_DESTROY_QUEUE, ULONG{0x00FF0000}}) {
        for (const bool as_set : {false, true}) {
            const Answer answer = as_set ? Set(machine, oid, {1, 2, 3, 4}) : Query(machine, oid, 4);
            EXPECT_EQ(answer.status, NDIS_STATUS_INVALID_OID) << std::hex << oid;
            EXPECT_EQ(answer.done, 0u);
            EXPECT_EQ(answer.needed, 0u);
        }
    }
    for (const ULONG get : {OID_MAC_LINK_STATE, OID_MAC_RADIO_GET, OID_MAC_DRIVER_DATE_GET,
                            OID_MAC_ECHO, OID_GEN_VENDOR_ID}) {
        EXPECT_EQ(Set(machine, get, {1, 2, 3, 4}).status, NDIS_STATUS_INVALID_OID)
            << std::hex << get;
    }
}

struct GateCase {
    USHORT level;
    ULONG list_bytes;
};

class SupportedList : public ::testing::TestWithParam<GateCase> {};

// Below station firmware level 7 the wireless OIDs are left out and refused.
TEST_P(SupportedList, FollowsTheFirmwareLevel) {
    hvw::card::CardProfile profile;
    profile.station_supplier.top = GetParam().level;
    TestMachine machine(profile);
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    const Answer fits = Query(machine, OID_GEN_SUPPORTED_LIST, 356);
    const Answer list = Query(machine, OID_GEN_SUPPORTED_LIST, 512);
    EXPECT_EQ(list.done, GetParam().list_bytes);
    EXPECT_EQ(Le32At(list.data, 0), OID_GEN_SUPPORTED_LIST);
    EXPECT_EQ(Le32At(list.data, 4 * 42), OID_MAC_RID);
    EXPECT_EQ(Le32At(list.data, 4 * 88), OID_MAC_PING);
    const Answer bssid_list = Query(machine, OID_802_11_BSSID_LIST, 4096);
    const Answer physical = Query(machine, OID_GEN_PHYSICAL_MEDIUM, 4);
    if (GetParam().level < 7) {
        EXPECT_EQ(fits.status, NDIS_STATUS_SUCCESS);
        EXPECT_EQ(bssid_list.status, NDIS_STATUS_NOT_SUPPORTED);
        EXPECT_EQ(bssid_list.needed, 4u);
        EXPECT_EQ(Set(machine, OID_802_11_SSID, Le32(0)).status, NDIS_STATUS_NOT_SUPPORTED);
        EXPECT_EQ(Le32At(physical.data, 0), 0u);
    } else {
        EXPECT_EQ(fits.status, NDIS_STATUS_BUFFER_TOO_SHORT);
        EXPECT_EQ(fits.needed, 416u);
        EXPECT_EQ(Le32At(list.data, 4 * 103), OID_802_11_RELOAD_DEFAULTS);
        EXPECT_EQ(bssid_list.status, NDIS_STATUS_SUCCESS);
        EXPECT_EQ(Le32At(physical.data, 0), 1u);
    }
    machine.Halt();
    EXPECT_TRUE(machine.Violations().empty());
}

INSTANTIATE_TEST_SUITE_P(Levels, SupportedList,
                         ::testing::Values(GateCase{6, 356}, GateCase{7, 416}, GateCase{8, 416}));

}  // namespace
}  // namespace hvxwnds::testing

namespace hvxwnds::testing {
namespace {

std::vector<ULONG> SupportedOids(TestMachine& machine) {
    const Answer list = Query(machine, OID_GEN_SUPPORTED_LIST, 4096);
    EXPECT_EQ(list.status, NDIS_STATUS_SUCCESS);
    std::vector<ULONG> oids;
    for (std::size_t at = 0; at + 4 <= list.data.size(); at += 4) {
        oids.push_back(Le32At(list.data, at));
    }
    return oids;
}

bool Untouched(const Answer& answer) {
    return std::all_of(answer.buffer.begin(), answer.buffer.end(),
                       [](UCHAR byte) { return byte == 0xCD; });
}

// Every standard OID the driver lists, asked with room to spare, with exactly its answer's size,
// one byte short of it and with no buffer: the exact buffer gets the whole answer, a shorter one
// nothing at all. The private requests read their input first and have tables of their own; a
// valid power query is left out, as it stops the MAC.
TEST_F(RequestRules, EveryStandardOidAnswersWholeOrNotAtAll) {
    std::size_t answered = 0;
    for (const ULONG oid : SupportedOids(machine)) {
        if (oid >= 0xFF000000 || oid == OID_PNP_QUERY_POWER) {
            continue;
        }
        SCOPED_TRACE(::testing::Message() << "oid 0x" << std::hex << oid);
        const Answer roomy = Query(machine, oid, 4096);
        if (roomy.status != NDIS_STATUS_SUCCESS) {
            EXPECT_EQ(roomy.done, 0u);
            continue;
        }
        ++answered;
        const ULONG size = roomy.done;
        const Answer exact = Query(machine, oid, size);
        EXPECT_EQ(exact.status, NDIS_STATUS_SUCCESS);
        EXPECT_EQ(exact.done, size);
        if (size == 0) {
            continue;
        }
        const Answer shorter = Query(machine, oid, size - 1);
        EXPECT_NE(shorter.status, NDIS_STATUS_SUCCESS);
        EXPECT_EQ(shorter.done, 0u);
        EXPECT_TRUE(Untouched(shorter)) << "a refused answer wrote into the buffer";
        const Answer absent = Query(machine, oid, 0);
        EXPECT_NE(absent.status, NDIS_STATUS_SUCCESS);
        EXPECT_EQ(absent.done, 0u);
    }
    EXPECT_GT(answered, 40u) << "the sweep reached too few OIDs to mean anything";
}

// After surprise removal every listed OID is refused alike, with nothing written.
TEST_F(RequestRules, EverySupportedOidIsRefusedOnceTheCardIsGone) {
    const std::vector<ULONG> oids = SupportedOids(machine);
    machine.Run([](AdapterContext& adapter) { adapter.card_gone = 1; });
    for (const ULONG oid : oids) {
        SCOPED_TRACE(::testing::Message() << "oid 0x" << std::hex << oid);
        const Answer answer = Query(machine, oid, 64);
        EXPECT_EQ(answer.status, NDIS_STATUS_ADAPTER_REMOVED);
        EXPECT_EQ(answer.done, 0u);
        EXPECT_TRUE(Untouched(answer));
    }
    machine.Run([](AdapterContext& adapter) { adapter.card_gone = 0; });
}

// While another request runs every listed OID is refused alike, in both directions, and nothing
// is read or written (the handlers are called as NDIS would never call them, mid-request).
TEST_F(RequestRules, EverySupportedOidIsRefusedWhileARequestRuns) {
    const std::vector<ULONG> oids = SupportedOids(machine);
    machine.Run([&](AdapterContext& adapter) {
        adapter.requests.request_guard = 1;
        for (const ULONG oid : oids) {
            std::vector<UCHAR> buffer(64, 0xCD);
            ULONG done = 99;
            ULONG needed = 0;
            EXPECT_EQ(MiniportQueryInformation(&adapter, oid, buffer.data(), 64, &done, &needed),
                      NDIS_STATUS_RESET_IN_PROGRESS)
                << std::hex << oid;
            EXPECT_EQ(MiniportSetInformation(&adapter, oid, buffer.data(), 64, &done, &needed),
                      NDIS_STATUS_RESET_IN_PROGRESS)
                << std::hex << oid;
            EXPECT_EQ(done, 0u) << std::hex << oid;
            EXPECT_EQ(buffer, std::vector<UCHAR>(64, 0xCD)) << std::hex << oid;
        }
        adapter.requests.request_guard = 0;
    });
}

}  // namespace
}  // namespace hvxwnds::testing
