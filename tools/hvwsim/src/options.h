#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ioctl_option.h"
#include "ping.h"
#include "request_option.h"

namespace hvw::hvwsim {

// What --dump can print at the end of a run.
enum class DumpKind {
    kRecords,
    kErrorLog,
    kIndications,
    kPeers,
    kVxd,
    kTallies,
    kMemory,
    kScreens
};

struct Dump {
    DumpKind kind = DumpKind::kRecords;
    std::uint32_t address = 0;  // kMemory: card memory from here on (bit 31: second window)
    std::uint32_t length = 0;   // kMemory: bytes
    friend bool operator==(const Dump&, const Dump&) = default;
};

struct Options {
    bool help = false;
    std::vector<std::filesystem::path> reg_files;  // imported in this order
    std::optional<std::filesystem::path> save_reg;
    std::optional<std::filesystem::path> machine;
    std::optional<std::filesystem::path> pcap;
    std::uint64_t run_microseconds = 0;
    std::vector<Dump> dumps;  // printed in this order
    std::vector<RequestSpec> requests;
    std::optional<PingSpec> ping;
    bool adapters = false;                                 // list what HVXWIOC finds
    std::vector<IoctlSpec> ioctls;                         // sent through HVXWIOC, in order
    std::optional<std::filesystem::path> operator_script;  // the person's actions
    std::optional<std::filesystem::path> disk;             // the host folder of drive C:
    std::optional<std::filesystem::path> pictures;         // where the windows' PNGs go
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was understood
};

// Options are "--name", or "--name VALUE" / "--name=VALUE" for those that take a value.
ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace hvw::hvwsim
