/*
 * Writes a card profile to a stream as one run of comma-separated text. The stream operator runs
 * the helpers in a fixed order: placement, firmware, capabilities, record overrides and last the
 * names of other changed fields. Only the placement starts without a comma, so it has to come
 * first, and no helper adds a line end. Hex numbers go through one formatter that returns a
 * string, so the stream's own number format stays as the caller set it.
 */
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "card/card_profile.h"

namespace hvw::card {
namespace {

std::string Hex(unsigned value, int digits) {
    // The digit count is a minimum width: Hex(0x1f, 4) gives 001f, while a wider value prints in
    // full. The 16 bytes hold the eight digits of a 32-bit value and the NUL; a width above 15
    // would be cut short by snprintf.
    char text[16];
    std::snprintf(text, sizeof text, "%0*x", digits, value);
    return text;
}

const char* Placement(CardAttachment attachment) {
    switch (attachment) {
        case CardAttachment::kBridge:
            return "bridge";
        case CardAttachment::kMemoryMapped:
            return "memory-mapped";
        // PrintPlacement asks for this text only on PCI, where Attachment() never answers
        // kIoPorts, so the empty string does not reach the output.
        case CardAttachment::kIoPorts:
            break;
    }
    return "";
}

const char* BusName(CardBus bus) {
    switch (bus) {
        case CardBus::kIsa:
            return "isa";
        case CardBus::kPci:
            return "pci";
        case CardBus::kPcmcia:
            return "pcmcia";
    }
    return "bus ?";
}

void PrintPlacement(std::ostream& out, const CardProfile& profile) {
    out << BusName(profile.bus);
    const CardAttachment attachment = profile.Attachment();
    if (profile.bus == CardBus::kPci) {
        out << " " << Hex(profile.pci_vendor_id, 4) << ":" << Hex(profile.pci_device_id, 4) << " "
            << Placement(attachment) << ", subsystem " << Hex(profile.pci_subsystem_vendor_id, 4)
            << ":" << Hex(profile.pci_subsystem_id, 4) << " revision "
            << unsigned{profile.pci_revision};
    }
    // A bridge card passes both this test and the next and prints an io base and a memory base;
    // the other two kinds print one each.
    if (attachment != CardAttachment::kMemoryMapped) {
        out << ", io 0x" << Hex(profile.io_base, 4);
    }
    if (attachment != CardAttachment::kIoPorts) {
        out << ", memory 0x" << Hex(profile.memory_base, 8);
    }
    // The widening matters for a byte-sized field, which a stream would print as a character
    // instead of a number.
    out << ", interrupt " << unsigned{profile.interrupt_line};
}

void PrintFirmware(std::ostream& out, const CardProfile& profile) {
    out << ", mac ";
    for (std::size_t i = 0; i < profile.mac_address.size(); ++i) {
        out << (i == 0 ? "" : ":") << Hex(profile.mac_address[i], 2);
    }
    out << ", serial \"" << profile.serial_number << "\", generation "
        << profile.ControllerGeneration() << ", primary " << profile.primary_identity.major << "."
        << profile.primary_identity.minor << " level " << profile.PrimaryFirmwareLevel()
        << ", station " << profile.station_identity.major << "." << profile.station_identity.minor
        << " level " << profile.StationFirmwareLevel() << ", build " << profile.firmware_build
        << ", firmware id \"" << profile.firmware_id_text << "\"";
}

void PrintCapabilities(std::ostream& out, const CardProfile& profile) {
    out << ", channels 0x" << Hex(profile.channel_mask, 4) << ", domain 0x"
        << Hex(profile.regulatory_domain, 2) << ", phy " << unsigned{profile.phy_type} << ", "
        << (profile.privacy_implemented ? "privacy" : "no privacy") << ", "
        << (profile.strict_record_checks ? "strict" : "lax") << " record checks";
}

void PrintOverrides(std::ostream& out, const CardProfile& profile) {
    for (const auto& [rid, words] : profile.record_overrides) {
        out << ", record " << Hex(rid, 4);
        // An override without words stands for a record the card lacks; one with an empty word
        // list still exists and prints as a bare equals sign.
        if (!words) {
            out << " missing";
            continue;
        }
        out << " =";
        for (const std::uint16_t word : *words) {
            out << " " << Hex(word, 4);
        }
    }
}

// The fields tests seldom change, by name, where they differ from the default profile.
void PrintOtherChanges(std::ostream& out, const CardProfile& profile) {
    const CardProfile usual;
    std::vector<const char*> changed;
    const auto note = [&](bool differs, const char* name) {
        if (differs) {
            changed.push_back(name);
        }
    };
    note(profile.mac_identity.component_id != usual.mac_identity.component_id ||
             profile.mac_identity.variant != usual.mac_identity.variant ||
             profile.mac_identity.minor != usual.mac_identity.minor,
         "mac_identity");
    // Major and minor numbers are left out because PrintFirmware has already printed them; the
    // same holds for the station identity below.
    note(profile.primary_identity.component_id != usual.primary_identity.component_id ||
             profile.primary_identity.variant != usual.primary_identity.variant,
         "primary_identity");
    note(profile.station_identity.component_id != usual.station_identity.component_id ||
             profile.station_identity.variant != usual.station_identity.variant,
         "station_identity");
    // Both ranges come in by value, so levelling the top here changes neither profile. Ranges that
    // differ in their top alone are not named: 1 to 4 against 1 to 6 counts as equal.
    const auto range_differs = [](ComponentRange range, ComponentRange usual_range) {
        range.top = usual_range.top;
        return range != usual_range;
    };
    note(range_differs(profile.primary_supplier, usual.primary_supplier), "primary_supplier");
    note(range_differs(profile.station_supplier, usual.station_supplier), "station_supplier");
    note(profile.modem_supplier != usual.modem_supplier, "modem_supplier");
    note(profile.controller_supplier != usual.controller_supplier, "controller_supplier");
    note(profile.modem_actor != usual.modem_actor, "modem_actor");
    note(profile.controller_actor != usual.controller_actor, "controller_actor");
    note(profile.download_buffer != usual.download_buffer, "download_buffer");
    note(profile.card_information != usual.card_information, "card_information");
    // This field and the next two are named whenever they hold anything, without a look at the
    // default profile.
    note(!profile.flash_image.empty(), "flash_image");
    note(!profile.flash_card_information.empty(), "flash_card_information");
    note(!profile.production_data.empty(), "production_data");
    if (changed.empty()) {
        return;
    }
    out << ", also changed:";
    for (const char* name : changed) {
        out << " " << name;
    }
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const CardProfile& profile) {
    PrintPlacement(out, profile);
    PrintFirmware(out, profile);
    PrintCapabilities(out, profile);
    PrintOverrides(out, profile);
    PrintOtherChanges(out, profile);
    return out;
}

}  // namespace hvw::card
