/*
 * Exercises what a host sees of the card through bus::Device: PCI configuration space, attribute
 * memory, and the all-ones answers of a card that is gone. Bytes come back little-endian, so most
 * configuration checks go through one dword helper, and the identity tests build a host from a
 * profile whose bases and interrupt line they expect to read back. The fixture tests use the
 * default bridged card, where region 1 is attribute memory. Several set a flag in card.Faults()
 * after a healthy stretch, so state from before the fault can be compared with state under it.
 */
#include <array>
#include <cstring>

#include "card_fixture.h"
#include "card_identity.h"
#include "little_endian.h"
#include "record_ids.h"

namespace hvw::card::testing {
namespace {

// The buffer starts zeroed and the count check is non-fatal, so a short read fails here and the
// caller still gets a defined value.
std::uint32_t ConfigDword(bus::Device& device, std::uint32_t offset) {
    std::array<std::uint8_t, 4> bytes{};
    EXPECT_EQ(device.ReadConfig(offset, bytes.data(), 4), 4u);
    return LoadLe32(bytes.data());
}

CardProfile PciProfile(std::uint16_t vendor, std::uint16_t device) {
    CardProfile profile;
    profile.pci_vendor_id = vendor;
    profile.pci_device_id = device;
    profile.io_base = 0xD100;
    profile.memory_base = 0xFEB00000;
    profile.interrupt_line = 11;
    return profile;
}

TEST(PciConfig, EveryBridgeIdentityOffersAttributeMemoryAndPorts) {
    for (const std::uint32_t identity : kBridgePciIdentities) {
        // The low half of an identity is the vendor and the high half the device: 0x11001638
        // splits into 0x1638 and 0x1100.
        CardHost host(PciProfile(identity & 0xFFFF, identity >> 16));
        bus::Device& device = host.device;
        EXPECT_EQ(host.card.Profile().Attachment(), CardAttachment::kBridge);
        EXPECT_EQ(ConfigDword(device, 0x00), identity);
        EXPECT_EQ(ConfigDword(device, 0x18), 0xFEB00000u);  // BAR2: attribute memory
        // Bit 0 of a BAR marks I/O space, so the base 0xD100 reads back as 0xD101.
        EXPECT_EQ(ConfigDword(device, 0x1C), 0xD101u);      // BAR3: I/O ports
        // The low byte is the interrupt line, 11 or 0x0B; the next is the interrupt pin, 1 for
        // INTA#. The mask drops the two bytes above them.
        EXPECT_EQ(ConfigDword(device, 0x3C) & 0xFFFF, 0x010Bu);

        // Sizing: all ones read back the size of each window.
        const std::array<std::uint8_t, 4> ones = {0xFF, 0xFF, 0xFF, 0xFF};
        // Sizing overwrites the bases, so it has to follow the base checks above.
        device.WriteConfig(0x18, ones.data(), 4);
        device.WriteConfig(0x1C, ones.data(), 4);
        EXPECT_EQ(~ConfigDword(device, 0x18) + 1, ATTRIBUTE_MEMORY_BYTES);
        // The I/O flag must be masked off before negating. A 64-port window would read 0xFFFFFFC1;
        // without bit 0 that is 0xFFFFFFC0, whose complement plus one is 64.
        EXPECT_EQ(~(ConfigDword(device, 0x1C) & ~1u) + 1, REG_FILE_PORTS);
    }
}

TEST(PciConfig, OtherIdentitiesMapTheRegistersAtBar0) {
    CardHost host(PciProfile(0x1638, 0x1101));
    bus::Device& device = host.device;
    EXPECT_EQ(host.card.Profile().Attachment(), CardAttachment::kMemoryMapped);
    EXPECT_EQ(ConfigDword(device, 0x10), 0xFEB00000u);
    EXPECT_EQ(ConfigDword(device, 0x18), 0u);
    EXPECT_EQ(ConfigDword(device, 0x1C), 0u);
}

using PciConfigReads = CardFixture;

TEST_F(PciConfigReads, StopAtTheLimitAndTheEnd) {
    std::array<std::uint8_t, 256> header{};
    EXPECT_EQ(device.ReadConfig(0, header.data(), 256), 256u);
    // Only 256 - 250 = 6 bytes remain, so the read is cut short rather than wrapped or refused.
    EXPECT_EQ(device.ReadConfig(250, header.data(), 16), 6u);
    EXPECT_EQ(device.ReadConfig(256, header.data(), 4), 0u);

    // Set only now, because the limit would also have shortened the reads above.
    card.Faults().pci_read_limit = 3;
    std::array<std::uint8_t, 4> identity = {0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(device.ReadConfig(0, identity.data(), 4), 3u);
    EXPECT_EQ(identity[3], 0xAA);  // the byte not delivered stays as it was
}

using AttributeMemory = CardFixture;
constexpr std::size_t kAttributeRegion = 1;  // of a bridged card

TEST_F(AttributeMemory, HoldsTheIdentityTheDriverChecks) {
    for (const CardIdentityByte& identity : kCardIdentityPattern) {
        EXPECT_EQ(device.Read8(kAttributeRegion, identity.attribute_offset), identity.value)
            << identity.attribute_offset;
    }
}

// The tuple chain is well formed and its configuration tuple points at the option register.
TEST_F(AttributeMemory, CardInformationIsATupleChain) {
    std::uint32_t address = 0;
    std::uint32_t config_base = 0;
    // The bound ends the walk even if no end marker turns up; the check for 0xFF after the loop
    // then fails.
    for (int tuples = 0; tuples < 32; ++tuples) {
        const std::uint8_t code = device.Read8(kAttributeRegion, address);
        if (code == 0xFF) {
            break;
        }
        const std::uint8_t link = device.Read8(kAttributeRegion, address + 2);
        if (code == 0x1A) {
            // Bytes of card information sit at even addresses: code at +0, link at +2, body from
            // +4. In the configuration tuple two size bytes come first, so the register's base has
            // its low byte at +8 and its high byte at +10.
            config_base = device.Read8(kAttributeRegion, address + 8) |
                          (device.Read8(kAttributeRegion, address + 10) << 8);
        }
        // The link counts body bytes, and code and link add two more, each taking two addresses: a
        // link of 5 at address 0 leads to 2 * (2 + 5) = 14.
        address += 2 * (2u + link);
        ASSERT_LT(address, ATTRIBUTE_CONFIG_OPTION);
    }
    EXPECT_EQ(device.Read8(kAttributeRegion, address), 0xFF);
    EXPECT_EQ(config_base, ATTRIBUTE_CONFIG_OPTION);
}

TEST_F(AttributeMemory, ConfigurationOptionRegisterReadsBack) {
    EXPECT_EQ(device.Read8(kAttributeRegion, ATTRIBUTE_CONFIG_OPTION), 0);
    device.Write8(kAttributeRegion, ATTRIBUTE_CONFIG_OPTION, 0x41);
    EXPECT_EQ(device.Read8(kAttributeRegion, ATTRIBUTE_CONFIG_OPTION), 0x41);
    device.Write8(kAttributeRegion, 0x00, 0x55);  // the card information is read-only
    EXPECT_EQ(device.Read8(kAttributeRegion, 0x00), kCardIdentityPattern[0].value);

    // The register holds 0x41 when the fault starts, so the ignored write of 0 is visible as a
    // value that does not change.
    card.Faults().config_option_stuck = true;
    device.Write8(kAttributeRegion, ATTRIBUTE_CONFIG_OPTION, 0x00);
    EXPECT_EQ(device.Read8(kAttributeRegion, ATTRIBUTE_CONFIG_OPTION), 0x41);
}

using RemovedCard = CardFixture;

TEST_F(RemovedCard, ReadsAllOnesAndIgnoresWrites) {
    // Leaves an enabled port and an unacknowledged event, so the line is up before the card goes
    // and there is state for ignored writes to spare.
    Write(REG_INT_EN, EV_CMD);
    Write(REG_COMMAND, CMD_ENABLE);
    scheduler.Advance(1000);
    ASSERT_TRUE(device.InterruptAsserted());

    card.Faults().card_removed = true;
    for (std::uint16_t offset = 0; offset < 0x40; offset += 2) {
        EXPECT_EQ(Read(offset), 0xFFFF) << offset;
        EXPECT_EQ(Read8(offset), 0xFF) << offset;
    }
    EXPECT_EQ(device.Read8(kAttributeRegion, 0), 0xFF);
    std::array<std::uint8_t, 4> identity{};
    // A removed card still delivers the full count, with all ones as data, unlike the read limit,
    // which shortens the count.
    EXPECT_EQ(device.ReadConfig(0, identity.data(), 4), 4u);
    EXPECT_EQ(LoadLe32(identity.data()), 0xFFFFFFFFu);
    EXPECT_FALSE(device.InterruptAsserted());

    Write(REG_EV_ACK, EV_ALL);
    Write(REG_COMMAND, CMD_DISABLE);
    // Gives the disable time to complete had it been taken. Once the card is back, the port is
    // still enabled and the old event still pending, so neither write got through.
    scheduler.Advance(1000);
    card.Faults().card_removed = false;
    EXPECT_TRUE(card.Inspect().PortEnabled());
    EXPECT_EQ(Read(REG_EV_STAT), EV_CMD);
}

// Reads and writes of either width count once each, even while the card is removed.
TEST_F(RemovedCard, CountsEveryRegisterAccess) {
    card.Faults().card_removed = true;
    Read(REG_EV_STAT);
    Write(REG_INT_EN, 0);
    Read8(REG_DATA0);
    Write8(REG_DATA1, 0);
    EXPECT_EQ(card.Inspect().RegisterAccesses(), 4u);
}

}  // namespace
}  // namespace hvw::card::testing
