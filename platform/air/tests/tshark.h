#pragma once

// Runs tshark, which nobody here wrote, on the pcap files the air writes: the outside check of
// our 802.11 frames, shared by the tests of the air, the driver and hvwsim.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace hvw::air::testing {

inline bool HaveTshark() {
    return std::system("command -v tshark >/dev/null 2>&1") == 0;
}

// tshark's standard output for the arguments; what it says on standard error is dropped.
inline std::string RunTshark(const std::string& arguments) {
    FILE* pipe = popen(("tshark " + arguments + " 2>/dev/null").c_str(), "r");
    std::string out;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) {
        out += buffer;
    }
    if (pipe) {
        pclose(pipe);
    }
    return out;
}

}  // namespace hvw::air::testing
