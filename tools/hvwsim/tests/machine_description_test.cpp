/*
 * Checks how the text of a machine description becomes either a MachineDescription or a
 * DescriptionError. Each test passes literal text to ParseMachineDescription and looks at which
 * alternative the returned variant holds. Accepted text is compared field by field, with the
 * values that fill in for keys left out. Refused text is compared by its message, which names the
 * line and the reason.
 */
#include "machine_description.h"

#include <gtest/gtest.h>

namespace hvw::hvwsim {
namespace {

// The text mixes the spellings the parser accepts: a ';' comment line, a '#' comment behind a
// value, one line ending in CR LF, section names in either case, hex and decimal numbers, and
// dashes in the MAC address.
TEST(MachineDescription, ReadsEveryKey) {
    const auto parsed = ParseMachineDescription(
        "; a lab machine\n"
        "[Machine]\n"
        "windows = 98\n"
        "\n"
        "[adapter]\n"
        "bus = PCI\n"
        "pci_vendor = 0x1234\r\n"
        "pci_device = 4660   # decimal works too\n"
        "mac_address = 02-aa-bb-cc-dd-ee\n"
        "serial_number = SN0001\n"
        "primary_level = 3\n"
        "station_level = 0x9\n"
        "generation = 1\n"
        "io_base = 0x300\n"
        "memory_base = 0xF5000000\n"
        "interrupt = 11\n");
    // The streamed part is evaluated only when the assertion fails, so std::get does not throw on
    // a good parse.
    ASSERT_TRUE(std::holds_alternative<MachineDescription>(parsed))
        << std::get<DescriptionError>(parsed).Message();
    const MachineDescription& d = std::get<MachineDescription>(parsed);
    EXPECT_EQ(d.family, win32::WindowsVersion::kWindows98);
    // The text of the value is kept beside the family it selects.
    EXPECT_EQ(d.windows, "98");
    EXPECT_EQ(d.stations[0].bus, card::CardBus::kPci);
    EXPECT_EQ(d.stations[0].pci_vendor_id, 0x1234);
    // 4660 is 0x1234, so the decimal and the hex spelling give the same number.
    EXPECT_EQ(d.stations[0].pci_device_id, 4660);
    EXPECT_EQ(d.stations[0].mac_address,
              (std::array<std::uint8_t, 6>{2, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE}));
    EXPECT_EQ(d.stations[0].serial_number, "SN0001");
    // A level from the text becomes the top of its supplier entry, in decimal or hex.
    EXPECT_EQ(d.stations[0].primary_supplier.top, 3);
    EXPECT_EQ(d.stations[0].station_supplier.top, 9);
    EXPECT_EQ(d.stations[0].ControllerGeneration(), 1);
    EXPECT_EQ(d.stations[0].io_base, 0x300u);
    EXPECT_EQ(d.stations[0].memory_base, 0xF5000000u);
    EXPECT_EQ(d.stations[0].interrupt_line, 11);
}

TEST(MachineDescription, EmptyFileIsTheDefaultMachine) {
    // No section is required: empty text is no error and describes a Windows XP machine.
    const auto parsed = ParseMachineDescription("");
    ASSERT_TRUE(std::holds_alternative<MachineDescription>(parsed));
    EXPECT_EQ(std::get<MachineDescription>(parsed).family, win32::WindowsVersion::kWindowsXp);
}

// Sections may come in any order: [adapter 3] stands before [adapter 2] here. [adapter] and
// [Adapter 1] name the same station, so the serial number of one and the port base of the other
// meet in stations[0].
TEST(MachineDescription, NumberedAdapterSectionsAddStationsWithDefaultsOfTheirOwn) {
    const auto parsed = ParseMachineDescription(
        "[adapter 3]\nbus = pcmcia\n"
        "[Adapter 1]\nserial_number = FIRST\n"
        "[adapter 2]\n"
        "[adapter]\nio_base = 0x300\n");
    ASSERT_TRUE(std::holds_alternative<MachineDescription>(parsed))
        << std::get<DescriptionError>(parsed).Message();
    const std::vector<card::CardProfile>& stations = std::get<MachineDescription>(parsed).stations;
    ASSERT_EQ(stations.size(), 3u);
    EXPECT_EQ(stations[0].serial_number, "FIRST");
    EXPECT_EQ(stations[0].io_base, 0x300u);
    // An empty [adapter 2] section is enough to add the station, with resources that differ from
    // the first one's.
    EXPECT_EQ(stations[1].io_base, 0xE100u);
    EXPECT_EQ(stations[1].memory_base, 0xF4100000u);
    EXPECT_EQ(stations[1].interrupt_line, 11);
    EXPECT_EQ(stations[1].mac_address[5], 0x02);
    EXPECT_EQ(stations[1].serial_number, "HVW000000002");
    EXPECT_EQ(stations[2].bus, card::CardBus::kPcmcia);
    // The default port base rises by 0x100 with each station, here from 0xE100 to 0xE200; giving
    // the bus does not change it.
    EXPECT_EQ(stations[2].io_base, 0xE200u);
}

TEST(MachineDescription, RefusesStationsOutOfTheirNumbering) {
    const std::pair<const char*, const char*> cases[] = {
        {"[adapter]\n[adapter 3]\n", "line 2: [adapter 3] without [adapter 2]"},
        {"[adapter 2]\nbus = isa\n", "line 1: [adapter 2] without [adapter 1]"},
        {"[adapter 5]\n", "line 1: unknown section [adapter 5]"},
        {"[adapter 0]\n", "line 1: unknown section [adapter 0]"},
        {"[adapter 02]\n", "line 1: unknown section [adapter 02]"},
        {"[adapter 2]\ncolour = red\n", "line 2: unknown key 'colour' in [adapter 2]"},
    };
    for (const auto& [text, message] : cases) {
        const auto parsed = ParseMachineDescription(text);
        ASSERT_TRUE(std::holds_alternative<DescriptionError>(parsed)) << text;
        EXPECT_EQ(std::get<DescriptionError>(parsed).Message(), message);
    }
}

TEST(MachineDescription, RefusesWithLineAndReason) {
    // Several rows sit just past a limit: 0xFFC1 is one above the highest port base, 65536 one
    // above the highest level, and the serial number has 13 characters where 12 fit. The MAC rows
    // have five and seven bytes, and 10x shows that digits followed by other text are refused.
    const std::pair<const char*, const char*> cases[] = {
        {"[machine]\nwindows = 3.1\n", "line 2: windows: unknown Windows"},
        {"[machine]\n[disk]\n", "line 2: unknown section [disk]"},
        {"[adapter\n", "line 1: section header without ']'"},
        {"bus = pci\n", "line 1: 'bus' outside a section"},
        {"[adapter]\ncolour = red\n", "line 2: unknown key 'colour' in [adapter]"},
        {"[adapter]\nbus\n", "line 2: expected key = value"},
        {"[adapter]\nbus = usb\n", "line 2: bus: unknown bus"},
        {"[adapter]\npci_vendor = 0x10000\n", "line 2: pci_vendor: not a number up to 0xFFFF"},
        {"[adapter]\nio_base = 0xFFC1\n", "line 2: io_base: not a number up to 0xFFC0"},
        {"[adapter]\nmemory_base = 0xFFFFF001\n", "memory_base: not a number up to 0xFFFFF000"},
        {"[adapter]\nstation_level = 65536\n", "station_level: not a number up to 65535"},
        {"[adapter]\ninterrupt = 16\n", "line 2: interrupt: not a number up to 15"},
        {"[adapter]\ninterrupt = 10x\n", "line 2: interrupt: not a number"},
        {"[adapter]\nmac_address = 02:48:56:24:10\n", "line 2: mac_address: not a MAC address"},
        {"[adapter]\nmac_address = 02:48:56:24:10:01:02\n", "line 2: mac_address: not a MAC"},
        {"[adapter]\nserial_number = 0123456789ABC\n", "line 2: serial_number: longer than 12"},
    };
    for (const auto& [text, message] : cases) {
        const auto parsed = ParseMachineDescription(text);
        ASSERT_TRUE(std::holds_alternative<DescriptionError>(parsed)) << text;
        // Searched for rather than compared whole, since some rows give only a part of the
        // message.
        EXPECT_NE(std::get<DescriptionError>(parsed).Message().find(message), std::string::npos)
            << std::get<DescriptionError>(parsed).Message();
    }
}

}  // namespace
}  // namespace hvw::hvwsim
