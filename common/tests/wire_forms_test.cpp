/*
 * Pins the byte layouts and numbers of the shared records and requests against literal values.
 * Records are loaded from hand-written bytes, checked field by field and stored again, so load and
 * store must match those bytes and not merely each other. The other tests hold constants and small
 * helpers to fixed results, and no test relies on another's state.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "card_identity.h"
#include "mac_command_record.h"
#include "mac_commands.h"
#include "private_requests.h"
#include "record_ids.h"
#include "request_records.h"
#include "rid_record.h"

namespace {

TEST(MacCommandRecord, IsEightLittleEndianWords) {
    // Each pair is a 16-bit word with its low byte first: 21 01 loads as 0x0121 and 02 FC as
    // 0xFC02.
    const std::array<std::uint8_t, 8> bytes = {0x21, 0x01, 0x02, 0xFC, 0x34, 0x12, 0xFF, 0x00};
    const MacCommandRecord record = LoadMacCommandRecord(bytes.data());
    EXPECT_EQ(record.code, CMD_ACCESS_WRITE);
    EXPECT_EQ(record.args[0], RID_OWN_MAC_ADDRESS + 1);
    EXPECT_EQ(record.args[1], 0x1234);
    EXPECT_EQ(record.args[2], 0x00FF);

    std::array<std::uint8_t, 8> stored{};
    StoreMacCommandRecord(record, stored.data());
    EXPECT_EQ(stored, bytes);
}

TEST(RidRecord, LengthsCountTheRidWordAndTheData) {
    EXPECT_EQ(RidRecordBytes(RID_TEXT_LENGTH), 38u);
    EXPECT_EQ(RidRecordLength(3), RID_MAC_ADDRESS_LENGTH);
    // An odd key is rounded up to whole words: 5 bytes take 3 words, and the record number makes
    // 4; 13 bytes take 7, making 8.
    EXPECT_EQ(RidDefaultKeyLength(5), 4);
    EXPECT_EQ(RidDefaultKeyLength(13), 8);
    EXPECT_EQ(RidMulticastListLength(RID_MULTICAST_MAX_ADDRESSES), 49);
}

TEST(CardIdentity, BridgeIdentitiesAreDeviceOverVendor) {
    EXPECT_TRUE(IsBridgePciIdentity(0x4A2C1F7B));
    EXPECT_TRUE(IsBridgePciIdentity(0x1023111A));
    // The first identity with its halves swapped, so a check that confuses device and vendor order
    // fails here.
    EXPECT_FALSE(IsBridgePciIdentity(0x1F7B4A2C));
    EXPECT_FALSE(IsBridgePciIdentity(PciIdentity(0x1638, 0x1101)));
}

TEST(CardIdentity, PatternLiesAtEvenAttributeAddresses) {
    for (const CardIdentityByte& entry : kCardIdentityPattern) {
        EXPECT_EQ(entry.attribute_offset % 2, 0);
        EXPECT_LT(entry.attribute_offset, ATTRIBUTE_CONFIG_OPTION);
    }
}

TEST(RequestRecords, MibAndAuxHeadersAreLittleEndianAtTheirOffsets) {
    const std::array<std::uint8_t, 12> mib = {0x01, 0x01, 0x05, 0x04, 0x01, 0x00,
                                              0x00, 0x00, 0x02, 0x01, 0x00, 0x00};
    const MibRecordHeader header = LoadMibRecordHeader(mib.data());
    EXPECT_EQ(header.attribute, MIB_CURRENT_CHANNEL);
    EXPECT_EQ(header.status, MIB_STATUS_FAILURE);
    // Bytes 02 01 00 00 differ enough to expose a wrong byte order.
    EXPECT_EQ(header.data_length, 0x102u);
    std::array<std::uint8_t, 12> stored{};
    StoreMibRecordHeader(header, stored.data());
    EXPECT_EQ(stored, mib);

    const std::array<std::uint8_t, 6> aux = {0x00, 0x00, 0x7F, 0x80, 0xFA, 0x07};
    const AuxRecordHeader aux_header = LoadAuxRecordHeader(aux.data());
    // The first four bytes load as 0x807F0000, window bits included; FA 07 gives 0x07FA, which is
    // 2042.
    EXPECT_EQ(aux_header.address, AUX_ADDRESS_SECOND_WINDOW | 0x7F0000);
    EXPECT_EQ(aux_header.length, 2042);
    std::array<std::uint8_t, 6> aux_stored{};
    StoreAuxRecordHeader(aux_header, aux_stored.data());
    EXPECT_EQ(aux_stored, aux);
}

// The utilities show these numbers; 2 and 3 are never reported.
TEST(PrivateRequests, LinkStatesKeepTheirNumbers) {
    const std::array<std::uint16_t, 6> states = {
        LINK_STATE_NONE,          LINK_STATE_CONNECTED,     LINK_STATE_SEARCHING,
        LINK_STATE_NOT_CONNECTED, LINK_STATE_NO_INTERRUPTS, LINK_STATE_DISASSOCIATED};
    // The outer parentheses keep the macro from splitting its argument at the commas.
    EXPECT_EQ(states, (std::array<std::uint16_t, 6>{0, 1, 4, 5, 6, 8}));
}

TEST(PrivateRequests, FamiliesAndDirectionsKeepTheirNumbers) {
    EXPECT_EQ(OID_MAC_RID >> 16, 0xFF01u);
    EXPECT_EQ(OID_MAC_MIB >> 16, 0xFF02u);
    EXPECT_EQ(OID_MAC_MIB_GET + 1, OID_MAC_MIB_SET);
    EXPECT_EQ(OID_MAC_RADIO_GET + 1, OID_MAC_RADIO_SET);
    // Masking with the long-key bits must tell the two modes apart: all of them set for 128-bit,
    // none for 64-bit.
    EXPECT_EQ(WEP_MODE_128BIT & WEP_MODE_LONG_KEYS, WEP_MODE_LONG_KEYS);
    EXPECT_EQ(WEP_MODE_64BIT & WEP_MODE_LONG_KEYS, 0);
}

}  // namespace
