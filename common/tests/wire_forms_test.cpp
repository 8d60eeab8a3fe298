#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "card_identity.h"
#include "mac_command_record.h"
#include "mac_commands.h"
#include "record_ids.h"
#include "rid_record.h"

namespace {

TEST(MacCommandRecord, IsEightLittleEndianWords) {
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
    EXPECT_EQ(RidDefaultKeyLength(5), 4);
    EXPECT_EQ(RidDefaultKeyLength(13), 8);
    EXPECT_EQ(RidMulticastListLength(RID_MULTICAST_MAX_ADDRESSES), 49);
}

TEST(CardIdentity, BridgeIdentitiesAreDeviceOverVendor) {
    EXPECT_TRUE(IsBridgePciIdentity(0x4A2C1F7B));
    EXPECT_TRUE(IsBridgePciIdentity(0x1023111A));
    EXPECT_FALSE(IsBridgePciIdentity(0x1F7B4A2C));
    EXPECT_FALSE(IsBridgePciIdentity(PciIdentity(0x1638, 0x1101)));
}

TEST(CardIdentity, PatternLiesAtEvenAttributeAddresses) {
    for (const CardIdentityByte& entry : kCardIdentityPattern) {
        EXPECT_EQ(entry.attribute_offset % 2, 0);
        EXPECT_LT(entry.attribute_offset, ATTRIBUTE_CONFIG_OPTION);
    }
}

}  // namespace
