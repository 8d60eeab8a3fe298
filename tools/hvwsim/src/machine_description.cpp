/*
 * Turns the text of a machine description into a MachineDescription, or into the first error met
 * with its line number. The parser goes line by line: a header selects the current section, adding
 * a station, network or peer where needed, and each key that follows is applied to that section.
 * Setters share one convention, an empty string for a value taken and a reason for one refused,
 * and an unknown key is told apart by nullopt. Gaps in the station numbers can only be judged once
 * all the headers have been read.
 */
#include "machine_description.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <optional>

#include "number_text.h"

namespace hvw::hvwsim {
namespace {

// The result is a view into the caller's text, so it lives only as long as that text. '\r' counts
// as blank, which lets files with CRLF line ends parse like any other.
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
    // tolower is undefined for negative values, so each character passes through as unsigned char;
    // a plain char above 0x7F could be negative.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Matches lower-case text only; SetWindows lowers the value first.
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
using MachineSetter = std::string (*)(MachineDescription&, std::string_view);
using CardSetter = std::function<std::string(card::CardProfile&, std::string_view)>;

// How a refusal states the limit: addresses and PCI identities are hex by nature, so their
// limit is given in hex as well.
enum class Limit { kDecimal, kHex };

std::string LimitText(std::uint32_t maximum, Limit limit) {
    if (limit == Limit::kDecimal) {
        return std::to_string(maximum);
    }
    // Room for the longest case, "0xFFFFFFFF" and its terminator, 11 characters in all.
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", maximum);
    return text;
}

// Builds a setter that parses the value against maximum and passes the number to store. The stores
// narrow with a cast, so maximum must fit the field they write: 0xFFFF for a 16-bit one. The
// closure keeps its own copies of store and the limits, because it outlives this call in the table
// of keys.
CardSetter NumberInto(std::function<void(card::CardProfile&, std::uint32_t)> store,
                      std::uint32_t maximum, Limit limit = Limit::kDecimal) {
    return [store, maximum, limit](card::CardProfile& card, std::string_view value) -> std::string {
        const auto number = ParseNumber(value, maximum);
        if (!number) {
            // With maximum 0xFFFF this reads "not a number up to 0xFFFF" for kHex and "not a
            // number up to 65535" for kDecimal.
            return "not a number up to " + LimitText(maximum, limit);
        }
        store(card, *number);
        return {};
    };
}

std::string SetWindows(MachineDescription& d, std::string_view value) {
    const auto family = FamilyOf(Lower(value));
    if (!family) {
        return "unknown Windows (95, 98, ME, NT4, 2000 or XP)";
    }
    // The text is kept as the file spells it, "xp" staying "xp", beside the family it stands for;
    // both change together or not at all.
    d.windows = std::string(value);
    d.family = *family;
    return {};
}

std::string SetBus(card::CardProfile& card, std::string_view value) {
    const std::string bus = Lower(value);
    if (bus == "pci") {
        card.bus = card::CardBus::kPci;
    } else if (bus == "isa") {
        card.bus = card::CardBus::kIsa;
    } else if (bus == "pcmcia") {
        card.bus = card::CardBus::kPcmcia;
    } else {
        return "unknown bus (pci, isa or pcmcia)";
    }
    return {};
}

std::string SetMacAddress(card::CardProfile& card, std::string_view value) {
    const auto address = ParseMacAddress(value);
    if (!address) {
        return "not a MAC address like 02:48:56:24:10:01";
    }
    card.mac_address = *address;
    return {};
}

std::string SetSerialNumber(card::CardProfile& card, std::string_view value) {
    // Only the upper length is checked: a shorter or empty serial number is taken as it is.
    if (value.size() > 12) {
        return "longer than 12 characters";
    }
    card.serial_number = std::string(value);
    return {};
}

// The pointer stays valid after the return because the table is static. The key must be in lower
// case already, as the parser makes it.
const MachineSetter* FindMachineSetter(const std::string& key) {
    static const std::pair<std::string_view, MachineSetter> kMachine[] = {
        {"windows", SetWindows},
    };
    for (const auto& [name, setter] : kMachine) {
        if (name == key) {
            return &setter;
        }
    }
    return nullptr;
}

const CardSetter* FindCardSetter(const std::string& key) {
    using C = card::CardProfile;
    using U16 = std::uint16_t;
    // Built at the first call and kept, so the pointers handed out remain good. A new numeric key
    // needs just a row here: its name, where it is stored and its limit.
    static const std::pair<std::string_view, CardSetter> kAdapter[] = {
        {"bus", SetBus},
        {"pci_vendor",
         NumberInto([](C& c, std::uint32_t v) { c.pci_vendor_id = static_cast<U16>(v); }, 0xFFFF,
                    Limit::kHex)},
        {"pci_device",
         NumberInto([](C& c, std::uint32_t v) { c.pci_device_id = static_cast<U16>(v); }, 0xFFFF,
                    Limit::kHex)},
        {"mac_address", SetMacAddress},
        {"serial_number", SetSerialNumber},
        {"primary_level",
         NumberInto([](C& c, std::uint32_t v) { c.primary_supplier.top = static_cast<U16>(v); },
                    0xFFFF)},
        {"station_level",
         NumberInto([](C& c, std::uint32_t v) { c.station_supplier.top = static_cast<U16>(v); },
                    0xFFFF)},
        {"generation",
         NumberInto([](C& c, std::uint32_t v) { c.mac_identity.major = static_cast<U16>(v); },
                    0xFFFF)},
        {"io_base", NumberInto([](C& c, std::uint32_t v) { c.io_base = v; }, 0xFFC0, Limit::kHex)},
        {"memory_base",
         NumberInto([](C& c, std::uint32_t v) { c.memory_base = v; }, 0xFFFFF000, Limit::kHex)},
        {"interrupt",
         NumberInto([](C& c, std::uint32_t v) { c.interrupt_line = static_cast<std::uint8_t>(v); },
                    15)},
    };
    for (const auto& [name, setter] : kAdapter) {
        if (name == key) {
            return &setter;
        }
    }
    return nullptr;
}

// Where the keys that follow a section header go: the machine, or station `station` (0 for
// the first).
struct Section {
    enum class Kind { kMachine, kStation, kNetwork, kPeer };
    std::string name;  // as the header names it, in lower case
    Kind kind = Kind::kStation;
    unsigned station = 0;
};

// "[machine]", "[adapter]" (the first station), "[adapter N]" for N from 1 to kMaxStations,
// "[network SSID]" or "[ibss peer SSID]" (the SSID as written, which adds a network or peer).
std::optional<Section> SectionOf(std::string_view header, MachineDescription& description) {
    // Kind and station keep their defaults here, kStation and 0, which is already the whole answer
    // for a plain "[adapter]".
    Section section{Lower(header)};
    if (section.name == "machine") {
        section.kind = Section::Kind::kMachine;
        return section;
    }
    constexpr std::string_view kNetwork = "network ";
    constexpr std::string_view kPeer = "ibss peer ";
    // The prefix is matched in the lowered name but the SSID is cut from the header itself, so
    // "[Network HomeLan]" adds the SSID "HomeLan" while the section is called "network homelan" in
    // messages. Lowering keeps the length, so the same offset fits both.
    if (section.name.starts_with(kNetwork) && header.size() > kNetwork.size()) {
        section.kind = Section::Kind::kNetwork;
        // Taken before the push, so the first network gets index 0 and its defaults differ from
        // those of the next one.
        const auto index = static_cast<unsigned>(description.networks.size());
        description.networks.push_back(
            NetworkDefaults(std::string(Trim(header.substr(kNetwork.size()))), index));
        return section;
    }
    if (section.name.starts_with(kPeer) && header.size() > kPeer.size()) {
        section.kind = Section::Kind::kPeer;
        const auto index = static_cast<unsigned>(description.peers.size());
        description.peers.push_back(
            PeerDefaults(std::string(Trim(header.substr(kPeer.size()))), index));
        return section;
    }
    if (section.name == "adapter") {
        return section;
    }
    if (!section.name.starts_with("adapter ")) {
        return std::nullopt;
    }
    const std::string number(Trim(std::string_view(section.name).substr(8)));
    const auto n = ParseNumber(number, kMaxStations);
    // A leading zero is refused because "02" or "0x2" would be a second spelling of the same
    // station.
    if (!n || *n == 0 || number.starts_with("0")) {
        return std::nullopt;
    }
    // Headers count from 1 and stations from 0: "[adapter 2]" selects station 1.
    section.station = *n - 1;
    return section;
}

// Adds the stations up to `station` that are not there yet, each with its defaults, and notes
// the line that first named `station`.
void NameStation(unsigned station, unsigned line_number, MachineDescription& description,
                 std::vector<unsigned>& header_lines) {
    while (header_lines.size() <= station) {
        const auto added = static_cast<unsigned>(header_lines.size());
        header_lines.push_back(0);
        // A description starts with one station and its card files, so station 0 is already there
        // and only later ones are added. Both vectors grow together, keeping one CardFiles per
        // station.
        if (description.stations.size() == added) {
            description.stations.push_back(StationDefaults(added));
            description.card_files.emplace_back();
        }
    }
    // A header that repeats a station keeps the first line number, and its keys go on changing the
    // same station.
    if (header_lines[station] == 0) {
        header_lines[station] = line_number;
    }
}

// Stations are numbered without gaps: one left out is named at the next header after it (the
// last station always has one).
std::optional<DescriptionError> CheckStationsNamed(const std::vector<unsigned>& header_lines) {
    for (std::size_t missing = 0; missing < header_lines.size(); ++missing) {
        if (header_lines[missing] != 0) {
            continue;
        }
        std::size_t named = missing + 1;
        // Needs no bound, since NameStation always puts a line number in the last entry it adds.
        while (header_lines[named] == 0) {
            ++named;
        }
        return DescriptionError{header_lines[named], "[adapter " + std::to_string(named + 1) +
                                                         "] without [adapter " +
                                                         std::to_string(missing + 1) + "]"};
    }
    return std::nullopt;
}

// The reason a value was refused, empty when taken; nullopt for a key the section does not know.
std::optional<std::string> ApplyKey(const Section& section, const std::string& key,
                                    std::string_view value, MachineDescription& description) {
    switch (section.kind) {
        case Section::Kind::kMachine: {
            const MachineSetter* setter = FindMachineSetter(key);
            // Two levels of answer: the outer optional says whether the key exists, the string
            // inside whether its value was taken.
            return setter ? std::optional((*setter)(description, value)) : std::nullopt;
        }
        case Section::Kind::kStation: {
            CardFiles& files = description.card_files[section.station];
            // These two keys belong to the station's CardFiles rather than its card profile, so
            // they are handled before the table is searched.
            if (key == "flash_image" || key == "production_data") {
                (key == "flash_image" ? files.flash_image : files.production_data) = value;
                return value.empty() ? "needs a file name" : "";
            }
            const CardSetter* setter = FindCardSetter(key);
            return setter ? std::optional((*setter)(description.stations[section.station], value))
                          : std::nullopt;
        }
        case Section::Kind::kNetwork:
            // The header that opened this section appended its network, and any later header
            // replaces the section, so the last entry is the one meant. The value is lowered here,
            // so the setters in network_description.cpp need to compare with lower case only.
            return SetNetworkKey(description.networks.back(), key, Lower(value));
        case Section::Kind::kPeer:
            return SetPeerKey(description.peers.back(), key, Lower(value));
    }
    return std::nullopt;
}

}  // namespace

// Offsets the profile's own defaults by the station number, so station 0 is the unchanged profile.
// From the base 0xE000, station 2 gets ports at 0xE200.
card::CardProfile StationDefaults(unsigned station) {
    card::CardProfile card;
    card.io_base += 0x100 * station;
    card.memory_base += 0x100000 * station;
    card.interrupt_line = static_cast<std::uint8_t>(card.interrupt_line + station);
    card.mac_address[5] = static_cast<std::uint8_t>(card.mac_address[5] + station);
    // Adds to the last character alone, with no carry: a final '1' becomes '4' for station 3, the
    // highest that kMaxStations allows.
    card.serial_number.back() = static_cast<char>(card.serial_number.back() + station);
    return card;
}

std::string DescriptionError::Message() const {
    return line == 0 ? reason : "line " + std::to_string(line) + ": " + reason;
}

// Returns at the first error, so a partly filled description never reaches the caller. Empty text
// is valid and yields the defaults.
std::variant<MachineDescription, DescriptionError> ParseMachineDescription(std::string_view text) {
    MachineDescription description;
    std::vector<unsigned> header_lines;  // per station, the line that first named it
    std::optional<Section> section;
    unsigned line_number = 0;
    while (!text.empty()) {
        ++line_number;
        const std::size_t end = text.find('\n');
        // Without a newline end is npos, and substr then takes all that is left, so a last line
        // needs no line end.
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Either character starts a comment wherever it stands, even inside a value or header; an
        // SSID or file name therefore cannot contain ';' or '#'.
        const std::size_t comment = line.find_first_of(";#");
        line = Trim(line.substr(0, comment));
        if (line.empty()) {
            continue;
        }
        if (line.front() == '[') {
            // This also refuses a lone "[", whose last character is the bracket itself, so the
            // size - 2 below cannot wrap.
            if (line.back() != ']') {
                return DescriptionError{line_number, "section header without ']'"};
            }
            const std::string_view header = Trim(line.substr(1, line.size() - 2));
            section = SectionOf(header, description);
            if (!section) {
                return DescriptionError{line_number, "unknown section [" + Lower(header) + "]"};
            }
            // Only stations are numbered, so only their headers take part in the check for gaps;
            // networks and peers have been appended by SectionOf already.
            if (section->kind == Section::Kind::kStation) {
                NameStation(section->station, line_number, description, header_lines);
            }
            continue;
        }
        // The first '=' splits the line; any further one belongs to the value.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return DescriptionError{line_number, "expected key = value"};
        }
        const std::string key = Lower(Trim(line.substr(0, equals)));
        const std::string_view value = Trim(line.substr(equals + 1));
        if (!section) {
            return DescriptionError{line_number, "'" + key + "' outside a section"};
        }
        const std::optional<std::string> refused = ApplyKey(*section, key, value, description);
        if (!refused) {
            return DescriptionError{line_number,
                                    "unknown key '" + key + "' in [" + section->name + "]"};
        }
        if (!refused->empty()) {
            return DescriptionError{line_number, key + ": " + *refused};
        }
    }
    // Checked only now because stations may come in any order: "[adapter 2]" may stand before
    // "[adapter 1]".
    if (const auto gap = CheckStationsNamed(header_lines)) {
        return *gap;
    }
    return description;
}

}  // namespace hvw::hvwsim
