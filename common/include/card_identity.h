#pragma once

// How the adapter identifies itself on the bus: the PCI identities of the PC Card bridges that
// carry the controller, and the bytes of the card's attribute memory that the driver checks.

#include <array>
#include <cstdint>

// PCI identity as dword 0 of configuration space: (device id << 16) | vendor id.
constexpr std::uint32_t PciIdentity(std::uint16_t vendor_id, std::uint16_t device_id) {
    return (static_cast<std::uint32_t>(device_id) << 16) | vendor_id;
}

// Bridges whose BAR2 maps the card's attribute memory and BAR3 the controller's I/O ports. Every
// other PCI identity is a controller with memory-mapped registers.
inline constexpr std::array<std::uint32_t, 4> kBridgePciIdentities = {
    PciIdentity(0x1F7B, 0x4A2C),
    PciIdentity(0x1638, 0x1100),
    PciIdentity(0x16EC, 0x3685),
    PciIdentity(0x111A, 0x1023),
};

constexpr bool IsBridgePciIdentity(std::uint32_t identity) {
    for (const std::uint32_t bridge : kBridgePciIdentities) {
        if (bridge == identity) {
            return true;
        }
    }
    return false;
}

// Attribute memory of a bridged card: its card information structure sits at even byte addresses.
inline constexpr std::uint32_t ATTRIBUTE_MEMORY_BYTES = 1024;
inline constexpr std::uint32_t ATTRIBUTE_CONFIG_OPTION = 0x3E0;  // configuration option register

struct CardIdentityByte {
    std::uint16_t attribute_offset;
    std::uint8_t value;
};

// The card is ours when these bytes stand in its attribute memory: the first eleven bytes of its
// card information (the common-memory and attribute-memory device tuples) and the manufacturer
// identity tuple's four data bytes (manufacturer 0x5648, card 0x2410).
inline constexpr std::array<CardIdentityByte, 15> kCardIdentityPattern = {{
    {0x00, 0x01},
    {0x02, 0x03},
    {0x04, 0x00},
    {0x06, 0x00},
    {0x08, 0xFF},  // device tuple
    {0x0A, 0x17},
    {0x0C, 0x04},
    {0x0E, 0x67},
    {0x10, 0x5A},
    {0x12, 0x08},  // attribute device
    {0x14, 0xFF},  //   tuple
    {0x1A, 0x48},
    {0x1C, 0x56},
    {0x1E, 0x10},
    {0x20, 0x24},  // manufacturer tuple
}};
