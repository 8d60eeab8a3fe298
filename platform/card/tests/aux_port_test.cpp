/*
 * Drives the auxiliary port as a host does: put three keys in the parameter registers, request
 * opening through the control register, wait for it to settle, then seek by page and offset and
 * move words through the data register. The helpers wrap these steps. Memory is preset and
 * inspected through the card object, which works without the port, so a test can tell what the
 * port moved from what was there. The last test leaves the port closed and checks where the
 * profile's bytes land.
 */
#include <vector>

#include "card/card_memory_map.h"
#include "card/card_timing.h"
#include "card_fixture.h"

namespace hvw::card::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Words = std::vector<std::uint16_t>;

void WriteKeys(CardHost& host) {
    host.Write(REG_PARAM0, AUX_KEY0);
    host.Write(REG_PARAM1, AUX_KEY1);
    host.Write(REG_PARAM2, AUX_KEY2);
}

// Gives false when the port does not report opened while polling. The keys go first because the
// control write is what examines them.
bool OpenPort(CardHost& host) {
    WriteKeys(host);
    host.Write(REG_CONTROL, AUX_CONTROL_OPEN);
    return host.PollUntil([&] { return host.Read(REG_CONTROL) == AUX_CONTROL_OPENED; });
}

// A page is 128 bytes, so the address is page * 128 + offset: page 2 with offset 4 means 0x104.
void Seek(CardHost& host, std::uint16_t page, std::uint16_t offset) {
    host.Write(REG_AUX_PAGE, page);
    host.Write(REG_AUX_OFFSET, offset);
}

Words ReadAuxWords(CardHost& host, std::size_t count) {
    Words words;
    // Each read of an open port advances the address, so no new seek is needed between words.
    for (std::size_t i = 0; i < count; ++i) {
        words.push_back(host.Read(REG_AUX_DATA));
    }
    return words;
}

// The PCI ids alone turn a profile into a memory-mapped one; its other fields stay as passed in.
CardProfile MemoryMapped(CardProfile profile = {}) {
    profile.pci_vendor_id = 0x1260;
    profile.pci_device_id = 0x3873;
    return profile;
}

TEST(AuxPort, OpensAndClosesOnlyWithTheKeysInPlaceAndSettlesAfterAWhile) {
    CardHost host;
    host.Write(REG_PARAM0, AUX_KEY0);
    host.Write(REG_PARAM1, AUX_KEY1);
    host.Write(REG_PARAM2, 0);
    host.Write(REG_CONTROL, AUX_CONTROL_OPEN);
    host.scheduler.Advance(1000);
    // An accepted request would read as open or opened by now, so closed shows that it was
    // ignored.
    EXPECT_EQ(host.Read(REG_CONTROL), AUX_CONTROL_CLOSED) << "one key wrong";

    WriteKeys(host);
    host.Write(REG_CONTROL, AUX_CONTROL_OPEN);
    // Until the settle time has passed, the register reads back the request itself.
    EXPECT_EQ(host.Read(REG_CONTROL), AUX_CONTROL_OPEN) << "not settled yet";
    host.scheduler.Advance(kAuxPortSettleMicros);
    EXPECT_EQ(host.Read(REG_CONTROL), AUX_CONTROL_OPENED);
    EXPECT_TRUE(host.card.Inspect().AuxPortOpen());

    // Closing needs the keys too; they are still in the parameter registers from the opening.
    host.Write(REG_CONTROL, AUX_CONTROL_CLOSE);
    EXPECT_EQ(host.Read(REG_CONTROL), AUX_CONTROL_CLOSE);
    host.scheduler.Advance(kAuxPortSettleMicros);
    EXPECT_EQ(host.Read(REG_CONTROL), AUX_CONTROL_CLOSED);
}

TEST(AuxPort, NeverSettlesWhenTheKnobSaysSo) {
    CardHost host;
    host.card.Faults().aux_port_never_settles = true;
    EXPECT_FALSE(OpenPort(host));
    // The request stays pending, and a pending port does not count as open.
    EXPECT_EQ(host.Read(REG_CONTROL), AUX_CONTROL_OPEN);
    EXPECT_FALSE(host.card.Inspect().AuxPortOpen());
}

TEST(AuxPort, DataAdvancesByAWordAndCarriesIntoThePage) {
    CardHost host;
    const Bytes bytes = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
    // Starts four bytes before the end of a 128-byte page, so the third word lies in the next
    // page.
    host.card.Firmware().PresetMemory(kRamStart + 0x7C, bytes);
    ASSERT_TRUE(OpenPort(host));
    const std::uint16_t page = kRamStart >> 7;
    Seek(host, page, 0x7C);
    EXPECT_EQ(ReadAuxWords(host, 3), (Words{0x2211, 0x4433, 0x6655}));
    // Three words from 0x7C reach 0x82, which is one page further and offset 2.
    EXPECT_EQ(host.Read(REG_AUX_PAGE), page + 1);
    EXPECT_EQ(host.Read(REG_AUX_OFFSET), 0x02);

    // The first write fills the last word of the page and the second the first word of the next,
    // yet the four bytes are adjacent in memory.
    Seek(host, page, 0x7E);
    host.Write(REG_AUX_DATA, 0xBEEF);
    host.Write(REG_AUX_DATA, 0xCAFE);
    EXPECT_EQ(host.card.Inspect().Memory(kRamStart + 0x7E, 4), (Bytes{0xEF, 0xBE, 0xFE, 0xCA}));
}

