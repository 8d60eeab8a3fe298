#include "hvxwnds/bssid_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "private_requests.h"
#include "request_client.h"

namespace hvxwnds::testing {
namespace {

using Bytes = std::vector<UCHAR>;

ScanEntry Network(const std::string& ssid, USHORT ssid_length, USHORT capability) {
    ScanEntry entry{};
    entry.channel = 6;
    entry.signal = static_cast<USHORT>(-70);
    for (UINT i = 0; i < kMacAddressBytes; ++i) {
        entry.bssid[i] = static_cast<UCHAR>(0xB0 + i);
    }
    entry.beacon_interval = 100;
    entry.capability = capability;
    entry.ssid_length = ssid_length;
    std::copy(ssid.begin(), ssid.end(), entry.ssid);
    entry.rates[0] = 0x82;
    entry.atim_window = 2;
    return entry;
}

struct ListFixture {
    std::unique_ptr<AdapterContext> adapter = std::make_unique<AdapterContext>();
    Bytes buffer = Bytes(4 + 104 * 3, 0xCD);
    ULONG size = 0;
    NDIS_STATUS Write(const std::vector<ScanEntry>& entries, ULONG length) {
        return WriteBssidList(*adapter, entries.data(), static_cast<ULONG>(entries.size()),
                              buffer.data(), length, &size);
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
    EXPECT_EQ(Le32At(list.buffer, 4 + 48), 1u) << "privacy bit";
    EXPECT_EQ(Le32At(list.buffer, 4 + 52), static_cast<ULONG>(-70));
    EXPECT_EQ(Le32At(list.buffer, 4 + 60 + 12), 2437000u);
    EXPECT_EQ(Le32At(list.buffer, 4 + 92), 1u) << "ESS";
    EXPECT_EQ(list.buffer[4 + 96], 0x82);
    EXPECT_EQ(list.buffer[108], 0xCD) << "nothing past the answer";
}

TEST(BssidList, ConnectedNeedsRoomForTheCurrentNetworkAndAddsItWhenUnlisted) {
    ListFixture list;
    const UCHAR desired[] = "Harbour";
    list.adapter->station.desired_ssid = {7, 8, const_cast<UCHAR*>(desired)};
    list.adapter->station.DSChannel = 11;
    list.adapter->station.NetworkType = 1;
    list.adapter->link.media_state = kMediaConnected;
    const std::vector<ScanEntry> elsewhere = {Network("Quay", 4, 0x01), Network("Pier", 4, 0x02)};
    EXPECT_EQ(list.Write(elsewhere, 212), NDIS_STATUS_BUFFER_TOO_SHORT);
    EXPECT_EQ(list.size, 316u);
    ASSERT_EQ(list.Write(elsewhere, 316), NDIS_STATUS_SUCCESS);
    EXPECT_EQ(Le32At(list.buffer, 0), 3u);
    EXPECT_EQ(Le32At(list.buffer, 4 + 104 + 92), 0u) << "IBSS";
    EXPECT_EQ(Le32At(list.buffer, 4 + 208 + 12), 7u);
    EXPECT_EQ(Le32At(list.buffer, 4 + 208 + 52), static_cast<ULONG>(-30));
    EXPECT_EQ(Le32At(list.buffer, 4 + 208 + 60 + 12), 2462000u);

    const std::vector<ScanEntry> listed = {Network("Quay", 4, 0x01), Network("Harbour", 7, 0x01)};
    ASSERT_EQ(list.Write(listed, 316), NDIS_STATUS_SUCCESS);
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

// Through the host: an ad hoc station is connected from the start, and "ANY" counts as listed.
TEST(BssidList, QueryListsTheCurrentNetworkOfANamedSsid) {
    TestMachine machine;
    machine.SetString("NetworkType", "0");
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    const Answer any = Query(machine, OID_802_11_BSSID_LIST, 108);
    EXPECT_EQ(any.done, 4u);
    const Bytes mib = Concat(Concat(Le32(MIB_DESIRED_SSID), Le32(0)),
                             Concat(Le32(7), Bytes{'H', 'a', 'r', 'b', 'o', 'u', 'r'}));
    ASSERT_EQ(Set(machine, OID_MAC_MIB_SET, mib).status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(Query(machine, OID_802_11_BSSID_LIST, 4).needed, 108u);
    const Answer named = Query(machine, OID_802_11_BSSID_LIST, 108);
    EXPECT_EQ(named.done, 108u);
    EXPECT_EQ(Le32At(named.data, 0), 1u);
    machine.Halt();
    EXPECT_TRUE(machine.Violations().empty());
}

}  // namespace
}  // namespace hvxwnds::testing
