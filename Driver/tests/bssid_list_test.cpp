/*
 * Checks how the driver turns its scan table and current network into the host's BSSID list, first
 * by calling WriteBssidList on a bare adapter context and then through requests to a started
 * machine. An answer is a 4-byte count followed by items of 104 bytes, so n items take 4 + 104 * n
 * bytes. The literal offsets in the checks are that 4, the start of the item and the field's place
 * inside it. The Scans tests add the way from a scan request, through the card's results, to the
 * table that a query reads.
 */
#include "hvxwnds/bssid_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "card/card_timing.h"
#include "info_frames.h"
#include "little_endian.h"
#include "mac_commands.h"
#include "private_requests.h"
#include "record_ids.h"
#include "request_client.h"

namespace hvxwnds::testing {
namespace {

using Bytes = std::vector<UCHAR>;

// Builds one table entry as the card would deliver it. The stated length is separate from the
// text, so a test can claim a length that the text does not have.
ScanTableEntry Network(const std::string& ssid, USHORT ssid_length, USHORT capability) {
    ScanTableEntry entry{};
    UCHAR* bytes = entry.bytes;
    StoreLe16(bytes + SCAN_ENTRY_CHANNEL, 6);
    // Signals are signed 16-bit values: -70 is stored as 0xFFBA and has to be sign-extended when
    // the list widens it to 32 bits.
    StoreLe16(bytes + SCAN_ENTRY_SIGNAL, static_cast<USHORT>(-70));
    for (UINT i = 0; i < kMacAddressBytes; ++i) {
        bytes[SCAN_ENTRY_BSSID + i] = static_cast<UCHAR>(0xB0 + i);
    }
    StoreLe16(bytes + SCAN_ENTRY_BEACON_INTERVAL, 100);
    StoreLe16(bytes + SCAN_ENTRY_CAPABILITY, capability);
    StoreLe16(bytes + SCAN_ENTRY_SSID_LENGTH, ssid_length);
    std::copy(ssid.begin(), ssid.end(), bytes + SCAN_ENTRY_SSID);
    bytes[SCAN_ENTRY_RATES] = 0x82;
    StoreLe16(bytes + SCAN_ENTRY_ATIM_WINDOW, 2);
    return entry;
}

// Holds a zeroed adapter context and a buffer with room for three items, 4 + 3 * 104 = 316 bytes.
// The 0xCD filler makes writes past the answer visible.
struct ListFixture {
    std::unique_ptr<AdapterContext> adapter = std::make_unique<AdapterContext>();
    Bytes buffer = Bytes(4 + 104 * 3, 0xCD);
    ULONG size = 0;
    // Fills the scan table and writes the list, passing on a length that may be smaller than the
    // buffer. A nonzero count_told replaces the true entry count; 0 means the count follows from
    // the entries.
    NDIS_STATUS Write(const std::vector<ScanTableEntry>& entries, ULONG length,
                      USHORT count_told = 0) {
        std::copy(entries.begin(), entries.end(), adapter->link.scan_table);
        adapter->link.scan_entry_count =
            count_told != 0 ? count_told : static_cast<USHORT>(entries.size());
        return WriteBssidList(*adapter, buffer.data(), length, &size);
    }
};

// The card's 16-bit SSID length used to be copied into the 32-byte SSID as it came.
TEST(BssidList, CapsTheCardsSsidLengthAtThirtyTwo) {
    ListFixture list;
    list.adapter->link.media_state = kMediaDisconnected;
    const std::string ssid(32, 's');
    ASSERT_EQ(list.Write({Network(ssid, 0xFFFF, 0x11)}, 108), NDIS_STATUS_SUCCESS);
    EXPECT_EQ(list.size, 108u);
    EXPECT_EQ(Le32At(list.buffer, 0), 1u);
    EXPECT_EQ(Le32At(list.buffer, 4 + 12), 32u);
    // Capability 0x11 carries two bits: 0x10 becomes the privacy field and 0x01 marks an
    // infrastructure network.
    EXPECT_EQ(Le32At(list.buffer, 4 + 48), 1u) << "privacy bit";
    EXPECT_EQ(Le32At(list.buffer, 4 + 52), static_cast<ULONG>(-70));
    // The frequency is in kHz: channel 6 lies at 2407 + 5 * 6 = 2437 MHz.
    EXPECT_EQ(Le32At(list.buffer, 4 + 60 + 12), 2437000u);
    EXPECT_EQ(Le32At(list.buffer, 4 + 92), 1u) << "ESS";
    EXPECT_EQ(list.buffer[4 + 96], 0x82);
    EXPECT_EQ(list.buffer[108], 0xCD) << "nothing past the answer";
}

TEST(BssidList, ConnectedNeedsRoomForTheCurrentNetworkAndAddsItWhenUnlisted) {
    ListFixture list;
    const UCHAR desired[] = "Harbour";
    // The length is 7 characters, and the maximum of 8 also counts the terminating zero.
    list.adapter->station.desired_ssid = {7, 8, const_cast<UCHAR*>(desired)};
    list.adapter->station.DSChannel = 11;
    list.adapter->station.NetworkType = 1;
    list.adapter->link.media_state = kMediaConnected;
    const std::vector<ScanTableEntry> elsewhere = {Network("Quay", 4, 0x01),
                                                   Network("Pier", 4, 0x02)};
    // Two listed entries alone would fit in 212 bytes, but a connected station also needs an item
    // for its current network. The required 316 bytes come back in size.
    EXPECT_EQ(list.Write(elsewhere, 212), NDIS_STATUS_BUFFER_TOO_SHORT);
    EXPECT_EQ(list.size, 316u);
    ASSERT_EQ(list.Write(elsewhere, 316), NDIS_STATUS_SUCCESS);
    EXPECT_EQ(Le32At(list.buffer, 0), 3u);
    EXPECT_EQ(Le32At(list.buffer, 4 + 104 + 92), 0u) << "IBSS";
    // The third item starts at 4 + 2 * 104 and describes the current network: the 7 characters of
    // the desired SSID, and channel 11 at 2462 MHz.
    EXPECT_EQ(Le32At(list.buffer, 4 + 208 + 12), 7u);
    EXPECT_EQ(Le32At(list.buffer, 4 + 208 + 52), static_cast<ULONG>(-30));
    EXPECT_EQ(Le32At(list.buffer, 4 + 208 + 60 + 12), 2462000u);

    const std::vector<ScanTableEntry> listed = {Network("Quay", 4, 0x01),
                                                Network("Harbour", 7, 0x01)};
    ASSERT_EQ(list.Write(listed, 316), NDIS_STATUS_SUCCESS);
    // The desired SSID is already the second entry, so no third item is added and 4 + 2 * 104 =
    // 212 bytes are used.
    EXPECT_EQ(list.size, 212u);
    EXPECT_EQ(Le32At(list.buffer, 0), 2u);
}

TEST(BssidList, DisconnectedWithNoEntriesAnswersAnEmptyList) {
    ListFixture list;
    list.adapter->link.media_state = kMediaDisconnected;
    ASSERT_EQ(list.Write({}, 4), NDIS_STATUS_SUCCESS);
    EXPECT_EQ(list.size, 4u);
    EXPECT_EQ(Le32At(list.buffer, 0), 0u);
}

// A count beyond the table is never read past it.
TEST(BssidList, NeverListsMoreThanTheTableHolds) {
    ListFixture list;
    list.adapter->link.media_state = kMediaDisconnected;
    // With room for 40 items, the buffer is not what limits the answer; only the cap at
    // kScanTableEntries can.
    list.buffer.assign(4 + 104 * 40, 0xCD);
    ASSERT_EQ(list.Write({}, static_cast<ULONG>(list.buffer.size()), 40), NDIS_STATUS_SUCCESS);
    EXPECT_EQ(list.size, 4u + 104 * kScanTableEntries);
    EXPECT_EQ(Le32At(list.buffer, 0), kScanTableEntries);
}

// Through the host: an ad hoc station is connected from the start, and "ANY" counts as listed.
TEST(BssidList, QueryListsTheCurrentNetworkOfANamedSsid) {
    TestMachine machine;
    machine.SetString("NetworkType", "0");
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    // With the SSID still "ANY" no item is added for the current network, so only the 4-byte count
    // comes back.
    const Answer any = Query(machine, OID_802_11_BSSID_LIST, 108);
    EXPECT_EQ(any.done, 4u);
    const Bytes mib = Concat(Concat(Le32(MIB_DESIRED_SSID), Le32(0)),
                             Concat(Le32(7), Bytes{'H', 'a', 'r', 'b', 'o', 'u', 'r'}));
    ASSERT_EQ(Set(machine, OID_MAC_MIB_SET, mib).status, NDIS_STATUS_SUCCESS);
    // The scan table is still empty, so the 104 bytes beyond the count are for the named current
    // network alone.
    EXPECT_EQ(Query(machine, OID_802_11_BSSID_LIST, 4).needed, 108u);
    const Answer named = Query(machine, OID_802_11_BSSID_LIST, 108);
    EXPECT_EQ(named.done, 108u);
    EXPECT_EQ(Le32At(named.data, 0), 1u);
    machine.Halt();
    EXPECT_TRUE(machine.Violations().empty());
}

class Scans : public StartedMachineTest {
  protected:
    // Long enough for a scan over every channel to be answered.
    void Results() { machine.scheduler.Advance(200000); }
};

// The last byte of the BSSID repeats the channel, which lets the list check tell which result an
// item came from.
hvw::card::ScanResult Found(const std::string& ssid, std::uint16_t channel, std::uint16_t signal) {
    hvw::card::ScanResult result;
    result.channel = channel;
    result.signal = signal;
    result.bssid = {0x02, 0, 0, 0, 0, static_cast<std::uint8_t>(channel)};
    result.capability = CAPABILITY_ESS | CAPABILITY_PRIVACY;
    result.ssid = ssid;
    result.rates = {0x82, 0x84, 0x0B, 0x16};
    return result;
}

TEST_F(Scans, ScanRequestFillsTheListTheQueryAnswers) {
    // The results are queued before the request, so the simulated card has them ready when the
    // scan runs.
    machine.card.Firmware().QueueScanResults(
        {Found("Quay", 1, static_cast<std::uint16_t>(-40)), Found("Pier", 11, 20)});
    const Answer scan = Set(machine, OID_802_11_BSSID_LIST_SCAN, {});
    EXPECT_EQ(scan.status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(scan.done, 0u);
    EXPECT_EQ(machine.Adapter().link.scan_pending, 1);
    // The expected record is zero apart from its first two words, and Record returns one word
    // fewer than RID_SCAN_REQUEST_LENGTH.
    std::vector<USHORT> request(RID_SCAN_REQUEST_LENGTH - 1, 0);
    request[0] = 0xFFFF;
    request[1] = 2;
    EXPECT_EQ(machine.card.Inspect().Record(RID_SCAN_REQUEST), request);

    Results();
    EXPECT_EQ(machine.Adapter().link.scan_pending, 0);
    ASSERT_EQ(machine.Adapter().link.media_state, kMediaDisconnected);
    // The station is disconnected, so no room is needed for a current network and a buffer for
    // exactly two items is enough.
    const Answer list = Query(machine, OID_802_11_BSSID_LIST, 4 + 104 * 2);
    ASSERT_EQ(list.status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(list.done, 4u + 104 * 2);
    EXPECT_EQ(Le32At(list.data, 0), 2u);
    for (const auto& [item, ssid, khz, rssi] :
         {std::tuple{0u, std::string("Quay"), 2412000u, static_cast<ULONG>(-40)},
          std::tuple{1u, std::string("Pier"), 2462000u, 20u}}) {
        const std::size_t at = 4 + 104 * item;
        // The address begins 4 bytes into the item, and its sixth byte is the channel that Found
        // put there.
        EXPECT_EQ(list.data[at + 4 + 5], item == 0 ? 1 : 11) << "BSSID";
        EXPECT_EQ(Le32At(list.data, at + 12), ssid.size());
        EXPECT_EQ(std::string(list.data.begin() + at + 16, list.data.begin() + at + 16 + 4), ssid);
        EXPECT_EQ(Le32At(list.data, at + 48), 1u) << "privacy";
        EXPECT_EQ(Le32At(list.data, at + 52), rssi);
        EXPECT_EQ(Le32At(list.data, at + 60 + 12), khz);
        EXPECT_EQ(Le32At(list.data, at + 92), 1u) << "infrastructure";
        EXPECT_EQ(list.data[at + 96 + 2], 0x0B);
    }
}

// While a scan is pending a second request writes nothing; the card is not asked for the signal
// either, the last answer stands.
TEST_F(Scans, WhilePendingRssiKeepsTheLastAnswerAndAScanWaits) {
    const Answer before = Query(machine, OID_802_11_RSSI, 4);
    ASSERT_EQ(before.status, NDIS_STATUS_SUCCESS);
    ASSERT_EQ(Set(machine, OID_802_11_BSSID_LIST_SCAN, {}).status, NDIS_STATUS_SUCCESS);

    // From here a record read would fail, so a successful signal query proves that the stored
    // answer was used.
    machine.card.Faults().commands[CMD_ACCESS_READ].result = 0x07;
    const std::size_t from = Commands();
    const Answer during = Query(machine, OID_802_11_RSSI, 4);
    EXPECT_EQ(during.status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(during.data, before.data);
    EXPECT_EQ(Set(machine, OID_802_11_BSSID_LIST_SCAN, {}).status, NDIS_STATUS_SUCCESS);
    // One comparison covers both requests: neither the signal query nor the second scan may have
    // issued a command.
    EXPECT_EQ(Commands(), from);

    // The read fault stays in place on purpose of the next check: once the scan is over, the query
    // must reach the card and fail.
    Results();
    EXPECT_EQ(Query(machine, OID_802_11_RSSI, 4).status, NDIS_STATUS_FAILURE)
        << "the card is read again";
}

TEST_F(Scans, RadioOffEmptiesTheTableAndAFailedRequestLeavesNoScanPending) {
    machine.card.Firmware().QueueScanResults({Found("Quay", 1, 30)});
    ASSERT_EQ(Set(machine, OID_802_11_BSSID_LIST_SCAN, {}).status, NDIS_STATUS_SUCCESS);
    Results();
    ASSERT_EQ(machine.Adapter().link.scan_entry_count, 1);

    machine.card.Faults().refused_record_writes.insert(RID_SCAN_REQUEST);
    EXPECT_EQ(Set(machine, OID_802_11_BSSID_LIST_SCAN, {}).status, NDIS_STATUS_FAILURE);
    // A flag left set here would hold back later scans and keep the signal query on its old
    // answer.
    EXPECT_EQ(machine.Adapter().link.scan_pending, 0);
    EXPECT_EQ(machine.Adapter().link.scan_entry_count, 1) << "the last results stay";

    machine.card.Faults() = {};
    // The fault is gone by now, so the refusal below comes from the radio setting. Unlike the
    // failed write, it also empties the table, and the query then returns only the 4-byte count.
    machine.Run([](AdapterContext& adapter) { adapter.station.EnableRadio = 0; });
    EXPECT_EQ(Set(machine, OID_802_11_BSSID_LIST_SCAN, {}).status, NDIS_STATUS_ADAPTER_NOT_READY);
    EXPECT_EQ(machine.Adapter().link.scan_entry_count, 0);
    EXPECT_EQ(Query(machine, OID_802_11_BSSID_LIST, 4).done, 4u);
}

}  // namespace
}  // namespace hvxwnds::testing
