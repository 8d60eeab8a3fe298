#include "machine_description.h"

#include <gtest/gtest.h>

namespace hvw::hvwsim {
namespace {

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
    ASSERT_TRUE(std::holds_alternative<MachineDescription>(parsed))
        << std::get<DescriptionError>(parsed).Message();
    const MachineDescription& d = std::get<MachineDescription>(parsed);
    EXPECT_EQ(d.family, win32::WindowsVersion::kWindows98);
    EXPECT_EQ(d.windows, "98");
    EXPECT_EQ(d.card.bus, card::CardBus::kPci);
    EXPECT_EQ(d.card.pci_vendor_id, 0x1234);
    EXPECT_EQ(d.card.pci_device_id, 4660);
    EXPECT_EQ(d.card.mac_address, (std::array<std::uint8_t, 6>{2, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE}));
    EXPECT_EQ(d.card.serial_number, "SN0001");
    EXPECT_EQ(d.card.primary_supplier.top, 3);
    EXPECT_EQ(d.card.station_supplier.top, 9);
    EXPECT_EQ(d.card.ControllerGeneration(), 1);
    EXPECT_EQ(d.card.io_base, 0x300u);
    EXPECT_EQ(d.card.memory_base, 0xF5000000u);
    EXPECT_EQ(d.card.interrupt_line, 11);
}

TEST(MachineDescription, EmptyFileIsTheDefaultMachine) {
    const auto parsed = ParseMachineDescription("");
    ASSERT_TRUE(std::holds_alternative<MachineDescription>(parsed));
    EXPECT_EQ(std::get<MachineDescription>(parsed).family, win32::WindowsVersion::kWindowsXp);
}

TEST(MachineDescription, RefusesWithLineAndReason) {
    const std::pair<const char*, const char*> cases[] = {
        {"[machine]\nwindows = 3.1\n", "line 2: windows: unknown Windows"},
        {"[machine]\n[disk]\n", "line 2: unknown section [disk]"},
        {"[adapter\n", "line 1: section header without ']'"},
        {"bus = pci\n", "line 1: 'bus' outside a section"},
        {"[adapter]\ncolour = red\n", "line 2: unknown key 'colour' in [adapter]"},
        {"[adapter]\nbus\n", "line 2: expected key = value"},
        {"[adapter]\nbus = usb\n", "line 2: bus: unknown bus"},
        {"[adapter]\npci_vendor = 0x10000\n", "line 2: pci_vendor: not a number up to 65535"},
        {"[adapter]\ninterrupt = 10x\n", "line 2: interrupt: not a number"},
        {"[adapter]\nmac_address = 02:48:56:24:10\n", "line 2: mac_address: not a MAC address"},
        {"[adapter]\nmac_address = 02:48:56:24:10:01:02\n", "line 2: mac_address: not a MAC"},
        {"[adapter]\nserial_number = 0123456789ABC\n", "line 2: serial_number: longer than 12"},
    };
    for (const auto& [text, message] : cases) {
        const auto parsed = ParseMachineDescription(text);
        ASSERT_TRUE(std::holds_alternative<DescriptionError>(parsed)) << text;
        EXPECT_NE(std::get<DescriptionError>(parsed).Message().find(message), std::string::npos)
            << std::get<DescriptionError>(parsed).Message();
    }
}

}  // namespace
}  // namespace hvw::hvwsim
