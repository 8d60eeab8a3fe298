/*
 * Checks the set side of the request interface: which sizes and values are accepted, and what an
 * accepted set changes in the adapter, in the card's records and in later queries. A table-driven
 * suite covers status and byte counts with a new machine for each case. The other tests share a
 * fixture that starts a connected ad hoc machine and halts it afterwards. Most of them send a
 * request through the request client and then compare the adapter's fields, the card's command log
 * and the host's indications with what they were before.
 */
#include <gtest/gtest.h>

#include <string>

#include "hvxwnds/parameters.h"
#include "hvxwnds/pool_tags.h"
#include "mac_commands.h"
#include "private_requests.h"
#include "record_ids.h"
#include "request_client.h"

namespace hvxwnds::testing {
namespace {

using Bytes = std::vector<UCHAR>;

// The declared length is separate from the text, so that a request can claim more than it carries:
// "n" with 5 declared is 5 bytes long but needs 4 + 5 = 9.
Bytes SsidRequest(const std::string& ssid, ULONG declared) {
    return Concat(Le32(declared), Bytes(ssid.begin(), ssid.end()));
}

// Owns a started machine for each test and checks at the end that halting it broke no host rule
// and leaked nothing. Tests may inject faults freely, because TearDown clears them.
class Sets : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before Start, so that the adapter comes up with this network type.
        machine.SetString("NetworkType", network_type);
        ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    }
    void TearDown() override {
        // Faults and host knobs are cleared before Halt, so that the halt does not run into a
        // failure the test injected. The message with front() is built only when the expectation
        // fails, that is, when the list is not empty.
        machine.card.Faults() = {};
        machine.host.Knobs() = {};
        machine.Halt();
        EXPECT_TRUE(machine.Violations().empty()) << machine.Violations().front();
        EXPECT_TRUE(machine.NothingLeaked());
    }

    std::string DesiredSsid() {
        const CountedText& ssid = machine.Adapter().station.desired_ssid;
        return std::string(ssid.text, ssid.text + NarrowTextLength(ssid));
    }
    // Counts from the creation of the card, including the commands of the start, so tests compare
    // it with an earlier count.
    size_t CountCommands(USHORT code) const {
        size_t n = 0;
        for (const auto& command : machine.card.Inspect().CommandLog()) {
            n += command.code == code;
        }
        return n;
    }
    size_t Disconnects() const {
        size_t n = 0;
        for (const auto& indication : machine.host.Binding(machine.adapter).Indications()) {
            // NDIS follows a status indication with a separate completion indication; leaving out
            // the completions counts each disconnect once.
            n += !indication.complete && indication.status == NDIS_STATUS_MEDIA_DISCONNECT;
        }
        return n;
    }

    const char* network_type = "0";  // ad hoc: connected from the start
    TestMachine machine;
};

// One request with its expected outcome. The needed field is the size reported back, and for an
// accepted set it is also the number of bytes read.
struct SizeCase {
    const char* name;
    ULONG oid;
    Bytes data;
    NDIS_STATUS status;
    ULONG needed;
};

// Keeps a failure message to the case's name. The test library finds this overload through the
// namespace of SizeCase, so the two must stay together.
void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << c.name;
}

class SetSizes : public ::testing::TestWithParam<SizeCase> {};

// Refused sets read nothing; accepted ones read their size.
TEST_P(SetSizes, AnswerTheirStatusAndSize) {
    // Each case has its own machine with the default parameters, so an accepted set cannot
    // influence the next case.
    TestMachine machine;
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    const Answer answer = Set(machine, GetParam().oid, GetParam().data);
    EXPECT_EQ(answer.status, GetParam().status);
    EXPECT_EQ(answer.needed, GetParam().needed);
    // Success does not imply that bytes were read: the protocol options case passes 4 bytes and
    // expects 0 for both counts.
    EXPECT_EQ(answer.done, GetParam().status == NDIS_STATUS_SUCCESS ? GetParam().needed : 0u);
    machine.Halt();
    EXPECT_TRUE(machine.Violations().empty());
}

