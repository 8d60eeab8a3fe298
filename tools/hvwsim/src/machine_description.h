#pragma once

// The machine description hvwsim boots from: an INI file naming the Windows family and the
// adapter. Every key is optional; what is left out keeps the card model's default.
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

#include <string>
#include <string_view>
#include <variant>

#include "card/card_profile.h"
#include "win32/windows_version.h"

namespace hvw::hvwsim {

struct MachineDescription {
    std::string windows = "XP";
    win32::WindowsVersion family = win32::WindowsVersion::kWindowsXp;
    card::CardProfile card;
};

struct DescriptionError {
    unsigned line = 0;  // 0: the file as a whole
    std::string reason;
    std::string Message() const;
};

std::variant<MachineDescription, DescriptionError> ParseMachineDescription(std::string_view text);

}  // namespace hvw::hvwsim
