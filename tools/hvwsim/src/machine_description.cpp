#include "machine_description.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <optional>

namespace hvw::hvwsim {
namespace {

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Decimal, or hexadecimal after "0x"; the whole text must be the number.
std::optional<std::uint32_t> Number(std::string_view text, std::uint32_t maximum) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        value > maximum) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::array<std::uint8_t, 6>> MacAddress(std::string_view text) {
    std::array<std::uint8_t, 6> address{};
    for (std::size_t i = 0; i < address.size(); ++i) {
        if (text.size() < 2) {
            return std::nullopt;
        }
        const auto byte = Number(std::string("0x") + std::string(text.substr(0, 2)), 0xFF);
        if (!byte) {
            return std::nullopt;
        }
        address[i] = static_cast<std::uint8_t>(*byte);
        text.remove_prefix(2);
        if (i + 1 < address.size()) {
            if (text.empty() || (text.front() != ':' && text.front() != '-')) {
                return std::nullopt;
            }
            text.remove_prefix(1);
        }
    }
    if (!text.empty()) {
        return std::nullopt;
    }
    return address;
}

std::optional<win32::WindowsVersion> FamilyOf(const std::string& windows) {
    if (windows == "95") {
        return win32::WindowsVersion::kWindows95;
    }
    if (windows == "98") {
        return win32::WindowsVersion::kWindows98;
    }
    if (windows == "me") {
        return win32::WindowsVersion::kWindowsMe;
    }
    if (windows == "nt4") {
        return win32::WindowsVersion::kWindowsNt4;
    }
    if (windows == "2000") {
        return win32::WindowsVersion::kWindows2000;
    }
    if (windows == "xp") {
        return win32::WindowsVersion::kWindowsXp;
    }
    return std::nullopt;
}

// Applies one key; the answer is the reason it was refused, empty when taken.
using Setter = std::function<std::string(MachineDescription&, std::string_view)>;

Setter NumberInto(std::function<void(MachineDescription&, std::uint32_t)> store,
                  std::uint32_t maximum) {
    return [store, maximum](MachineDescription& d, std::string_view value) -> std::string {
        const auto number = Number(value, maximum);
        if (!number) {
            return "not a number up to " + std::to_string(maximum);
        }
        store(d, *number);
        return {};
    };
}

std::string SetWindows(MachineDescription& d, std::string_view value) {
    const auto family = FamilyOf(Lower(value));
    if (!family) {
        return "unknown Windows (95, 98, ME, NT4, 2000 or XP)";
    }
    d.windows = std::string(value);
    d.family = *family;
    return {};
}

std::string SetBus(MachineDescription& d, std::string_view value) {
    const std::string bus = Lower(value);
    if (bus == "pci") {
        d.card.bus = card::CardBus::kPci;
    } else if (bus == "isa") {
        d.card.bus = card::CardBus::kIsa;
    } else if (bus == "pcmcia") {
        d.card.bus = card::CardBus::kPcmcia;
    } else {
        return "unknown bus (pci, isa or pcmcia)";
    }
    return {};
}

std::string SetMacAddress(MachineDescription& d, std::string_view value) {
    const auto address = MacAddress(value);
    if (!address) {
        return "not a MAC address like 02:48:56:24:10:01";
    }
    d.card.mac_address = *address;
    return {};
}

std::string SetSerialNumber(MachineDescription& d, std::string_view value) {
    if (value.size() > 12) {
        return "longer than 12 characters";
    }
    d.card.serial_number = std::string(value);
    return {};
}

const Setter* FindSetter(const std::string& section, const std::string& key) {
    using D = MachineDescription;
    using U16 = std::uint16_t;
    static const std::pair<std::string_view, Setter> kMachine[] = {
        {"windows", SetWindows},
    };
    static const std::pair<std::string_view, Setter> kAdapter[] = {
        {"bus", SetBus},
        {"pci_vendor",
         NumberInto([](D& d, std::uint32_t v) { d.card.pci_vendor_id = static_cast<U16>(v); },
                    0xFFFF)},
        {"pci_device",
         NumberInto([](D& d, std::uint32_t v) { d.card.pci_device_id = static_cast<U16>(v); },
                    0xFFFF)},
        {"mac_address", SetMacAddress},
        {"serial_number", SetSerialNumber},
        {"primary_level",
         NumberInto(
             [](D& d, std::uint32_t v) { d.card.primary_supplier.top = static_cast<U16>(v); },
             0xFFFF)},
        {"station_level",
         NumberInto(
             [](D& d, std::uint32_t v) { d.card.station_supplier.top = static_cast<U16>(v); },
             0xFFFF)},
        {"generation",
         NumberInto([](D& d, std::uint32_t v) { d.card.mac_identity.major = static_cast<U16>(v); },
                    0xFFFF)},
        {"io_base", NumberInto([](D& d, std::uint32_t v) { d.card.io_base = v; }, 0xFFC0)},
        {"memory_base",
         NumberInto([](D& d, std::uint32_t v) { d.card.memory_base = v; }, 0xFFFFF000)},
        {"interrupt",
         NumberInto(
             [](D& d, std::uint32_t v) { d.card.interrupt_line = static_cast<std::uint8_t>(v); },
             15)},
    };
    const auto find = [&](const auto& table) -> const Setter* {
        for (const auto& [name, setter] : table) {
            if (name == key) {
                return &setter;
            }
        }
        return nullptr;
    };
    if (section == "machine") {
        return find(kMachine);
    }
    if (section == "adapter") {
        return find(kAdapter);
    }
    return nullptr;
}

}  // namespace

std::string DescriptionError::Message() const {
    return line == 0 ? reason : "line " + std::to_string(line) + ": " + reason;
}

std::variant<MachineDescription, DescriptionError> ParseMachineDescription(std::string_view text) {
    MachineDescription description;
    std::string section;
    unsigned line_number = 0;
    while (!text.empty()) {
        ++line_number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const std::size_t comment = line.find_first_of(";#");
        line = Trim(line.substr(0, comment));
        if (line.empty()) {
            continue;
        }
        if (line.front() == '[') {
            if (line.back() != ']') {
                return DescriptionError{line_number, "section header without ']'"};
            }
            section = Lower(Trim(line.substr(1, line.size() - 2)));
            if (section != "machine" && section != "adapter") {
                return DescriptionError{line_number, "unknown section [" + section + "]"};
            }
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return DescriptionError{line_number, "expected key = value"};
        }
        const std::string key = Lower(Trim(line.substr(0, equals)));
        const std::string_view value = Trim(line.substr(equals + 1));
        if (section.empty()) {
            return DescriptionError{line_number, "'" + key + "' outside a section"};
        }
        const Setter* setter = FindSetter(section, key);
        if (!setter) {
            return DescriptionError{line_number, "unknown key '" + key + "' in [" + section + "]"};
        }
        if (const std::string refused = (*setter)(description, value); !refused.empty()) {
            return DescriptionError{line_number, key + ": " + refused};
        }
    }
    return description;
}

}  // namespace hvw::hvwsim