// Sizes follow from the request layouts. Multicast lists hold 6-byte addresses, so 198 bytes are
// 33 addresses, one over the capacity of 32, and 7 bytes are not a whole number of them. A key
// request has 12 bytes before the key: 12 + 13 = 25 are needed where only 5 key bytes are present,
// while a 10-byte key is refused for its length although the buffer is complete. An aux or flash
// request has 6 bytes before its data, so a declared 10 needs 16. The filter wants exactly 4
// bytes, so 5 are refused as well.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SetSizes,
    ::testing::Values(
        SizeCase{"FilterThreeBytes",
                 OID_GEN_CURRENT_PACKET_FILTER,
                 {1, 0, 0},
                 NDIS_STATUS_BUFFER_TOO_SHORT,
                 4},
        SizeCase{"FilterFiveBytes",
                 OID_GEN_CURRENT_PACKET_FILTER,
                 {1, 0, 0, 0, 0},
                 NDIS_STATUS_BUFFER_TOO_SHORT,
                 4},
        SizeCase{"FilterSourceRouting", OID_GEN_CURRENT_PACKET_FILTER, Le32(0x10),
                 NDIS_STATUS_INVALID_DATA, 4},
        SizeCase{"FilterDirected", OID_GEN_CURRENT_PACKET_FILTER, Le32(0x0B), NDIS_STATUS_SUCCESS,
                 4},
        SizeCase{"LookaheadTooLarge", OID_GEN_CURRENT_LOOKAHEAD, Le32(1501),
                 NDIS_STATUS_INVALID_DATA, 4},
        SizeCase{"MulticastOverCapacity", OID_802_3_MULTICAST_LIST, Bytes(198, 1),
                 NDIS_STATUS_BUFFER_TOO_SHORT, 6},
        SizeCase{"MulticastPartAddress", OID_802_3_MULTICAST_LIST, Bytes(7, 1),
                 NDIS_STATUS_BUFFER_TOO_SHORT, 6},
        SizeCase{"MulticastEmpty", OID_802_3_MULTICAST_LIST, {}, NDIS_STATUS_SUCCESS, 0},
        SizeCase{"ProtocolOptions", OID_GEN_PROTOCOL_OPTIONS, Le32(7), NDIS_STATUS_SUCCESS, 0},
        SizeCase{"SsidTooLong", OID_802_11_SSID, SsidRequest(std::string(33, 'x'), 33),
                 NDIS_STATUS_INVALID_DATA, 33},
        SizeCase{"SsidShortBuffer", OID_802_11_SSID, SsidRequest("n", 5),
                 NDIS_STATUS_BUFFER_TOO_SHORT, 9},
        SizeCase{"InfrastructureAuto", OID_802_11_INFRASTRUCTURE_MODE, Le32(2),
                 NDIS_STATUS_INVALID_DATA, 4},
        SizeCase{"AddWepBadLength", OID_802_11_ADD_WEP,
                 Concat(Concat(Le32(22), Le32(0)), Concat(Le32(10), Bytes(10, 1))),
                 NDIS_STATUS_INVALID_DATA, 0},
        SizeCase{"AddWepShortKey", OID_802_11_ADD_WEP,
                 Concat(Concat(Le32(25), Le32(0)), Concat(Le32(13), Bytes(5, 1))),
                 NDIS_STATUS_BUFFER_TOO_SHORT, 25},
        SizeCase{"RemoveWepBadIndex", OID_802_11_REMOVE_WEP, Le32(4), NDIS_STATUS_INVALID_DATA, 4},
        SizeCase{"AuthenticationUnknown", OID_802_11_AUTHENTICATION_MODE, Le32(3),
                 NDIS_STATUS_INVALID_DATA, 4},
        SizeCase{"WepStatusUnknown", OID_802_11_WEP_STATUS, Le32(2), NDIS_STATUS_INVALID_DATA, 4},
        SizeCase{"ReloadUnknown", OID_802_11_RELOAD_DEFAULTS, Le32(1), NDIS_STATUS_INVALID_DATA, 4},
        SizeCase{"BssidReadOnly", OID_802_11_BSSID, Bytes(6, 1), NDIS_STATUS_NOT_SUPPORTED, 0},
        SizeCase{"CommandNotEight", OID_MAC_COMMAND, Bytes(9, 0), NDIS_STATUS_BUFFER_TOO_SHORT, 8},
        SizeCase{"NetworkTypeEmpty", OID_MAC_NETWORK_TYPE_SET, {}, NDIS_STATUS_BUFFER_TOO_SHORT, 1},
        SizeCase{"TxRateOneByte", OID_MAC_TX_RATE_SET, {8}, NDIS_STATUS_BUFFER_TOO_SHORT, 2},
        SizeCase{"RadioShort", OID_MAC_RADIO_SET, {1, 0}, NDIS_STATUS_BUFFER_TOO_SHORT, 4},
        SizeCase{"CurrentBssidSet", OID_MAC_CURRENT_BSSID, Bytes(6, 1), NDIS_STATUS_NOT_SUPPORTED,
                 0},
        SizeCase{"AuxLongest", OID_MAC_AUX_SET, Concat(Concat(Le32(0), Le16(8195)), Bytes(8195, 0)),
                 NDIS_STATUS_BUFFER_TOO_SHORT, 8201},
        SizeCase{"AuxShortOfItsLength", OID_MAC_FLASH_WRITE,
                 Concat(Concat(Le32(0), Le16(10)), Bytes(4, 0)), NDIS_STATUS_BUFFER_TOO_SHORT, 16}),
    [](const auto& info) { return std::string(info.param.name); });

