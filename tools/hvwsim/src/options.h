#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hvw::hvwsim {

struct Options {
    bool help = false;
    std::vector<std::filesystem::path> reg_files;  // imported in this order
    std::optional<std::filesystem::path> save_reg;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was understood
};

// Options are "--name", or "--name VALUE" / "--name=VALUE" for those that take a value.
ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace hvw::hvwsim
