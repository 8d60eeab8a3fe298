#include <array>
#include <string>
#include <vector>

#include "card/card_timing.h"
#include "card_fixture.h"
#include "card_identity.h"
#include "little_endian.h"
#include "record_ids.h"

namespace hvw::card::testing {
namespace {

using bus::RegionKind;

struct Placement {
    std::string name;
    CardProfile profile;
    std::vector<bus::Region> regions;
};

void PrintTo(const Placement& placement, std::ostream* out) {
    *out << placement.name << ": " << placement.profile;
}

CardProfile OnBus(CardBus bus) {
    CardProfile profile;
    profile.bus = bus;
    return profile;
}

CardProfile MemoryMapped() {
    CardProfile profile;
    profile.pci_device_id = 0x1101;  // no bridge
    return profile;
}

std::vector<Placement> Placements() {
    const bus::Region ports = {RegionKind::kIoPorts, REG_FILE_PORTS};
    return {
        {"Bridge", CardProfile{}, {ports, {RegionKind::kMemory, ATTRIBUTE_MEMORY_BYTES}}},
        {"MemoryMapped", MemoryMapped(), {{RegionKind::kMemory, kRegisterWindowBytes}}},
        {"Isa", OnBus(CardBus::kIsa), {ports}},
        {"Pcmcia", OnBus(CardBus::kPcmcia), {ports}},
    };
}

// A card in each placement, reached only as a device on the bus.
class BusDevice : public ::testing::TestWithParam<Placement>, public CardHost {
  protected:
    BusDevice() : CardHost(GetParam().profile) {}

    // Starts the command and lets it complete.
    void RunCommand(std::uint16_t code, std::uint16_t param0 = 0) {
        Write(REG_PARAM0, param0);
        Write(REG_COMMAND, code);
        scheduler.Advance(CompletionDelay(code));
        ASSERT_NE(Read(REG_EV_STAT) & EV_CMD, 0);
        Write(REG_EV_ACK, EV_CMD);
    }
};

TEST_P(BusDevice, RegionsFollowTheAttachment) {
    const std::vector<bus::Region> regions = device.Regions();
    ASSERT_EQ(regions.size(), GetParam().regions.size());
    for (std::size_t i = 0; i < regions.size(); ++i) {
        EXPECT_EQ(regions[i].kind, GetParam().regions[i].kind) << i;
        EXPECT_EQ(regions[i].length, GetParam().regions[i].length) << i;
    }
}

TEST_P(BusDevice, RegistersTakeWordsAndShowTheirBytes) {
    Write(REG_INT_EN, 0x1289);
    EXPECT_EQ(Read(REG_INT_EN), 0x1289);
    EXPECT_EQ(Read8(REG_INT_EN), 0x89);
    EXPECT_EQ(Read8(REG_INT_EN + 1), 0x12);
    // A byte written to a register that is not a data register is lost.
    Write8(REG_INT_EN, 0x00);
    Write8(REG_INT_EN + 1, 0x00);
    EXPECT_EQ(Read(REG_INT_EN), 0x1289);
}

// Both bytes of a data register move one byte each through the path.
TEST_P(BusDevice, BytesOfTheDataRegisterMoveThroughThePath) {
    RunCommand(CMD_ACCESS_READ, RID_PORT_STATUS);
    Write(REG_SELECT0, RID_PORT_STATUS);
    Write(REG_OFFSET0, 0);
    scheduler.Advance(kPathPositionMicros);
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 3; ++i) {
        bytes.push_back(Read8(REG_DATA0));
        bytes.push_back(Read8(REG_DATA0 + 1));
    }
    const std::vector<std::uint8_t> expected = {2, 0, RID_PORT_STATUS & 0xFF, RID_PORT_STATUS >> 8,
                                                1, 0};  // disabled
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(Read(REG_OFFSET0), 6);

