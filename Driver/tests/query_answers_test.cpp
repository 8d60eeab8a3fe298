/*
 * Checks what the driver answers to information queries, sent through Query to a started machine
 * with a simulated card. Answers that are constant after a start are table rows, run through one
 * test that tries a roomy buffer and one a byte too short. The Queries tests take the rest:
 * answers that depend on their input, change driver state, ask the card first or are refused in
 * the current state. Several of them write adapter fields directly through machine.Run to set up
 * the value that the next query must report.
 */
#include <gtest/gtest.h>

#include <string>

#include "card/card_firmware.h"
#include "mac_commands.h"
#include "private_requests.h"
#include "request_client.h"

namespace hvxwnds::testing {
namespace {

using Bytes = std::vector<UCHAR>;

// One row of the table. The size of the expected bytes is also the size the driver must report, so
// a row needs at least one byte: the test asks again with size - 1, which would wrap for an empty
// answer.
struct FixedAnswer {
    const char* name;
    ULONG oid;
    Bytes expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const FixedAnswer& answer, std::ostream* out) {
    *out << answer.name;
}

// Holds no machine, since the test body makes and starts its own for each row.
class FixedAnswers : public ::testing::TestWithParam<FixedAnswer> {};

// Each answer is exactly its size, nothing after it is touched, and one byte less is refused
// whole with the size needed.
TEST_P(FixedAnswers, AnswerTheirSizeAndRefuseAShorterBuffer) {
    TestMachine machine;
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    const Bytes& expected = GetParam().expected;
    const ULONG size = static_cast<ULONG>(expected.size());
    // Eight spare bytes follow the answer and must keep the 0xCD they were filled with. For a
    // 4-byte answer the buffer is 12 bytes long, and bytes 4 to 11 are compared.
    const Answer answer = Query(machine, GetParam().oid, size + 8);
    EXPECT_EQ(answer.status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(answer.done, size);
    EXPECT_EQ(answer.needed, size);
    EXPECT_EQ(answer.data, expected);
    EXPECT_EQ(Bytes(answer.buffer.begin() + size, answer.buffer.end()), Bytes(8, 0xCD));

    // For the one-byte answers this is an empty buffer, which must be refused in the same way.
    // Nothing may be written, so even a partial answer fails the buffer check.
    const Answer short_answer = Query(machine, GetParam().oid, size - 1);
    EXPECT_EQ(short_answer.status, NDIS_STATUS_BUFFER_TOO_SHORT);
    EXPECT_EQ(short_answer.done, 0u);
    EXPECT_EQ(short_answer.needed, size);
    EXPECT_EQ(short_answer.buffer, Bytes(size - 1, 0xCD));
    machine.Halt();
    EXPECT_TRUE(machine.Violations().empty());
}

// Adds no terminator; rows whose answer ends in a zero byte append it with Concat.
Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

const hvw::card::CardProfile kProfile{};
// Initialised from kProfile, so it has to stay below it: globals of one source file are set up in
// the order they are written.
const Bytes kMac(kProfile.mac_address.begin(), kProfile.mac_address.end());

// Some values follow from their units. The link speed counts 100 bit/s, so 110000 is 11 Mbit/s;
// the rates count 500 kbit/s, so 2, 4, 11 and 22 are 1, 2, 5.5 and 11 Mbit/s. The total size of
// 1514 is 1500 bytes plus the 14-byte Ethernet header. The SSID answer is a 4-byte length and a
// 32-byte field, here 3 characters and 29 zeros. The configuration starts with its own length:
// five 4-byte values and 12 zero bytes make 32.
INSTANTIATE_TEST_SUITE_P(
    Standard, FixedAnswers,
    ::testing::Values(
        FixedAnswer{"HardwareStatus", OID_GEN_HARDWARE_STATUS, Le32(0)},
        FixedAnswer{"MediaInUse", OID_GEN_MEDIA_IN_USE, Le32(0)},
        FixedAnswer{"MaximumLookahead", OID_GEN_MAXIMUM_LOOKAHEAD, Le32(1500)},
        FixedAnswer{"LinkSpeedAllRates", OID_GEN_LINK_SPEED, Le32(110000)},
        FixedAnswer{"TransmitBufferSpace", OID_GEN_TRANSMIT_BUFFER_SPACE, Le32(8192)},
        FixedAnswer{"MaximumTotalSize", OID_GEN_MAXIMUM_TOTAL_SIZE, Le32(1514)},
        FixedAnswer{"VendorId", OID_GEN_VENDOR_ID, {kMac[0], kMac[1], kMac[2], 0}},
        FixedAnswer{"VendorDescription", OID_GEN_VENDOR_DESCRIPTION,
                    Concat(Text("Halvex HVW2410A WLAN PCI adapter PC Card"), {0})},
        FixedAnswer{"CurrentLookahead", OID_GEN_CURRENT_LOOKAHEAD, Le32(1500)},
        FixedAnswer{"DriverVersion", OID_GEN_DRIVER_VERSION, {0x01, 0x05}},
        FixedAnswer{"MacOptions", OID_GEN_MAC_OPTIONS, Le32(0x0F)},
        FixedAnswer{"MediaDisconnected", OID_GEN_MEDIA_CONNECT_STATUS, Le32(1)},
        FixedAnswer{"MaximumSendPackets", OID_GEN_MAXIMUM_SEND_PACKETS, Le32(3)},
        FixedAnswer{"VendorDriverVersion", OID_GEN_VENDOR_DRIVER_VERSION, Le32(0x00012000)},
        FixedAnswer{"MediaCapabilities", OID_GEN_MEDIA_CAPABILITIES, Le32(3)},
        FixedAnswer{"PermanentAddress", OID_802_3_PERMANENT_ADDRESS, kMac},
        FixedAnswer{"CurrentAddress", OID_802_3_CURRENT_ADDRESS, kMac},
        FixedAnswer{"MaximumListSize", OID_802_3_MAXIMUM_LIST_SIZE, Le32(32)},
        FixedAnswer{"PnpCapabilities", OID_PNP_CAPABILITIES, Bytes(16, 0)},
        FixedAnswer{"Ssid", OID_802_11_SSID, Concat(Concat(Le32(3), Text("ANY")), Bytes(29, 0))},
        FixedAnswer{"InfrastructureMode", OID_802_11_INFRASTRUCTURE_MODE, Le32(1)},
        FixedAnswer{"NetworkTypeInUse", OID_802_11_NETWORK_TYPE_IN_USE, Le32(1)},
        FixedAnswer{"SupportedRates", OID_802_11_SUPPORTED_RATES, {2, 4, 11, 22, 0, 0, 0, 0}},
        FixedAnswer{"Configuration", OID_802_11_CONFIGURATION,
                    Concat(Concat(Concat(Le32(32), Le32(100)), Concat(Le32(0), Le32(2462000))),
                           Concat(Le32(16), Bytes(12, 0)))},
        FixedAnswer{"WepStatusDisabled", OID_802_11_WEP_STATUS, Le32(1)},
        FixedAnswer{"AuthenticationOpenWithoutWep", OID_802_11_AUTHENTICATION_MODE, Le32(0)}),
    [](const auto& info) { return std::string(info.param.name); });

// The firmware identity ends in a zero byte while the serial number does not. The channel mask
// 0x07FF has its low eleven bits set and travels low byte first.
INSTANTIATE_TEST_SUITE_P(
    Private, FixedAnswers,
    ::testing::Values(FixedAnswer{"InterfaceVersion", OID_MAC_INTERFACE_VERSION, {1, 0, 1, 0}},
                      FixedAnswer{"NetworkType", OID_MAC_NETWORK_TYPE_GET, {1}},
                      FixedAnswer{"LinkState", OID_MAC_LINK_STATE, Le16(LINK_STATE_SEARCHING)},
                      FixedAnswer{"FirmwareIdentity", OID_MAC_FIRMWARE_IDENTITY,
                                  Concat(Text("HVW2410A-STA"), {0})},
                      FixedAnswer{"Encapsulation", OID_MAC_ENCAPSULATION_GET, {1}},
                      FixedAnswer{"WepModeOff", OID_MAC_WEP_MODE_GET, {0}},
                      FixedAnswer{"ChannelMask", OID_MAC_CHANNEL_MASK_GET, Le16(0x07FF)},
                      FixedAnswer{"Radio", OID_MAC_RADIO_GET, Le32(1)},
                      FixedAnswer{"SerialNumber", OID_MAC_SERIAL_NUMBER_GET, Text("HVW000000001")},
                      FixedAnswer{"EncryptionSeenWithoutWep", OID_MAC_ENCRYPTION_SEEN_GET,
                                  Le32(1)}),
    [](const auto& info) { return std::string(info.param.name); });

class Queries : public StartedMachineTest {};

// A short buffer used to stop the MAC and the timer before it was refused.
TEST_F(Queries, QueryPowerChecksTheLengthBeforeStoppingTheMac) {
    // Three bytes cannot hold the 4-byte power state. The enabled port and the running timer show
    // that the refusal left the adapter working.
    const Answer short_power = Query(machine, OID_PNP_QUERY_POWER, 3);
    EXPECT_EQ(short_power.status, NDIS_STATUS_BUFFER_TOO_SHORT);
    EXPECT_EQ(short_power.needed, 4u);
    EXPECT_TRUE(machine.card.Inspect().PortEnabled());
    EXPECT_EQ(machine.Adapter().link.timer_running, 1);

    // The wanted state goes in with the buffer and comes back as the answer. Success stops the
    // port and the timer, so this query has to follow the refused one.
    const Answer power = Query(machine, OID_PNP_QUERY_POWER, Le32(NdisDeviceStateD3));
    EXPECT_EQ(power.status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(power.data, Le32(NdisDeviceStateD3));
    EXPECT_FALSE(machine.card.Inspect().PortEnabled());
    EXPECT_EQ(machine.Adapter().link.timer_running, 0);
}

TEST_F(Queries, EchoAndPingAnswerFromTheirInput) {
    // Five bytes go in and the first four come back.
    EXPECT_EQ(Query(machine, OID_MAC_ECHO, Bytes{9, 8, 7, 6, 5}).data, (Bytes{9, 8, 7, 6}));
    // Ping succeeds without writing anything, yet still insists on a 4-byte buffer.
    const Answer ping = Query(machine, OID_MAC_PING, 4);
    EXPECT_EQ(ping.status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(ping.done, 0u);
    EXPECT_EQ(Query(machine, OID_MAC_PING, 3).needed, 4u);
}

TEST_F(Queries, DriverDateIsElevenCharactersWithoutTerminator) {
    const Answer date = Query(machine, OID_MAC_DRIVER_DATE_GET, Bytes(80, 0));
    ASSERT_EQ(date.done, 11u);
    // Spaces at 3 and 6 fit a date such as "Jan 01 2000": month, day and year in 3 + 1 + 2 + 1 + 4
    // = 11 characters.
    EXPECT_EQ(date.data[3], ' ');
    EXPECT_EQ(date.data[6], ' ');
    EXPECT_EQ(date.buffer[11], 0) << "the caller's zeroed buffer supplies the end";
}

// The card is asked for a tally frame even when the buffer is too short.
TEST_F(Queries, TalliesAskTheCardFirstAndAnswerTheBlock) {
    // Counts the tally inquiries in the whole log, so callers compare with an earlier count. The
    // comparison yields 0 or 1, which is added directly.
    const auto inquiries = [&] {
        size_t n = 0;
        for (const auto& command : machine.card.Inspect().CommandLog()) {
            n += command.code == CMD_INQUIRE && command.params[0] == 0xF100;
        }
        return n;
    };
    const size_t before = inquiries();
    const Answer short_tallies = Query(machine, OID_MAC_TALLIES, 100);
    EXPECT_EQ(short_tallies.status, NDIS_STATUS_BUFFER_TOO_SHORT);
    // 176 bytes are 44 entries of 4 bytes, so entry 10 set below is found at byte 40.
    EXPECT_EQ(short_tallies.needed, 176u);
    EXPECT_EQ(inquiries(), before + 1);
    machine.Run([](AdapterContext& adapter) { adapter.link.tally_sums[10] = 0x01020304; });
    const Answer tallies = Query(machine, OID_MAC_TALLIES_GET, 176);
    EXPECT_EQ(tallies.done, 176u);
    EXPECT_EQ(Le32At(tallies.data, 40), 0x01020304u);
    // The standard received-frames counter is answered from the same sum.
    EXPECT_EQ(Le32At(Query(machine, OID_GEN_RCV_OK, 4).data, 0), 0x01020304u);
}

// Entry 18 is the driver's own bad-ICV count as it stands, whatever the card's frame counted.
TEST_F(Queries, TallyEntry18IsTheDriversBadIcvCount) {
    hvw::card::CardFirmware::Tallies counters{};
    // 500 is a decoy that must not show up in the answer, while 3 in entry 17 proves that the
    // card's frame was taken in.
    counters[18] = 500;
    counters[17] = 3;
    machine.card.Firmware().SetTallies(counters);
    machine.Run([](AdapterContext& adapter) { adapter.receive.icv_failure_count = 77; });
    // This query makes the card send its counters; they reach the driver while the clock advances,
    // so the second query is the one to check.
    Query(machine, OID_MAC_TALLIES_GET, 176);
    machine.scheduler.Advance(2000);
    // Changed after the frame has arrived. An answer of 77 would mean the count was copied then,
    // and 500 or 578 that the card's number was used.
    machine.Run([](AdapterContext& adapter) { adapter.receive.icv_failure_count = 78; });
    const Answer tallies = Query(machine, OID_MAC_TALLIES_GET, 176);
    EXPECT_EQ(Le32At(tallies.data, 4 * 17), 3u) << "the frame has arrived";
    EXPECT_EQ(Le32At(tallies.data, 4 * 18), 78u);
}

TEST_F(Queries, LinkQualityOnlyInInfrastructureMode) {
    const Answer quality = Query(machine, OID_MAC_LINK_QUALITY, 1);
    EXPECT_EQ(quality.status, NDIS_STATUS_SUCCESS);
    EXPECT_LE(quality.data.at(0), 15);
    // With port type 0 the query is refused although the buffer is large enough, and the size
    // needed is still given as the one byte of the answer.
    machine.Run([](AdapterContext& adapter) { adapter.station.port_type = 0; });
    const Answer ibss = Query(machine, OID_MAC_SIGNAL_LEVEL, 4);
    EXPECT_EQ(ibss.status, NDIS_STATUS_INVALID_DATA);
    EXPECT_EQ(ibss.needed, 1u);
}

TEST_F(Queries, BssidWhileDisconnectedIsNotReady) {
    const Answer bssid = Query(machine, OID_802_11_BSSID, 6);
    EXPECT_EQ(bssid.status, NDIS_STATUS_ADAPTER_NOT_READY);
    EXPECT_EQ(bssid.needed, 4u);
    // In the same state the private query for the current BSSID does succeed.
    EXPECT_EQ(Query(machine, OID_MAC_CURRENT_BSSID, 6).status, NDIS_STATUS_SUCCESS);
}

TEST_F(Queries, SetOnlyWirelessOidsAreNotSupportedAsQueriesOfTheirOwn) {
    for (const ULONG oid :
         {OID_802_11_ADD_WEP, OID_802_11_DISASSOCIATE, OID_802_11_RELOAD_DEFAULTS}) {
        const Answer answer = Query(machine, oid, 16);
        EXPECT_EQ(answer.status, NDIS_STATUS_NOT_SUPPORTED);
        EXPECT_EQ(answer.done, 0u);
    }
    EXPECT_EQ(Query(machine, OID_GEN_MACHINE_NAME, 64).status, NDIS_STATUS_NOT_SUPPORTED);
}

}  // namespace
}  // namespace hvxwnds::testing
