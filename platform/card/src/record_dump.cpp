/*
 * Renders a record map as text, one line per record: the id in four hex digits, a colon, then its
 * words, so id 0xfc00 holding {1, 0x2a} gives "fc00: 0001 002a".
 */
#include "card/record_dump.h"

#include <cstdio>

namespace hvw::card {
namespace {

std::string Hex4(std::uint16_t value) {
    // Four digits and the terminator, the most "%04x" needs for 16 bits.
    char text[5];
    std::snprintf(text, sizeof text, "%04x", value);
    return text;
}

}  // namespace

std::vector<std::string> RecordDumpLines(const RecordMap& records) {
    std::vector<std::string> lines;
    lines.reserve(records.size());
    for (const auto& [rid, words] : records) {
        std::string line = Hex4(rid) + ":";
        for (const std::uint16_t word : words) {
            line += ' ' + Hex4(word);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace hvw::card
