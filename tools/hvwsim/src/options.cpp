/*
 * Parses the command line from one table that also produces the help text. ParseOptions walks the
 * arguments from left to right, finds each one's entry, settles its value by the entry's shape and
 * hands it to the entry's apply function, which checks it and stores it in Options. The first
 * refusal ends the parse with a message in ParseResult. Files named here are not opened; their
 * paths are only recorded. UsageText prints the same entries in table order, so a new option needs
 * just one new entry and a field to hold it.
 */
#include "options.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include "number_text.h"
#include "request_option.h"

namespace hvw::hvwsim {
namespace {

// The largest length MemoryDump accepts; the --dump help text states the same number and must
// change with it.
constexpr std::uint32_t kMaxMemoryDumpBytes = 0x100000;

// One row of the table. The parser reads the shape of an option from argument and repeatable, so
// apply functions need not check for a missing value or a second use themselves.
struct OptionEntry {
    std::string_view name;
    std::string_view alias;     // empty when there is none
    // Also decides parsing: when empty, "--name=VALUE" is refused and the next argument is left
    // alone. Otherwise a value that is not empty is required, and this text names it in the error.
    std::string_view argument;  // what the value stands for; empty for an option without one
    bool repeatable;
    // Lines are separated by '\n' without indentation, which UsageText adds.
    std::string_view help;
    // The reason a value is refused; empty when it was taken.
    std::string (*apply)(Options& options, const std::string& value);
};

// "memory:ADDRESS:LENGTH", each number decimal or 0x-hex; the range must not wrap.
std::optional<Dump> MemoryDump(const std::string& text) {
    constexpr std::string_view kPrefix = "memory:";
    if (!text.starts_with(kPrefix)) {
        return std::nullopt;
    }
    const std::string_view rest = std::string_view(text).substr(kPrefix.size());
    // Splits at the first colon after the prefix. A further colon lands in the length text, where
    // ParseNumber refuses it.
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const auto address = ParseNumber(rest.substr(0, colon), 0xFFFFFFFF);
    const auto length = ParseNumber(rest.substr(colon + 1), kMaxMemoryDumpBytes);
    // Zero is tested first because *length - 1 would wrap to a huge number. Comparing the last
    // byte's offset with the room left avoids a sum that could overflow: from 0xFFFFFFF0 a length
    // of 16 gives 15 against 15 and passes, while 17 is refused.
    if (!address || !length || *length == 0 || *length - 1 > 0xFFFFFFFF - *address) {
        return std::nullopt;
    }
    return Dump{DumpKind::kMemory, *address, *length};
}

// The array size must follow the number of entries. Too many do not compile, but too few leave
// blank entries at the end, with an empty name that an argument such as "=x" would match and a
// null apply function. The lambdas capture nothing, which lets them convert to plain function
// pointers.
constexpr std::array<OptionEntry, 14> kOptions{{
    {"--machine", "", "FILE", false,
     "boot the machine described by the INI file FILE: its Windows release ([machine]) and\n"
     "its stations, [adapter] and up to three more as [adapter 2] ... [adapter 4], each\n"
     "installed as its own adapter instance under the family's key for network adapters.\n"
     "The driver is loaded and the adapters initialised in their order, after the --reg\n"
     "files, which may set their parameters there. With several stations every line about\n"
     "one names it ('adapter 2: ...', '[records adapter 2]'). The air around them:\n"
     "[network SSID] for an access point (channel, bssid, beacon_interval in TU, privacy\n"
     "yes/no, key1 to key4 of 10 or 26 hex digits, transmit_key 1-4, authentication\n"
     "open/shared/both, wired_host IPv4 addresses, off_at and off_for in seconds) and\n"
     "[ibss peer SSID] for a member of an IBSS (channel, address, bssid, beacon_period in\n"
     "TU, leave_at and return_at in seconds). Without --machine: Windows XP, the bridged\n"
     "PCI adapter and an open access point 'HVWNET' on channel 6 with a wired host at\n"
     "192.168.1.1",
     [](Options& options, const std::string& value) {
         // A plain assignment is enough here, as ParseOptions refuses a second use of an option
         // that is not repeatable.
         options.machine = value;
         return std::string();
     }},
    {"--reg", "", "FILE", true,
     "import a .reg file into the machine's registry; repeatable, imported in order. A file\n"
     "with an error is refused as a whole (file, line and reason on standard error)",
     [](Options& options, const std::string& value) {
         // Appending keeps the command-line order, which matters when files set the same value.
         options.reg_files.emplace_back(value);
         return std::string();
     }},
    {"--run", "", "SECONDS", false,
     "run the machine for SECONDS of virtual time (decimals allowed, down to microseconds)",
     [](Options& options, const std::string& value) {
         // Stored in microseconds, so "0.25" becomes 250000. Text that ParseSeconds refuses leaves
         // run_microseconds as it was.
         const std::optional<std::uint64_t> microseconds = ParseSeconds(value);
         if (!microseconds) {
             return "--run needs seconds such as 5 or 0.25, not '" + value + "'";
         }
         options.run_microseconds = *microseconds;
         return std::string();
     }},
    {"--dump", "", "WHAT", true,
     "at the end, print 'records' (the card's configuration records), 'errorlog' (the\n"
     "NDIS error log), 'indications' (each media connect and disconnect NDIS was told,\n"
     "with its virtual time), 'peers' (the stations the driver heard in beacons while it\n"
     "runs the IBSS itself), 'vxd' (each Windows 9x kernel service the driver called, with\n"
     "its arguments and result), 'tallies' (the card's tally counters as OID_MAC_TALLIES\n"
     "answers them, asked twice 10 ms apart so the card's fresh counts are in), 'screens'\n"
     "(each window, dialog, menu, message box and file dialog shown and each tray icon\n"
     "change, with its virtual time, as a person read them) or\n"
     "'memory:ADDRESS:LENGTH' (LENGTH bytes of card memory from ADDRESS, up to 0x100000,\n"
     "as the auxiliary port addresses it: bit 31 the second window; 16 bytes a line as\n"
     "'address: bytes' in hex); repeatable, printed in order",
     [](Options& options, const std::string& value) {
         // The words that stand for a dump without parameters. A new kind needs its word here, in
         // the help above and in the refusal below.
         constexpr std::pair<std::string_view, DumpKind> kDumps[] = {
             {"records", DumpKind::kRecords},
             {"errorlog", DumpKind::kErrorLog},
             {"indications", DumpKind::kIndications},
             {"peers", DumpKind::kPeers},
             {"vxd", DumpKind::kVxd},
             {"tallies", DumpKind::kTallies},
             {"screens", DumpKind::kScreens}};
         for (const auto& [name, kind] : kDumps) {
             if (value == name) {
                 // Address and length keep their default of 0, as only a memory dump uses them.
                 options.dumps.push_back({kind});
                 return std::string();
             }
         }
         // Tried after the fixed words. A malformed address, a zero length and a wrong word all
         // end in the same refusal below.
         if (const std::optional<Dump> memory = MemoryDump(value)) {
             options.dumps.push_back(*memory);
             return std::string();
         }
         return "--dump takes records, errorlog, indications, peers, vxd, tallies, screens or "
                "memory:ADDRESS:LENGTH, not "
                "'" +
                value + "'";
     }},
    {"--request", "", "\"query|set OID LENGTH [HEXBYTES] [@SECONDS]\"", true,
     "make an information request of the first adapter after boot, or at SECONDS of virtual\n"
     "time: OID by name (OID_MAC_LINK_STATE) or number (0xFF010199), a buffer of LENGTH\n"
     "bytes starting with HEXBYTES (the rest 0). Prints the status, bytes written or read,\n"
     "bytes needed and the answer bytes; repeatable, made in order of time",
     [](Options& options, const std::string& value) {
         auto parsed = ParseRequestSpec(value);
         // The parser's variant holds either the reason for refusal or the request, so the string
         // must be ruled out before std::get takes the other alternative; std::get on the wrong
         // one throws.
         if (auto* refused = std::get_if<std::string>(&parsed)) {
             return *refused;
         }
         // Kept in command-line order here, although the requests are made in order of time.
         options.requests.push_back(std::get<RequestSpec>(std::move(parsed)));
         return std::string();
     }},
    {"--adapters", "", "", false,
     "after boot, list the adapters the driver interface library HVXWIOC finds\n"
     "(MacGetNamesEx, all of them): name, description and registry path of each",
     [](Options& options, const std::string&) {
         options.adapters = true;
         return std::string();
     }},
    {"--ioctl", "", "\"OID LENGTH [HEXBYTES]\"", true,
     "after boot, send a request to the first adapter through HVXWIOC as the utilities\n"
     "do (MacFindFirstMatch, MacOpen, MacIoctl, MacClose): through the HVXWIOC virtual\n"
     "device on Windows 95, 98 and ME, NDIS's device of the adapter on NT 4, 2000 and XP.\n"
     "OID by name or number, a buffer of LENGTH bytes starting with HEXBYTES (the rest 0).\n"
     "Prints MacIoctl's answer, the bytes returned and those bytes; repeatable, in order",
     [](Options& options, const std::string& value) {
         // Follows the same pattern as --request, with a result type of its own.
         auto parsed = ParseIoctlSpec(value);
         if (auto* refused = std::get_if<std::string>(&parsed)) {
             return *refused;
         }
         options.ioctls.push_back(std::get<IoctlSpec>(std::move(parsed)));
         return std::string();
     }},
    {"--ping", "", "HOST[:COUNT[:SIZE]]", false,
     "after boot, ping HOST (a dotted IPv4 address) from the first station, 192.168.1.2,\n"
     "through the driver: COUNT echo requests (default 4) a second apart with SIZE data\n"
     "bytes (default 32), each reply printed as ping prints it, then the summary. The run\n"
     "lasts at least until the last request has had a second to come back",
     [](Options& options, const std::string& value) {
         // The result is stored before it is tested, so a refused value leaves options.ping empty.
         options.ping = ParsePingSpec(value);
         return options.ping ? std::string()
                             : "--ping takes HOST[:COUNT[:SIZE]] such as 192.168.1.1:4:32, not '" +
                                   value + "'";
     }},
    {"--pcap", "", "FILE", false,
     "write every frame on the air, on every channel, to FILE as a pcap capture (802.11\n"
     "without FCS, link type 105) stamped with its virtual time, as tshark -r FILE reads it",
     [](Options& options, const std::string& value) {
         options.pcap = value;
         return std::string();
     }},
    {"--save-reg", "", "FILE", false,
     "at the end, export HKEY_LOCAL_MACHINE to FILE as regedit does (version 5, UTF-16)",
     [](Options& options, const std::string& value) {
         options.save_reg = value;
         return std::string();
     }},
    {"--operator", "", "FILE", false,
     "a person at the machine does what the script FILE says: one action a line, at the\n"
     "times it gives (seconds from power on), input only while the programs wait for it\n"
     "(the README describes the actions); what was done is printed after the run",
     [](Options& options, const std::string& value) {
         options.operator_script = value;
         return std::string();
     }},
    {"--disk", "", "FOLDER", false,
     "the machine's drive C: is the host folder FOLDER (made when missing): the files the\n"
     "programs and their file dialogs open and write. Without it the machine has no disk",
     [](Options& options, const std::string& value) {
         options.disk = value;
         return std::string();
     }},
    {"--pictures", "", "FOLDER", false,
     "after the run, write a PNG of each window, dialog and message box the programs showed\n"
     "into FOLDER (made when missing), as it looked when it came up, named by its order,\n"
     "virtual time and title: 003-12.500s-Configuration.png",
     [](Options& options, const std::string& value) {
         options.pictures = value;
         return std::string();
     }},
    {"--help", "-h", "", false, "show this text and exit",
     [](Options& options, const std::string&) {
         // Only sets a flag. Parsing goes on, so a bad option after --help is still reported as an
         // error.
         options.help = true;
         return std::string();
     }},
}};

// Matches whole names only, with no abbreviations. The returned pointer refers to the static
// table, so it stays valid and also serves as the option's identity in ParseOptions.
const OptionEntry* FindOption(std::string_view name) {
    for (const OptionEntry& option : kOptions) {
        // Without the empty test, an empty name, as from "=x", would match the first entry that
        // has no alias.
        if (name == option.name || (!option.alias.empty() && name == option.alias)) {
            return &option;
        }
    }
    return nullptr;
}

}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    // Holds entries rather than the text typed, so "-h --help" counts as the same option given
    // twice.
    std::vector<const OptionEntry*> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const std::size_t equals = arg.find('=');
        // Without '=' the position is npos and substr yields the whole argument; "--run=5" is
        // looked up as "--run".
        const OptionEntry* option = FindOption(std::string_view(arg).substr(0, equals));
        // Also catches stray positional arguments, since a value is consumed together with its
        // option.
        if (!option) {
            result.error = "unknown option '" + arg + "' (see --help)";
            return result;
        }
        // The table's main name, so messages about "-h" speak of "--help".
        const std::string name(option->name);
        if (!option->repeatable && std::find(seen.begin(), seen.end(), option) != seen.end()) {
            result.error = name + " given more than once";
            return result;
        }
        seen.push_back(option);
        std::string value;
        if (option->argument.empty()) {
            if (equals != std::string::npos) {
                result.error = name + " takes no value";
                return result;
            }
        } else if (equals != std::string::npos) {
            // Only the first '=' separates, so a value may contain more of them.
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
            // Advances i so the loop does not read the value as an option. An argument starting
            // with "--" is not taken: "--run --adapters" reports a missing value instead of
            // swallowing the next option. Such a value can still be given after '='.
            value = args[++i];
        }
        // Covers both a missing value and an explicit empty one such as "--run=".
        if (!option->argument.empty() && value.empty()) {
            result.error = name + " needs " + std::string(option->argument);
            return result;
        }
        // Apply writes straight into the result, so after an error the options hold whatever came
        // before it. Callers must look at error first.
        if (std::string refused = option->apply(result.options, value); !refused.empty()) {
            result.error = std::move(refused);
            return result;
        }
    }
    return result;
}

std::string UsageText() {
    std::string text =
        "usage: hvwsim [options]\n"
        "Boots a simulated machine with the HVW2410A adapter and runs it on virtual time.\n"
        "With no options it builds the default machine (a Windows XP registry) and says what\n"
        "it did.\n"
        "\n";
    for (const OptionEntry& option : kOptions) {
        // Builds the heading from the parts present, such as "  --help, -h" or "  --run SECONDS".
        std::string head = "  " + std::string(option.name);
        if (!option.alias.empty()) {
            head.append(", ").append(option.alias);
        }
        if (!option.argument.empty()) {
            head.append(" ").append(option.argument);
        }
        text += head + "\n";
        std::string_view help = option.help;
        // Takes one line per pass. The last line has no '\n', so end is npos: substr then returns
        // the rest, and help must be emptied explicitly, because npos + 1 wraps to 0 and would
        // start the text again.
        while (!help.empty()) {
            const std::size_t end = help.find('\n');
            text += "      " + std::string(help.substr(0, end)) + "\n";
            help = end == std::string_view::npos ? std::string_view{} : help.substr(end + 1);
        }
    }
    return text;
}

}  // namespace hvw::hvwsim
