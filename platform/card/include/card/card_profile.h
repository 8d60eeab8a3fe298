#pragma once

// What a machine description says about the adapter: how it sits on the bus, who it is, and the
// facts its firmware reports. Every field has a plausible default, so CardProfile{} is a working
// bridged card.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hvw::card {

// The NDIS interface types the adapter can sit on.
enum class CardBus : std::uint8_t { kIsa = 1, kPci = 5, kPcmcia = 8 };

// How the host reaches the register file. Decided by the bus and, on PCI, by the identity: the
// four bridge identities carry attribute memory (BAR2) and I/O ports (BAR3); any other PCI
// identity maps the registers into memory (BAR0).
enum class CardAttachment { kIoPorts, kBridge, kMemoryMapped };

// The memory window (BAR0) of a memory-mapped controller.
inline constexpr std::uint32_t kRegisterWindowBytes = 4096;

// {component id, variant, major, minor} of an identity record.
struct ComponentIdentity {
    std::uint16_t component_id = 0;
    std::uint16_t variant = 0;
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    friend bool operator==(const ComponentIdentity&, const ComponentIdentity&) = default;
};

// {role, interface id, variant, bottom, top} of a range record.
struct ComponentRange {
    std::uint16_t role = 0;
    std::uint16_t interface_id = 0;
    std::uint16_t variant = 0;
    std::uint16_t bottom = 0;
    std::uint16_t top = 0;
    friend bool operator==(const ComponentRange&, const ComponentRange&) = default;
};

struct CardProfile {
    CardBus bus = CardBus::kPci;
    std::uint16_t pci_vendor_id = 0x1638;  // a bridge identity
    std::uint16_t pci_device_id = 0x1100;
    std::uint16_t pci_subsystem_vendor_id = 0x5648;
    std::uint16_t pci_subsystem_id = 0x2410;
    std::uint8_t pci_revision = 0x02;

    // Resources as the machine's firmware assigned them: the I/O ports of the register file
    // (bridge, ISA, PCMCIA), the memory window (bridge: attribute memory; memory-mapped: the
    // registers) and the interrupt line.
    std::uint32_t io_base = 0xE000;
    std::uint32_t memory_base = 0xF4000000;
    std::uint8_t interrupt_line = 10;

    std::array<std::uint8_t, 6> mac_address = {0x02, 0x48, 0x56, 0x24, 0x10, 0x01};
    std::string serial_number = "HVW000000001";  // up to 12 characters

    // Controller generation = major of the MAC identity: 1 and 2 are the two generations.
    ComponentIdentity mac_identity = {0x0031, 0, 2, 1};
    ComponentIdentity primary_identity = {0x0032, 0, 1, 2};
    ComponentIdentity station_identity = {0x0033, 0, 1, 7};
    // The firmware levels are the ranges' tops (the driver's paths differ for station levels 4
    // to 8).
    ComponentRange primary_supplier = {1, 0x0004, 1, 1, 2};
    ComponentRange station_supplier = {1, 0x0005, 1, 1, 8};
    ComponentRange modem_supplier = {1, 0x0001, 1, 1, 1};
    ComponentRange controller_supplier = {1, 0x0002, 1, 1, 1};
    ComponentRange modem_actor = {2, 0x0001, 1, 1, 1};
    ComponentRange controller_actor = {2, 0x0002, 1, 1, 1};
    std::uint16_t firmware_build = 4;
    // RID_FIRMWARE_ID's text; the driver keeps what stands before the first '.'.
    std::string firmware_id_text = "HVW2410A-STA.bin";

    std::uint16_t channel_mask = 0x07FF;  // bit n - 1 = channel n
    std::uint8_t regulatory_domain = 0x10;
    std::uint8_t phy_type = 2;
    // Without privacy the firmware has no WEP records (keys, key id, flags, key presence) and
    // refuses writes to them; shared-key authentication is refused too.
    bool privacy_implemented = true;

    // The firmware checks every record written against its own ranges (record_rules.cpp) and
    // refuses writes to records it does not have or that only it writes. Off: any well-formed
    // record is committed as written.
    bool strict_record_checks = true;

    // Per-record deviations from the records above, applied after them and again at every
    // initialise: other words (any length, e.g. a short record), or none for a record this
    // firmware lacks.
    std::map<std::uint16_t, std::optional<std::vector<std::uint16_t>>> record_overrides;

    // {page, offset, length} of the controller's download buffer in card memory.
    std::array<std::uint16_t, 3> download_buffer = {0x0800, 0x0000, 0x2000};

    // What the non-volatile memory holds at first, each at its generation's address
    // (card_memory_map.h); the rest of it is erased (0xFF).
    std::vector<std::uint8_t> flash_image;
    std::vector<std::uint8_t> flash_card_information;
    std::vector<std::uint8_t> production_data;

    // The card information structure in attribute memory, one byte per even address. The default
    // starts with the identity the driver checks (kCardIdentityPattern in common/).
    std::vector<std::uint8_t> card_information = DefaultCardInformation();

    static std::vector<std::uint8_t> DefaultCardInformation();

    CardAttachment Attachment() const;
    std::uint32_t PciIdentity() const;
    std::uint16_t ControllerGeneration() const { return mac_identity.major; }
    std::uint16_t PrimaryFirmwareLevel() const { return primary_supplier.top; }
    std::uint16_t StationFirmwareLevel() const { return station_supplier.top; }
};

// One line for test failure messages and traces: the bus and PCI identity, the resources, the
// address and serial, the firmware identities and levels, the capabilities and the record
// overrides in full; the fields a profile seldom changes are named only when they differ from
// CardProfile{}.
std::ostream& operator<<(std::ostream& out, const CardProfile& profile);

}  // namespace hvw::card
