#pragma once

#include <string>
#include <vector>

namespace hvw::hvwsim {

struct Options {
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was understood
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace hvw::hvwsim
