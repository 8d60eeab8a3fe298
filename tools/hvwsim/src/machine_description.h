#pragma once

// The machine description hvwsim boots from: an INI file naming the Windows family and the
// stations, our adapters on it. Every key is optional; what is left out keeps the default.
//
//   [machine]
//   windows = XP              ; 95, 98, ME, NT4, 2000 or XP
//   [adapter]
//   bus = pci                 ; pci, isa or pcmcia
//   pci_vendor = 0x1638       ; PCI identity (bridged: the four bridge identities)
//   pci_device = 0x1100
//   mac_address = 02:48:56:24:10:01
//   serial_number = HVW000000001
//   primary_level = 2         ; firmware levels (tops of the supplier ranges)
//   station_level = 8
//   generation = 2            ; controller generation (major of the MAC identity)
//   io_base = 0xE000          ; where the firmware put the card's resources
//   memory_base = 0xF4000000
//   interrupt = 10
//   flash_image = card.hex    ; the non-volatile memory's first contents, in the firmware
//   production_data = card.pda ;   tool's formats (read when the machine is built)
//   [adapter 2]               ; a second station, up to [adapter 4]; [adapter 1] is [adapter]
//   bus = isa
//
// and the air around them (network_description.h): [network SSID] sections for access points,
// [ibss peer SSID] for IBSS members.
//
// Station n (from 1) is installed as adapter instance n - 1 and booted in that order. Its
// defaults keep stations apart: ports 0xE000 + 0x100 (n - 1), memory 0xF4000000 + 0x100000 (n - 1),
// interrupt 9 + n, and n as the last byte of the MAC address and the last digit of the serial.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "card/card_profile.h"
#include "network_description.h"
#include "win32/windows_version.h"

namespace hvw::hvwsim {

inline constexpr unsigned kMaxStations = 4;

// Files a station's card memory starts from; empty: none.
struct CardFiles {
    std::string flash_image;      // S-records, placed by their addresses
    std::string production_data;  // a .pda text
};

struct MachineDescription {
    std::string windows = "XP";
    win32::WindowsVersion family = win32::WindowsVersion::kWindowsXp;
    std::vector<card::CardProfile> stations = {card::CardProfile{}};  // at least one
    std::vector<CardFiles> card_files = {CardFiles{}};                // one per station
    std::vector<NetworkDescription> networks;
    std::vector<PeerDescription> peers;
};

// What station `station` (0 for the first) is when its section leaves a key out.
card::CardProfile StationDefaults(unsigned station);

struct DescriptionError {
    unsigned line = 0;  // 0: the file as a whole
    std::string reason;
    std::string Message() const;
};

std::variant<MachineDescription, DescriptionError> ParseMachineDescription(std::string_view text);

}  // namespace hvw::hvwsim