TEST(AuxPort, ClosedPortMovesNothing) {
    CardHost host;
    host.card.Firmware().PresetMemory(kRamStart, Bytes{0x12, 0x34});
    Seek(host, kRamStart >> 7, 0);
    EXPECT_EQ(host.Read(REG_AUX_DATA), 0);
    host.Write(REG_AUX_DATA, 0xFFFF);
    // A closed port leaves the address alone as well as the data.
    EXPECT_EQ(host.Read(REG_AUX_OFFSET), 0);
    EXPECT_EQ(host.card.Inspect().Memory(kRamStart, 2), (Bytes{0x12, 0x34}));
}

TEST(AuxPort, WritesReachRamButNeverTheNonVolatileMemory) {
    CardHost host;
    ASSERT_TRUE(OpenPort(host));
    Seek(host, kGeneration2Flash.production_data >> 7, 0);
    host.Write(REG_AUX_DATA, 0x1234);
    // Still 0xFF
    EXPECT_EQ(host.card.Inspect().Memory(kGeneration2Flash.production_data, 2),
              (Bytes{0xFF, 0xFF}));
}

// Where a page lands: a memory-mapped controller has 19 address lines in the first window, and
// the second window shows the non-volatile memory by 17; generation 1 is read at its view.
TEST(AuxPort, PagesLandWhereTheAddressLinesTakeThem) {
    const Bytes pda = {0xA1, 0xB2, 0xC3, 0xD4};
    const Bytes nothing = {0xFF, 0xFF, 0xFF, 0xFF};
    struct Case {
        const char* name;
        bool memory_mapped;
        std::uint16_t generation;
        std::uint16_t page;
        std::uint16_t offset;
        Bytes expected;
    };
    // Page 0xFE00 stands for 0x7F0000. Nineteen address lines cut that to 0x70000, the address of
    // page 0x0E00, so a mapped card finds the data at both pages and an io card just at the first.
    // Seventeen lines leave 0x10000, which is page 0x0200 in the second window. Offset bit 0x1000
    // selects that window.
    const Case cases[] = {
        {"io 0xFE00", false, 2, 0xFE00, 0, pda},
        {"io 0xE00", false, 2, 0x0E00, 0, nothing},
        {"io second window 0xFE00", false, 2, 0xFE00, 0x1000, pda},
        {"mapped 0xFE00", true, 2, 0xFE00, 0, pda},
        {"mapped 0xE00", true, 2, 0x0E00, 0, pda},
        {"mapped second window 0x200", true, 2, 0x0200, 0x1000, pda},
        {"gen 1 read view 0x7200", false, 1, 0x7200, 0, pda},
        {"gen 1 programming address 0x7E00", false, 1, 0x7E00, 0, nothing},
        {"gen 1 second window 0x7200", false, 1, 0x7200, 0x1000, pda},
    };
    for (const Case& c : cases) {
        CardProfile profile = c.memory_mapped ? MemoryMapped() : CardProfile{};
        profile.mac_identity.major = c.generation;
        profile.production_data = pda;
        CardHost host(profile);
        ASSERT_TRUE(OpenPort(host));
        Seek(host, c.page, c.offset);
        const Words words = ReadAuxWords(host, 2);
        // Splits the words low byte first, back into memory order.
        const Bytes got = {
            static_cast<std::uint8_t>(words[0]), static_cast<std::uint8_t>(words[0] >> 8),
            static_cast<std::uint8_t>(words[1]), static_cast<std::uint8_t>(words[1] >> 8)};
        EXPECT_EQ(got, c.expected) << c.name;
        // Two words add 4, so 0x1000 becomes 0x1004.
        EXPECT_EQ(host.Read(REG_AUX_OFFSET), c.offset | 4) << c.name << ": window bit kept";
    }
}

TEST(CardMemory, ProfileBytesStartAtTheGenerationsAddresses) {
    for (const std::uint16_t generation : {1, 2}) {
        CardProfile profile;
        profile.mac_identity.major = generation;
        profile.flash_image = {1, 2, 3};
        profile.flash_card_information = {0x01, 0x03};
        profile.production_data = {0x02, 0x00};
        const CardHost host(profile);
        const MacController& card = host.card;
        const FlashLayout& layout = FlashLayoutFor(generation);
        // The fourth byte lies past the three-byte image and reads 0xFF.
        EXPECT_EQ(card.Inspect().Memory(layout.image, 4), (Bytes{1, 2, 3, 0xFF})) << generation;
        EXPECT_EQ(card.Inspect().Memory(layout.card_information, 2), (Bytes{0x01, 0x03}));
        EXPECT_EQ(card.Inspect().Memory(layout.production_data, 2), (Bytes{0x02, 0x00}));
        // The image also shows at the read view, and the second window repeats the production data
        // with its bit set in the address.
        EXPECT_EQ(card.Inspect().Memory(layout.read_view, 3), (Bytes{1, 2, 3}));
        EXPECT_EQ(card.Inspect().Memory(kSecondWindow | layout.production_data, 2),
                  (Bytes{0x02, 0x00}));
    }
}

}  // namespace
}  // namespace hvw::card::testing
