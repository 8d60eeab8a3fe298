/*
 * Runs a whole simulation from the parsed options and reports on it. Run chooses the machine
 * description and creates the machine; RunMachine then sets up the air and the stations, imports
 * registry files, boots, makes the requested calls, advances the virtual clock, and prints or
 * saves the results. The order matters, because each stage works on the state the earlier ones
 * left in the shared Machine. Setup and file errors end the run at once with the failure code,
 * while a failed boot is remembered and returned at the end.
 */
#include "run.h"

#include <fstream>
#include <iterator>

#include "adapter_setup.h"
#include "adapter_summary.h"
#include "air_setup.h"
#include "card/record_dump.h"
#include "card_files.h"
#include "dumps.h"
#include "hvxwnds/adapter_context.h"
#include "hvxwnds/driver_package.h"
#include "library_run.h"
#include "machine/default_registry.h"
#include "machine/machine.h"
#include "machine_description.h"
#include "operator_option.h"
#include "ping.h"
#include "request_run.h"
#include "screen_pictures.h"
#include "station_label.h"
#include "tally_request.h"
#include "win32/reg_file.h"
#include "win32/screen_dump.h"

namespace hvw::hvwsim {
namespace {

constexpr int kFailed = 1;
// How long the embedded scenario runs the default machine when no --run is given.
constexpr std::uint64_t kDefaultScenarioMicroseconds = 3'000'000;

struct TreeSize {
    std::size_t keys = 0;
    std::size_t values = 0;
};

// Counts the values of the key at path and everything below it. The starting key is not counted
// itself: a key with two subkeys, one of which has a subkey of its own, gives 3 keys.
TreeSize CountTree(const win32::Registry& registry, const std::string& path) {
    TreeSize size{0, registry.Values(path).size()};
    for (const std::string& name : registry.SubKeyNames(path)) {
        const TreeSize below = CountTree(registry, path + '\\' + name);
        // The 1 stands for the subkey itself, which its own count leaves out.
        size.keys += 1 + below.keys;
        size.values += below.values;
    }
    return size;
}

std::string ComputerName(const win32::Registry& registry) {
    const auto value = registry.GetValue(machine::kComputerNameKey, "ComputerName");
    if (!value || value->data.empty()) {
        return {};
    }
    // The string's data ends with a terminating zero, which is dropped: three stored bytes give a
    // two letter name. The test for empty data above keeps end() - 1 valid.
    return std::string(value->data.begin(), value->data.end() - 1);
}

// Imports the files in the order given, so a later file can override an earlier one. The first
// refusal stops the loop, and the files imported before it stay in the registry.
bool ImportFiles(win32::Registry& registry, const Options& options, std::ostream& out,
                 std::ostream& err) {
    for (const auto& file : options.reg_files) {
        const win32::RegParseResult imported = win32::ImportRegFile(registry, file);
        if (imported.error) {
            err << "hvwsim: refused " << imported.error->Message() << '\n';
            return false;
        }
        out << "registry: imported " << file.string() << " (" << imported.changes.size()
            << " changes)\n";
    }
    return true;
}

std::optional<MachineDescription> ReadDescription(const std::filesystem::path& file,
                                                  std::ostream& err) {
    // Binary mode hands the parser the bytes as stored, with no line end translation on the host.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        err << "hvwsim: cannot read " << file.string() << '\n';
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    auto parsed = ParseMachineDescription(text);
    if (const auto* error = std::get_if<DescriptionError>(&parsed)) {
        err << "hvwsim: " << file.string() << ": " << error->Message() << '\n';
        return std::nullopt;
    }
    return std::get<MachineDescription>(std::move(parsed));
}

void PrintLines(const std::string& header, const std::vector<std::string>& lines,
                std::ostream& out) {
    out << '[' << header << "]\n";
    for (const std::string& line : lines) {
        out << line << '\n';
    }
}

// The driver's table as it stands; none for an adapter that is not up.
std::vector<std::string> PeersOf(const machine::Machine& machine, const machine::Station& station) {
    // Handle 0 marks an adapter that is not up, so there is no context to ask for. The host
    // returns an untyped pointer, and the cast relies on this driver's context being an
    // AdapterContext.
    const auto* adapter = station.adapter == 0
                              ? nullptr
                              : static_cast<const hvxwnds::AdapterContext*>(
                                    machine.Host().AdapterContext(station.adapter));
    return adapter ? PeerLines(adapter->ibss) : std::vector<std::string>{};
}

// Prints one kind of dump for one station. The label's section text is added to the header to tell
// stations apart.
void PrintStationDump(machine::Machine& machine, const machine::Station& station, Dump dump,
                      std::ostream& out) {
    const std::string section = LabelOf(machine, station).section;
    const card::CardReadout& card = station.card.Inspect();
    switch (dump.kind) {
        case DumpKind::kRecords:
            PrintLines("records" + section, card::RecordDumpLines(card.Records()), out);
            return;
        case DumpKind::kErrorLog:
            PrintLines("errorlog" + section, ErrorLogLines(EntriesOf(machine, station)), out);
            return;
        case DumpKind::kIndications:
            PrintLines("indications" + section,
                       IndicationLines(machine.Host().Indications(), station.adapter), out);
            return;
        case DumpKind::kPeers:
            PrintLines("peers" + section, PeersOf(machine, station), out);
            return;
        case DumpKind::kVxd:
        case DumpKind::kScreens:
            return;  // the machine's, printed once
        case DumpKind::kTallies:
            // When the tallies cannot be had, an empty list is formatted instead, so the section
            // header is still printed.
            PrintLines("tallies" + section,
                       TallyLines(RequestTallies(machine, station).value_or(std::vector<ULONG>{})),
                       out);
            return;
        case DumpKind::kMemory:
            PrintLines(MemoryHeader(dump.address, dump.length) + section,
                       MemoryLines(dump.address, card.Memory(dump.address, dump.length)), out);
            return;
    }
}

void PrintDumps(machine::Machine& machine, const Options& options, std::ostream& out) {
    for (const Dump dump : options.dumps) {
        // The VxD calls and the screens belong to the machine, so they are printed here and skip
        // the loop over stations; otherwise they would repeat for each one.
        if (dump.kind == DumpKind::kVxd) {
            PrintLines("vxd", VxdCallLines(machine), out);
            continue;
        }
        if (dump.kind == DumpKind::kScreens) {
            out << "[screens]\n" << win32::RenderScreens(machine.User(), machine.Shell());
            continue;
        }
        for (const auto& station : machine.Stations()) {
            PrintStationDump(machine, *station, dump, out);
        }
        // The driver's own entries belong to no station. They follow the stations' logs, and only
        // when there are some.
        if (const auto driver = DriverEntries(machine);
            dump.kind == DumpKind::kErrorLog && !driver.empty()) {
            PrintLines("errorlog driver", ErrorLogLines(driver), out);
        }
    }
}

// "adapter 2: " in front of a complaint about one of several stations.
std::string ViolationPrefix(const machine::Machine& machine, NDIS_HANDLE adapter) {
    for (const auto& station : machine.Stations()) {
        const StationLabel label = LabelOf(machine, *station);
        // The test for 0 matters: without it, a complaint that carries no adapter would be pinned
        // on the first station that is down. An empty prefix means the stations need no telling
        // apart.
        if (!label.prefix.empty() && station->adapter != 0 && station->adapter == adapter) {
            return label.adapter + ": ";
        }
    }
    return {};
}

void PrintViolations(const machine::Machine& machine, std::ostream& out) {
    for (const ndis::Violation& violation : machine.Host().Violations()) {
        out << "ndis verifier: " << ViolationPrefix(machine, violation.adapter) << violation.what
            << '\n';
    }
}

// Boots the stations in order; false when any of them failed. A driver that does not load
// leaves the rest down.
bool BootStations(machine::Machine& machine, std::ostream& out) {
    bool booted = true;
    for (const auto& station : machine.Stations()) {
        // BootStation stands to the left of && so that it is still called after an earlier
        // failure. Swapping the operands would leave the later stations down once one had failed.
        booted = BootStation(machine, *station, LabelOf(machine, *station), out) && booted;
        if (!machine.DriverLoaded()) {
            return false;
        }
    }
    return booted;
}

int RunMachine(machine::Machine& machine, const MachineDescription& description,
               const Options& options, std::ostream& out, std::ostream& err) {
    // Counted before stations are added and files imported, so the line describes the default
    // registry alone.
    const TreeSize size = CountTree(machine.Registry(), "HKEY_LOCAL_MACHINE");
    out << "registry: default " << win32::DisplayName(machine.Version()) << " machine \""
        << ComputerName(machine.Registry()) << "\" (" << size.keys << " keys, " << size.values
        << " values under HKEY_LOCAL_MACHINE)\n";
    out << "machine: Windows " << description.windows << (options.machine ? "" : " (default)")
        << '\n';
    if (!SetUpAir(machine, description, options.pcap, out, err)) {
        return kFailed;
    }
    for (std::size_t i = 0; i < description.stations.size(); ++i) {
        // Works on a copy, because LoadCardFiles fills in the profile and the description is
        // const. The two lists are read by the same index, so card_files needs an entry for each
        // station.
        card::CardProfile card = description.stations[i];
        if (const std::string refused = LoadCardFiles(description.card_files[i], card);
            !refused.empty()) {
            err << "hvwsim: " << refused << '\n';
            return kFailed;
        }
        machine.AddStation(card);
    }
    for (const auto& station : machine.Stations()) {
        out << LabelOf(machine, *station).adapter << ": installed under " << station->key << '\n';
    }
    // Comes after the stations are installed and before they boot, so a file can change values
    // under the keys just printed and the driver starts with them.
    if (!ImportFiles(machine.Registry(), options, out, err)) {
        return kFailed;
    }
    // A failure here does not stop the run. The summaries and dumps below are still produced, and
    // only the exit code changes.
    const bool booted = BootStations(machine, out);
    out << "machine booted at " << machine.Scheduler().Now() << " us\n";
    if (options.operator_script) {
        const auto actions = ReadOperatorScript(*options.operator_script, err);
        if (!actions) {
            return kFailed;
        }
        machine.Person().Queue(*actions);
    }
    // An explicit time is used as it is. A described machine with no time given runs for 0 us, and
    // only the default machine without a time gets the 3 seconds.
    const std::uint64_t run = options.run_microseconds != 0 || options.machine
                                  ? options.run_microseconds
                                  : kDefaultScenarioMicroseconds;
    // Taken before the requests, which may move the clock, so the time they use counts towards the
    // run and does not lengthen it.
    const sim::Microseconds booted_at = machine.Scheduler().Now();
    MakeRequests(machine, options.requests, out);
    if (options.adapters) {
        ListAdapters(machine, out);
    }
    SendIoctls(machine, options.ioctls, out);
    std::optional<PingSession> ping;
    // The ping session takes the first station's MAC address, so a description without stations
    // gets no session even if one was asked for.
    if (options.ping && !description.stations.empty()) {
        ping.emplace(machine, *options.ping, description.stations.front().mac_address, out);
    }
    // The run lasts until the later of its own end and the end of the ping. Booted at 2 s with a
    // run of 3 s, and a ping of 4 s starting at 2.5 s, it ends at 6.5 s and not at 5 s. With no
    // run time and no ping, the clock is not moved here.
    const std::uint64_t until = std::max<std::uint64_t>(
        booted_at + run, ping ? machine.Scheduler().Now() + ping->Duration() : 0);
    if (until > booted_at) {
        machine.Scheduler().RunUntil(until);
        out << "ran " << until - booted_at << " us of virtual time, now at "
            << machine.Scheduler().Now() << " us\n";
    }
    if (ping) {
        ping->PrintSummary();
    }
    for (const auto& station : machine.Stations()) {
        PrintAdapterSummary(machine, *station, LabelOf(machine, *station), out);
    }
    if (options.operator_script) {
        PrintOperatorLog(machine.Person(), out);
    }
    PrintViolations(machine, out);
    PrintDumps(machine, options, out);
    if (options.pictures) {
        // The record is read after the clock has stopped, so windows that came up during the run
        // are included.
        if (const std::string failed =
                WriteScreenPictures(machine.User().Windows().Screen(), *options.pictures);
            !failed.empty()) {
            err << "hvwsim: " << failed << '\n';
            return kFailed;
        }
        out << "pictures: written to " << options.pictures->string() << '\n';
    }
    if (air::PcapMonitor* pcap = machine.Pcap()) {
        // Flushed before the count is reported.
        pcap->Flush();
        out << "air: " << pcap->Records() << " frames captured to " << options.pcap->string()
            << '\n';
    }
    // Saved last, so the file holds the imports and whatever the boot and the run changed, not
    // just the default tree.
    if (options.save_reg) {
        if (const auto error =
                win32::SaveRegFile(machine.Registry(), "HKEY_LOCAL_MACHINE", *options.save_reg)) {
            err << "hvwsim: " << *error << '\n';
            return kFailed;
        }
        out << "registry: saved HKEY_LOCAL_MACHINE to " << options.save_reg->string() << '\n';
    }
    return booted ? 0 : kFailed;
}

}  // namespace

// Without a description the embedded scenario boots the default machine: Windows XP with the
// bridged PCI adapter, and an open network for it to join.
int Run(const Options& options, std::ostream& out, std::ostream& err) {
    // Starts from the default description with its one open network. A description read from a
    // file replaces it whole, so the default network does not carry over.
    std::optional<MachineDescription> description = MachineDescription{};
    description->networks.push_back(DefaultNetwork());
    if (options.machine) {
        description = ReadDescription(*options.machine, err);
        if (!description) {
            return kFailed;
        }
    }
    machine::Machine machine(description->family, hvxwnds::DriverPackage());
    // The drive is mapped before RunMachine, so it is in place when the stations boot.
    if (options.disk) {
        machine.Shell().Files().MapDrive('C', *options.disk);
    }
    return RunMachine(machine, *description, options, out, err);
}

}  // namespace hvw::hvwsim