    // Written a byte at a time, a record commits like one written in words.
    Write(REG_SELECT0, RID_SYSTEM_SCALE);
    Write(REG_OFFSET0, 0);
    scheduler.Advance(kPathPositionMicros);
    const std::vector<std::uint8_t> record = {2, 0, RID_SYSTEM_SCALE & 0xFF, RID_SYSTEM_SCALE >> 8,
                                              3, 0};
    for (std::size_t i = 0; i < record.size(); ++i) {
        Write8(static_cast<std::uint16_t>(REG_DATA0 + i % 2), record[i]);
    }
    RunCommand(CMD_ACCESS_WRITE, RID_SYSTEM_SCALE);
    EXPECT_EQ(Read(REG_STATUS), CMD_ACCESS_WRITE & 0x3F);
}

// The listener hears the line rise and fall; the line itself is sampled apart from it.
TEST_P(BusDevice, ListenerHearsTheLineMove) {
    int told = 0;
    device.SetInterruptListener([&] { ++told; });
    Write(REG_INT_EN, EV_CMD);
    Write(REG_COMMAND, CMD_ENABLE);
    EXPECT_EQ(told, 0);
    scheduler.Advance(CompletionDelay(CMD_ENABLE));
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(device.InterruptAsserted());
    Write(REG_EV_ACK, EV_CMD);
    EXPECT_EQ(told, 2);
    EXPECT_FALSE(device.InterruptAsserted());

    device.SetInterruptListener(nullptr);
    Write(REG_COMMAND, CMD_DISABLE);
    scheduler.Advance(CompletionDelay(CMD_DISABLE));
    EXPECT_TRUE(device.InterruptAsserted());
    EXPECT_EQ(told, 2);
}

// Each BAR sizes to its region, and the configuration space is there only on PCI.
TEST_P(BusDevice, ConfigurationSpaceOnPciOnly) {
    std::array<std::uint8_t, 4> bytes = {0xAA, 0xAA, 0xAA, 0xAA};
    if (GetParam().profile.bus != CardBus::kPci) {
        EXPECT_EQ(device.ReadConfig(0, bytes.data(), 4), 0u);
        EXPECT_EQ(LoadLe32(bytes.data()), 0xAAAAAAAAu);
        EXPECT_EQ(device.WriteConfig(0x3C, bytes.data(), 1), 0u);
        return;
    }
    ASSERT_EQ(device.ReadConfig(0, bytes.data(), 4), 4u);
    EXPECT_EQ(LoadLe32(bytes.data()), GetParam().profile.PciIdentity());

    // Bridge: BAR3 the ports (region 0), BAR2 attribute memory (region 1); else BAR0 the window.
    const std::vector<std::uint32_t> bars =
        Windowed() ? std::vector<std::uint32_t>{0x10} : std::vector<std::uint32_t>{0x1C, 0x18};
    const std::vector<bus::Region> regions = device.Regions();
    ASSERT_EQ(bars.size(), regions.size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const std::array<std::uint8_t, 4> ones = {0xFF, 0xFF, 0xFF, 0xFF};
        EXPECT_EQ(device.WriteConfig(bars[i], ones.data(), 4), 4u);
        ASSERT_EQ(device.ReadConfig(bars[i], bytes.data(), 4), 4u);
        const bool io = regions[i].kind == RegionKind::kIoPorts;
        EXPECT_EQ(LoadLe32(bytes.data()) & 1u, io ? 1u : 0u) << i;
        EXPECT_EQ(~(LoadLe32(bytes.data()) & ~1u) + 1, regions[i].length) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPlacement, BusDevice, ::testing::ValuesIn(Placements()),
                         [](const auto& info) { return info.param.name; });

TEST(RegisterWindow, DecodesNothingPastTheRegisterFile) {
    CardHost host(MemoryMapped());
    bus::Device& device = host.device;
    for (const std::uint32_t offset : {REG_FILE_WINDOW_BYTES, kRegisterWindowBytes - 2}) {
        EXPECT_EQ(device.Read16(0, offset), 0xFFFF) << offset;
        EXPECT_EQ(device.Read8(0, offset + 1), 0xFF) << offset;
    }
    // Nothing aliases: the register a window's length further on keeps its value.
    device.Write16(0, REG_FILE_WINDOW_BYTES + 2 * REG_INT_EN, 0x0010);
    device.Write8(0, REG_FILE_WINDOW_BYTES + 2 * REG_INT_EN, 0x10);
    EXPECT_EQ(device.Read16(0, 2 * REG_INT_EN), 0);
}

using AttributeRegion = CardFixture;
constexpr std::size_t kAttribute = 1;  // of a bridged card

// Words of attribute memory pair a byte of card information with an odd byte, which reads 0.
TEST_F(AttributeRegion, WordsReadTheEvenByteAndZero) {
    for (const CardIdentityByte& identity : kCardIdentityPattern) {
        EXPECT_EQ(device.Read8(kAttribute, identity.attribute_offset + 1u), 0)
            << identity.attribute_offset;
        EXPECT_EQ(device.Read16(kAttribute, identity.attribute_offset), identity.value)
            << identity.attribute_offset;
    }
    // The word at the last byte reaches past the end, which reads all ones.
    EXPECT_EQ(device.Read16(kAttribute, ATTRIBUTE_MEMORY_BYTES - 1), 0xFF00);
}

TEST_F(AttributeRegion, WordWriteSetsTheOptionRegisterFromItsLowByte) {
    device.Write16(kAttribute, ATTRIBUTE_CONFIG_OPTION, 0x5541);
    EXPECT_EQ(device.Read16(kAttribute, ATTRIBUTE_CONFIG_OPTION), 0x0041);
    device.Write16(kAttribute, 0, 0x5555);  // the card information is read-only
    EXPECT_EQ(device.Read16(kAttribute, 0), kCardIdentityPattern[0].value);
}

}  // namespace
}  // namespace hvw::card::testing
