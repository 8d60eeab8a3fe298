/*
 * Exercises the private MIB requests, which carry an attribute, a status field, a data length and
 * the data in one record. The table checks the answers: the NDIS status, the size needed and the
 * status written back into the record. The MibEffects tests then check what a successful or
 * refused set does to the adapter's stored values and to the card's records. A final test covers a
 * card without WEP.
 */
#include <gtest/gtest.h>

#include <string>

#include "private_requests.h"
#include "record_ids.h"
#include "request_client.h"

namespace hvxwnds::testing {
namespace {

using Bytes = std::vector<UCHAR>;

// Builds a request record: attribute at offset 0, status at 4, data length at 8 and data from 12.
// The status starts as 0xAAAAAAAA so a test can tell whether the driver wrote it. The data length
// is given separately from the data, which lets a case claim more than it carries.
Bytes Mib(ULONG attribute, ULONG data_length, const Bytes& data = {}) {
    return Concat(Concat(Concat(Le32(attribute), Le32(0xAAAAAAAA)), Le32(data_length)), data);
}

// One request and its expected answer. The record status is 0 for success and 1 for failure,
// unless the request is turned down before the field is written.
struct MibCase {
    const char* name;
    bool set;
    Bytes record;
    NDIS_STATUS status;
    ULONG needed;
    ULONG record_status;  // 0xAAAAAAAA: left untouched
};

void PrintTo(const MibCase& c, std::ostream* out) {
    *out << c.name;
}

class MibRequests : public ::testing::TestWithParam<MibCase> {};

// Every case goes through OID_MAC_MIB_GET or OID_MAC_MIB_SET sent as the library sends it.
TEST_P(MibRequests, AnswerStatusNeededAndRecordStatus) {
    TestMachine machine;
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    const MibCase& c = GetParam();
    const Answer answer = c.set ? Query(machine, OID_MAC_MIB_SET, c.record)
                                : Query(machine, OID_MAC_MIB_GET, c.record);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.needed, c.needed);
    // On success the bytes done equal the size needed; on failure nothing is reported as done.
    EXPECT_EQ(answer.done, c.status == NDIS_STATUS_SUCCESS ? c.needed : 0u);
    // A record shorter than its 12-byte header must come back unchanged, so the whole buffer is
    // compared instead of the status field.
    if (c.record.size() < 12) {
        EXPECT_EQ(answer.buffer, c.record) << "the record is not touched";
    } else {
        EXPECT_EQ(Le32At(answer.buffer, 4), c.record_status);
    }
    machine.Halt();
    EXPECT_TRUE(machine.Violations().empty());
}

constexpr ULONG kUntouched = 0xAAAAAAAA;

// The needed size is the 12-byte header plus the attribute's data: 13 for a channel, 14 for the
// RTS threshold, 16 for a tally. An unknown or forbidden attribute reports just 12. A set claiming
// more data than the buffer holds, such as 5 bytes where 4 follow, asks for 12 + 5 = 17 and leaves
// the record status untouched, whereas a fault found in the attribute itself sets it to 1.
// SetSsidTooLong asks for 44, the header plus the 32 bytes an SSID may have.
INSTANTIATE_TEST_SUITE_P(
    Cases, MibRequests,
    ::testing::Values(
        MibCase{"GetElevenBytes", false, Bytes(11, 0), NDIS_STATUS_BUFFER_TOO_SHORT, 12,
                kUntouched},
        MibCase{"GetChannelWithoutRoom", false, Mib(MIB_CURRENT_CHANNEL, 0),
                NDIS_STATUS_BUFFER_TOO_SHORT, 13, 1},
        MibCase{"GetChannel", false, Mib(MIB_CURRENT_CHANNEL, 0, {0}), NDIS_STATUS_SUCCESS, 13, 0},
        MibCase{"GetBssType", false, Mib(MIB_DESIRED_BSS_TYPE, 0, {0}), NDIS_STATUS_SUCCESS, 13, 0},
        MibCase{"GetDesiredSsid", false, Mib(MIB_DESIRED_SSID, 0, Bytes(8, 0)), NDIS_STATUS_SUCCESS,
                15, 0},
        MibCase{"GetRts", false, Mib(MIB_RTS_THRESHOLD, 0, {0, 0}), NDIS_STATUS_SUCCESS, 14, 0},
        MibCase{"GetTally", false, Mib(MIB_RX_TALLY13, 0, Bytes(4, 0)), NDIS_STATUS_SUCCESS, 16, 0},
        MibCase{"GetKeyValueIsWriteOnly", false, Mib(MIB_WEP_DEFAULT_KEY_VALUE, 0, Bytes(16, 0)),
                NDIS_STATUS_INVALID_DATA, 12, 1},
        MibCase{"GetUnknown", false, Mib(0x09090909, 0, Bytes(4, 0)), NDIS_STATUS_INVALID_DATA, 12,
                1},
        MibCase{"SetElevenBytes", true, Bytes(11, 0), NDIS_STATUS_BUFFER_TOO_SHORT, 12, kUntouched},
        MibCase{"SetDataBeyondBuffer", true, Mib(MIB_DESIRED_SSID, 5, {'a', 'b', 'c', 'd'}),
                NDIS_STATUS_BUFFER_TOO_SHORT, 17, kUntouched},
        // The needed size used to wrap to 11 for the largest data length.
        MibCase{"SetNeededDoesNotWrap", true, Mib(MIB_DESIRED_SSID, 0xFFFFFFFF, {'a'}),
                NDIS_STATUS_BUFFER_TOO_SHORT, 0xFFFFFFFF, kUntouched},
        MibCase{"SetSsidTooLong", true, Mib(MIB_DESIRED_SSID, 33, Bytes(33, 'a')),
                NDIS_STATUS_BUFFER_TOO_SHORT, 44, 1},
        MibCase{"SetSsid", true, Mib(MIB_DESIRED_SSID, 5, Bytes(5, 'a')), NDIS_STATUS_SUCCESS, 17,
                0},
        MibCase{"SetKeyIndexZero", true, Mib(MIB_WEP_DEFAULT_KEY_INDEX, 1, {0}),
                NDIS_STATUS_INVALID_DATA, 13, 1},
        MibCase{"SetKeyIndexFive", true, Mib(MIB_WEP_DEFAULT_KEY_INDEX, 1, {5}),
                NDIS_STATUS_INVALID_DATA, 13, 1},
        MibCase{"SetLongKeyWhileShort", true, Mib(MIB_WEP_DEFAULT_KEY_VALUE, 13, Bytes(13, 7)),
                NDIS_STATUS_SUCCESS, 17, 0},
        MibCase{"SetKeyOddLength", true, Mib(MIB_WEP_DEFAULT_KEY_VALUE, 7, Bytes(7, 7)),
                NDIS_STATUS_BUFFER_TOO_SHORT, 17, 1},
        MibCase{"SetChannelTwelve", true, Mib(MIB_CURRENT_CHANNEL, 1, {12}),
                NDIS_STATUS_INVALID_DATA, 13, 1},
        MibCase{"SetChannelEleven", true, Mib(MIB_CURRENT_CHANNEL, 1, {11}), NDIS_STATUS_SUCCESS,
                13, 0},
        MibCase{"SetPowerModeFour", true, Mib(MIB_POWER_MANAGEMENT_MODE, 1, {4}),
                NDIS_STATUS_INVALID_DATA, 13, 1},
        MibCase{"SetRtsNoData", true, Mib(MIB_RTS_THRESHOLD, 1, {1}), NDIS_STATUS_BUFFER_TOO_SHORT,
                14, 1},
        MibCase{"SetReadOnly", true, Mib(MIB_PHY_TYPE, 1, {1}), NDIS_STATUS_INVALID_DATA, 12, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Starts from a running machine, so each test can compare the adapter's and the card's state
// before and after a request.
class MibEffects : public StartedMachineTest {};

// The index in the request counts from 1, so 3 selects key_slots[2] and the card record
// RID_DEFAULT_KEY0 + 2. The selection has to outlast its own request, because the key value
// arrives in a separate one that names no slot.
TEST_F(MibEffects, KeySlotSelectorChoosesTheSlotTheNextKeyValueFills) {
    ASSERT_EQ(Set(machine, OID_MAC_MIB_SET, Mib(MIB_WEP_DEFAULT_KEY_INDEX, 1, {3})).status,
              NDIS_STATUS_SUCCESS);
    ASSERT_EQ(Set(machine, OID_MAC_MIB, Mib(MIB_WEP_DEFAULT_KEY_VALUE, 5, Bytes(5, 0x42))).status,
              NDIS_STATUS_SUCCESS);
    EXPECT_TRUE(machine.Adapter().keys.key_slots[2].present);
    // Five key bytes fill two and a half little-endian words, so the last word holds 0x42 in its
    // low byte and zero above.
    EXPECT_EQ(machine.card.Inspect().Record(RID_DEFAULT_KEY0 + 2),
              (std::vector<USHORT>{0x4242, 0x4242, 0x0042}));
    // The answer's data begins behind the 12-byte header, and reading the index back shows that
    // storing a key did not reset it.
    EXPECT_EQ(Query(machine, OID_MAC_MIB_GET, Mib(MIB_WEP_DEFAULT_KEY_INDEX, 0, {0})).data[12], 3);
}

// The card record only tells off from on: mode 3 is written as 1 and mode 1 as 0, while PSMode
// keeps the mode that was asked for.
TEST_F(MibEffects, PowerManagementWritesOnlyAboveOne) {
    ASSERT_EQ(Set(machine, OID_MAC_MIB_SET, Mib(MIB_POWER_MANAGEMENT_MODE, 1, {3})).status,
              NDIS_STATUS_SUCCESS);
    EXPECT_EQ(machine.card.Inspect().Record(RID_POWER_SAVE_ALT), (std::vector<USHORT>{1}));
    ASSERT_EQ(Set(machine, OID_MAC_MIB_SET, Mib(MIB_POWER_MANAGEMENT_MODE, 1, {1})).status,
              NDIS_STATUS_SUCCESS);
    EXPECT_EQ(machine.card.Inspect().Record(RID_POWER_SAVE_ALT), (std::vector<USHORT>{0}));
    EXPECT_EQ(machine.Adapter().station.PSMode, 1);
}

TEST_F(MibEffects, ChannelIsStoredForTheNextRestartWithoutACardWrite) {
    // Taken before the request, since the point is that the card's channel record does not move
    // while DSChannel does.
    const auto before = machine.card.Inspect().Record(RID_OWN_CHANNEL);
    ASSERT_EQ(Set(machine, OID_MAC_MIB_SET, Mib(MIB_CURRENT_CHANNEL, 1, {3})).status,
              NDIS_STATUS_SUCCESS);
    EXPECT_EQ(machine.Adapter().station.DSChannel, 3u);
    EXPECT_EQ(machine.card.Inspect().Record(RID_OWN_CHANNEL), before);
}

// A refused record write keeps the value stored before it, and the record says it failed.
TEST_F(MibEffects, RefusedWritesKeepTheStoredValues) {
    // The faults are set after the start, so they hit only the writes caused by the requests
    // below.
    machine.card.Faults().refused_record_writes = {RID_WEP_FLAGS, RID_POWER_SAVE_ALT,
                                                   RID_RTS_THRESHOLD};
    const AdapterContext& adapter = machine.Adapter();
    // The adapter reference shows live state, so the old values are copied before any request is
    // sent.
    const UCHAR wep_req = adapter.station.WepReq;
    const USHORT ps_mode = adapter.station.PSMode;
    const ULONG rts = adapter.station.RTSThresh;
    const Answer privacy = Set(machine, OID_MAC_MIB_SET, Mib(MIB_PRIVACY_INVOKED, 1, {6}));
    EXPECT_EQ(privacy.status, NDIS_STATUS_FAILURE);
    // The failure shows up twice, in the request's status and in the record's own status field.
    EXPECT_EQ(Le32At(privacy.buffer, 4), 1u);
    EXPECT_EQ(adapter.station.WepReq, wep_req);
    EXPECT_EQ(Set(machine, OID_MAC_MIB_SET, Mib(MIB_POWER_MANAGEMENT_MODE, 1, {3})).status,
              NDIS_STATUS_FAILURE);
    EXPECT_EQ(adapter.station.PSMode, ps_mode);
    EXPECT_EQ(Set(machine, OID_MAC_MIB_SET, Mib(MIB_RTS_THRESHOLD, 2, {0, 1})).status,
              NDIS_STATUS_FAILURE);
    EXPECT_EQ(adapter.station.RTSThresh, rts);
}

TEST(MibWithoutWep, WepAttributesAreNotSupportedBeforeTheirSizeCheck) {
    hvw::card::CardProfile profile;
    // The profile has to be changed before the machine is built from it.
    profile.privacy_implemented = false;
    TestMachine machine(profile);
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    // No room is offered for data, which for a supported attribute such as the channel gives
    // NDIS_STATUS_BUFFER_TOO_SHORT. Getting NDIS_STATUS_NOT_SUPPORTED instead proves that the WEP
    // check comes first.
    const Answer get = Query(machine, OID_MAC_MIB_GET, Mib(MIB_PRIVACY_INVOKED, 0));
    EXPECT_EQ(get.status, NDIS_STATUS_NOT_SUPPORTED);
    EXPECT_EQ(Le32At(get.buffer, 4), 1u);
    const Answer set = Set(machine, OID_MAC_MIB_SET, Mib(MIB_WEP_DEFAULT_KEY_ID, 0));
    EXPECT_EQ(set.status, NDIS_STATUS_NOT_SUPPORTED);
    machine.Halt();
    EXPECT_TRUE(machine.Violations().empty());
}

}  // namespace
}  // namespace hvxwnds::testing
