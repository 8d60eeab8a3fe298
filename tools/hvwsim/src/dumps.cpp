#include "dumps.h"

#include <cstdio>

namespace hvw::hvwsim {

std::vector<std::string> ErrorLogLines(const std::vector<ndis::ErrorLogEntry>& log) {
    std::vector<std::string> lines;
    for (const ndis::ErrorLogEntry& entry : log) {
        char word[12];
        std::snprintf(word, sizeof word, "%08x", entry.code);
        std::string line = word;
        for (const ULONG value : entry.values) {
            std::snprintf(word, sizeof word, " %08x", value);
            line += word;
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace hvw::hvwsim