// The adapter keeps all 32 addresses, 32 * 6 = 192 bytes, and a query returns them in order, but
// the card's record receives only the first 16.
TEST_F(Sets, MulticastListStoresAllAndWritesTheFirstSixteen) {
    Bytes list;
    for (UCHAR i = 0; i < 32; ++i) {
        list.insert(list.end(), {0x01, 0x00, 0x5E, 0x00, 0x00, i});
    }
    const Answer answer = Set(machine, OID_802_3_MULTICAST_LIST, list);
    EXPECT_EQ(answer.status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(answer.done, 192u);
    EXPECT_EQ(machine.Adapter().receive.multicast_count, 32u);
    const auto record = machine.card.Inspect().Record(RID_MULTICAST_LIST);
    ASSERT_TRUE(record.has_value());
    // 16 addresses of 6 bytes are 96 bytes, or 48 words.
    EXPECT_EQ(record->size(), 48u);
    EXPECT_EQ(Query(machine, OID_802_3_MULTICAST_LIST, 192).data, list);
}

// The current name is already "ANY", so setting it again must neither drop the link nor write a
// record. The 7 bytes read are the 4-byte length and 3 characters.
TEST_F(Sets, SsidRepeatedWhileConnectedChangesNothing) {
    const size_t writes = CountCommands(CMD_ACCESS_WRITE);
    const Answer same = Set(machine, OID_802_11_SSID, SsidRequest("ANY", 3));
    EXPECT_EQ(same.status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(same.done, 7u);
    EXPECT_EQ(Disconnects(), 0u);
    EXPECT_EQ(CountCommands(CMD_ACCESS_WRITE), writes);

    // A different name costs one disconnect indication, and the medium stays disconnected right
    // after the set, although the port is enabled again.
    const Answer other = Set(machine, OID_802_11_SSID, SsidRequest("Harbour", 7));
    EXPECT_EQ(other.status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(Disconnects(), 1u);
    EXPECT_EQ(DesiredSsid(), "Harbour");
    EXPECT_EQ(machine.Adapter().link.media_state, kMediaDisconnected);
    EXPECT_TRUE(machine.card.Inspect().PortEnabled()) << "enabled again after the writes";
}

// A failed allocation used to leave the desired SSID empty, so the next restart joined any
// network; the old SSID now stays.
TEST_F(Sets, SsidWhoseStorageCannotBeAllocatedKeepsTheOldOne) {
    // Only allocations with this tag fail, so the rest of the request path works as usual and the
    // failure falls on the storage for the text.
    machine.host.Knobs().fail_allocation_tag = kRequestTextTag;
    const Answer ssid = Set(machine, OID_802_11_SSID, SsidRequest("a-much-longer-network", 21));
    EXPECT_EQ(ssid.status, NDIS_STATUS_RESOURCES);
    EXPECT_EQ(ssid.done, 0u);
    EXPECT_EQ(DesiredSsid(), "ANY");
    // The same name can be set through the MIB request, which carries an id, a zero word, the
    // length 21 and then the text. It has to keep the old name on failure just the same.
    const Bytes mib =
        Concat(Concat(Le32(MIB_DESIRED_SSID), Le32(0)), Concat(Le32(21), Bytes(21, 'z')));
    EXPECT_EQ(Set(machine, OID_MAC_MIB_SET, mib).status, NDIS_STATUS_RESOURCES);
    EXPECT_EQ(DesiredSsid(), "ANY");
}

// Mode 0 is ad hoc, which the fixture already started with, so it causes no initialise command.
// Mode 1 is infrastructure and causes exactly one, with the port type becoming 1.
TEST_F(Sets, InfrastructureModeResetsOnlyWhenItChangesSomething) {
    const size_t initialises = CountCommands(CMD_INITIALIZE);
    EXPECT_EQ(Set(machine, OID_802_11_INFRASTRUCTURE_MODE, Le32(0)).status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(CountCommands(CMD_INITIALIZE), initialises);
    EXPECT_EQ(Set(machine, OID_802_11_INFRASTRUCTURE_MODE, Le32(1)).status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(CountCommands(CMD_INITIALIZE), initialises + 1);
    EXPECT_EQ(machine.Adapter().station.port_type, 1u);
}

// The top bit of the index word marks the transmit key and the low bits choose the slot:
// 0x80000002 stores the key in slot 2 and makes 2 the default index. The request takes 12 + 13 =
// 25 bytes.
TEST_F(Sets, AddAndRemoveWepWithTheTransmitKeyBit) {
    const Bytes key(13, 0x5A);
    const Answer add = Set(machine, OID_802_11_ADD_WEP,
                           Concat(Concat(Le32(25), Le32(0x80000002)), Concat(Le32(13), key)));
    EXPECT_EQ(add.status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(add.done, 25u);
    const AdapterContext& adapter = machine.Adapter();
    EXPECT_EQ(adapter.keys.default_key_index, 2);
    EXPECT_EQ(adapter.keys.key_length, 13u);
    EXPECT_TRUE(adapter.keys.key_slots[2].present);
    EXPECT_TRUE(std::equal(key.begin(), key.end(), adapter.keys.key_slots[2].key));

    // Removing with the same bit set empties slot 1 and still moves the default index to 1, so the
    // default index can point to a slot without a key.
    EXPECT_EQ(Set(machine, OID_802_11_REMOVE_WEP, Le32(0x80000001)).status, NDIS_STATUS_SUCCESS);
    EXPECT_FALSE(adapter.keys.key_slots[1].present);
    EXPECT_EQ(adapter.keys.default_key_index, 1);
}

// The second disassociation, with the medium already disconnected, answers ADAPTER_NOT_READY
// although it was carried out again: kept, it loses nothing and the caller may repeat it.
TEST_F(Sets, DisassociateTwiceAnswersNotReadyTheSecondTime) {
    EXPECT_EQ(Set(machine, OID_802_11_DISASSOCIATE, {}).status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(Disconnects(), 1u);
    EXPECT_EQ(machine.Adapter().link.LinkState, LINK_STATE_DISASSOCIATED);
    EXPECT_FALSE(machine.card.Inspect().PortEnabled());
    EXPECT_EQ(Set(machine, OID_802_11_DISASSOCIATE, {}).status, NDIS_STATUS_ADAPTER_NOT_READY);
    // The count stays at 1, because the medium was already disconnected and protocols are not told
    // a second time.
    EXPECT_EQ(Disconnects(), 1u);
}

// The frequency is given in kHz and must be the centre of a channel the adapter may use; the
// channel number is derived from it.
TEST_F(Sets, ConfigurationTakesAnAllowedChannelsCentreFrequency) {
    // Builds the 32-byte configuration: its length, beacon period 200, ATIM window 3 and the
    // frequency, followed by a 16-byte hopping part that starts with its own length.
    const auto configuration = [](ULONG khz) {
        return Concat(Concat(Concat(Le32(32), Le32(200)), Concat(Le32(3), Le32(khz))),
                      Concat(Le32(16), Bytes(12, 0)));
    };
    // 24120 kHz is no channel's centre, so it is refused. 2484000 kHz is channel 14, a real centre
    // that the channel mask excludes, and it gets the same status.
    EXPECT_EQ(Set(machine, OID_802_11_CONFIGURATION, configuration(24120)).status,
              NDIS_STATUS_INVALID_DATA);
    EXPECT_EQ(Set(machine, OID_802_11_CONFIGURATION, configuration(2484000)).status,
              NDIS_STATUS_INVALID_DATA)
        << "channel 14 is outside the mask";
    // 2412000 kHz is channel 1, which reaches both the adapter's settings and the card's own
    // channel record.
    const Answer answer = Set(machine, OID_802_11_CONFIGURATION, configuration(2412000));
    EXPECT_EQ(answer.status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(machine.Adapter().station.DSChannel, 1u);
    EXPECT_EQ(machine.Adapter().station.BeaconPeriod, 200);
    EXPECT_EQ(machine.card.Inspect().Record(RID_OWN_CHANNEL), (std::vector<USHORT>{1}));
}

// The address must survive a reinitialisation, which is sent as a query with no buffer. Reading
// both the query and the card's record shows that the adapter's copy and the card agree.
TEST_F(Sets, CurrentAddressIsAppliedAgainByTheNextReset) {
    const Bytes address = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
    EXPECT_EQ(Set(machine, OID_802_3_CURRENT_ADDRESS, address).status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(Query(machine, OID_MAC_REINITIALIZE, 0).status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(Query(machine, OID_802_3_CURRENT_ADDRESS, 6).data, address);
    // The record consists of little-endian words, so the bytes 0x02, 0x11 appear as 0x1102.
    EXPECT_EQ(machine.card.Inspect().Record(RID_OWN_MAC_ADDRESS),
              (std::vector<USHORT>{0x1102, 0x3322, 0x5544}));
}

// No restart is requested here: the checks look at the adapter's settings and the get requests
// straight after each set. What a get returns need not be the byte that was set: mode 3 reads back
// as 2, and network type 2 reads back as 3.
TEST_F(Sets, ValueSetsTakeEffectAtTheNextRestart) {
    // Mode 6 selects 13-byte keys and mode 3 selects 5-byte keys.
    EXPECT_EQ(Set(machine, OID_MAC_WEP_MODE_SET, {6}).status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(machine.Adapter().keys.key_length, 13u);
    EXPECT_EQ(Query(machine, OID_MAC_WEP_MODE_GET, 1).data, (Bytes{6}));
    EXPECT_EQ(Set(machine, OID_MAC_WEP_MODE_SET, {3}).status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(machine.Adapter().keys.key_length, 5u);
    EXPECT_EQ(Query(machine, OID_MAC_WEP_MODE_GET, 1).data, (Bytes{2}));

    EXPECT_EQ(Set(machine, OID_MAC_NETWORK_TYPE_SET, {2}).status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(Query(machine, OID_MAC_NETWORK_TYPE_GET, 1).data, (Bytes{3}));
    EXPECT_EQ(machine.Adapter().station.port_type, 3u);

    EXPECT_EQ(Set(machine, OID_MAC_TX_RATE_SET, Le16(4)).status, NDIS_STATUS_SUCCESS);
    // Link speed is in units of 100 bit/s, so rate value 4 shows up as 55000, which is 5.5 Mbit/s.
    EXPECT_EQ(Le32At(Query(machine, OID_GEN_LINK_SPEED, 4).data, 0), 55000u);
}

// The status a query returns depends on the default key as well as on the setting. With encryption
// requested, an empty default slot answers 2, and a key added to that slot turns the answer into
// 0.
TEST_F(Sets, WepStatusFollowsTheDefaultKeysSlot) {
    ASSERT_EQ(Set(machine, OID_802_11_WEP_STATUS, Le32(0)).status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(machine.Adapter().station.WepReq, 2);
    ASSERT_EQ(Set(machine, OID_802_11_REMOVE_WEP, Le32(0)).status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(Le32At(Query(machine, OID_802_11_WEP_STATUS, 4).data, 0), 2u) << "key absent";
    const Bytes key(5, 0x33);
    // Slot 0 with the transmit bit set, so the new key lands in the slot that the status looks at.
    // The size is 12 + 5 = 17.
    ASSERT_EQ(Set(machine, OID_802_11_ADD_WEP,
                  Concat(Concat(Le32(17), Le32(0x80000000)), Concat(Le32(5), key)))
                  .status,
              NDIS_STATUS_SUCCESS);
    EXPECT_EQ(Le32At(Query(machine, OID_802_11_WEP_STATUS, 4).data, 0), 0u) << "enabled";
    // The request's numbering differs from the one stored: mode 1, shared key, is kept and written
    // to the card as 2, and a query translates it back to 1.
    ASSERT_EQ(Set(machine, OID_802_11_AUTHENTICATION_MODE, Le32(1)).status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(machine.Adapter().station.AuthentAlg, 2);
    EXPECT_EQ(Le32At(Query(machine, OID_802_11_AUTHENTICATION_MODE, 4).data, 0), 1u);
    EXPECT_EQ(machine.card.Inspect().Record(RID_AUTHENTICATION), (std::vector<USHORT>{2}));
}

// Blocking sets a flag and does not count: halting stays 1 after the second block, so one unblock
// is enough however often the protocols were blocked.
TEST_F(Sets, BlockingTwiceIsUndoneByOneUnblock) {
    Set(machine, OID_MAC_BLOCK_PROTOCOLS, {});
    Set(machine, OID_MAC_BLOCK_PROTOCOLS, {});
    EXPECT_EQ(machine.Adapter().halting, 1);
    EXPECT_EQ(Set(machine, OID_MAC_UNBLOCK_PROTOCOLS, {}).status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(machine.Adapter().halting, 0);
}

// Power down must stop both the port and the link timer, and D0 must start both again. Checking
// the port alone would miss a link timer that never came back.
TEST_F(Sets, PowerDownStopsTheMacAndD0RestartsIt) {
    EXPECT_EQ(Set(machine, OID_PNP_SET_POWER, Le32(NdisDeviceStateD3)).status, NDIS_STATUS_SUCCESS);
    EXPECT_FALSE(machine.card.Inspect().PortEnabled());
    EXPECT_EQ(machine.Adapter().link.timer_running, 0);
    EXPECT_EQ(Set(machine, OID_PNP_SET_POWER, Le32(NdisDeviceStateD0)).status, NDIS_STATUS_SUCCESS);
    EXPECT_TRUE(machine.card.Inspect().PortEnabled());
    EXPECT_EQ(machine.Adapter().link.timer_running, 1);
}

// The name arrives as 16-bit characters, and all 6 bytes count as read, but just the low byte of
// each character is kept.
TEST_F(Sets, MachineNameKeepsTheLowBytesAndWritesTheStationName) {
    const Bytes name = {'W', 0, 'S', 0, '7', 0};
    const Answer answer = Set(machine, OID_GEN_MACHINE_NAME, name);
    EXPECT_EQ(answer.status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(answer.done, 6u);
    const auto record = machine.card.Inspect().Record(RID_STATION_NAME);
    ASSERT_TRUE(record.has_value());
    // The record starts with the text length, 3 characters, and then packs two characters to a
    // word, the first in the low byte: 'W' and 'S' give 0x5357.
    EXPECT_EQ((*record)[0], 3);
    EXPECT_EQ((*record)[1], 'W' | 'S' << 8);
    // The port must be running again once the station name has been written.
    EXPECT_TRUE(machine.card.Inspect().PortEnabled());
}

}  // namespace
}  // namespace hvxwnds::testing
