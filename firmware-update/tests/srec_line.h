#pragma once

// S-record lines built by hand, so tests can write any record, broken ones included.

#include <cstdio>
#include <string>
#include <vector>

#include "win32/types.h"

namespace romsmith::testing {

// An S-record of any type with a correct count and checksum.
inline std::string SrecLine(int type, DWORD address, const std::vector<BYTE>& data) {
    const int addressBytes = type == 2 || type == 8 ? 3 : (type == 3 || type == 7 ? 4 : 2);
    std::vector<BYTE> bytes;
    bytes.push_back(static_cast<BYTE>(addressBytes + data.size() + 1));
    for (int i = addressBytes - 1; i >= 0; --i) {
        bytes.push_back(static_cast<BYTE>(address >> (8 * i)));
    }
    bytes.insert(bytes.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (const BYTE b : bytes) {
        sum += b;
    }
    bytes.push_back(static_cast<BYTE>(0xFF - (sum & 0xFF)));
    std::string line = 'S' + std::to_string(type);
    for (const BYTE b : bytes) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", b);
        line += pair;
    }
    return line;
}

// Little-endian words as record data.
inline std::vector<BYTE> WordBytes(const std::vector<WORD>& words) {
    std::vector<BYTE> bytes;
    for (const WORD w : words) {
        bytes.push_back(static_cast<BYTE>(w));
        bytes.push_back(static_cast<BYTE>(w >> 8));
    }
    return bytes;
}

inline std::vector<BYTE> LongBytes(const std::vector<DWORD>& values) {
    std::vector<BYTE> bytes;
    for (const DWORD v : values) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<BYTE>(v >> (8 * i)));
        }
    }
    return bytes;
}

}  // namespace romsmith::testing
