#pragma once

// Runs the srecord tools (srec_cat, srec_cmp, srec_info) on our files as an outside check.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace romsmith::testing {

// The full path of a program on PATH, or empty.
inline std::string FindOnPath(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path != nullptr ? path : "";
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        const std::filesystem::path candidate = std::filesystem::path(dirs.substr(0, colon)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
        dirs.remove_prefix(colon == std::string_view::npos ? dirs.size() : colon + 1);
    }
    return {};
}

struct ToolResult {
    int status = -1;
    std::string output;
};

// Runs the program with the arguments, standard output and error captured together.
inline ToolResult RunTool(const std::vector<std::string>& args) {
    std::string command;
    for (const std::string& arg : args) {
        command += "'" + arg + "' ";
    }
    command += "2>&1";
    ToolResult result;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.output.append(buffer, got);
    }
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace romsmith::testing

// Declares `var` as the path of the srecord program `name`, or fails the test.
#define REQUIRE_SRECORD_TOOL(var, name)                                                 \
    const std::string var = ::romsmith::testing::FindOnPath(name);                      \
    ASSERT_FALSE(var.empty()) << name                                                   \
                              << " is not on PATH: install the Debian package srecord " \
                                 "(scripts/test installs what scripts/test-packages.txt lists)"
