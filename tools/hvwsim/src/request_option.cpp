/*
 * Parses the text of one request option into a RequestSpec, or returns a message that says which
 * part was refused. The text is split at white space, the optional time is taken off the end, and
 * the remaining words are checked from left to right. The first word that fails decides the
 * message.
 */
#include "request_option.h"

#include <sstream>

#include "number_text.h"
#include "options.h"
#include "request_names.h"

namespace hvw::hvwsim {
namespace {

constexpr std::uint32_t kLongestBuffer = 65536;

// Base 0 lets the prefix choose the notation: "16" and "0x10" are both 16, and "010" is octal 8.
std::optional<std::uint32_t> Number(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::size_t used = 0;
    try {
        const unsigned long long value = std::stoull(text, &used, 0);
        // stoull stops at the first character it cannot use, so the used count is what refuses
        // "12ab". The second test keeps the value within 32 bits.
        if (used != text.size() || value > 0xFFFFFFFFULL) {
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(value);
    } catch (const std::exception&) {
        // stoull throws when there are no digits or the value overflows; both count as no number.
        return std::nullopt;
    }
}

}  // namespace

std::variant<RequestSpec, std::string> ParseRequestSpec(const std::string& text) {
    std::istringstream words(text);
    std::vector<std::string> parts;
    for (std::string word; words >> word;) {
        parts.push_back(word);
    }
    RequestSpec wanted;
    // Removing the time first leaves three or four words whether or not one was given, so a fourth
    // word can only be the bytes.
    if (!parts.empty() && parts.back().starts_with('@')) {
        wanted.at_us = ParseSeconds(parts.back().substr(1));
        if (!wanted.at_us) {
            return "--request time '" + parts.back() + "' is not seconds";
        }
        parts.pop_back();
    }
    if (parts.size() < 3 || parts.size() > 4 || (parts[0] != "query" && parts[0] != "set")) {
        return "--request takes \"query|set OID LENGTH [HEXBYTES] [@SECONDS]\", not '" + text + "'";
    }
    wanted.set = parts[0] == "set";
    const std::optional<std::uint32_t> oid =
        parts[1].starts_with("OID_") ? OidByName(parts[1]) : Number(parts[1]);
    if (!oid) {
        return "--request: unknown OID '" + parts[1] + "'";
    }
    wanted.oid = *oid;
    const std::optional<std::uint32_t> length = Number(parts[2]);
    if (!length || *length > kLongestBuffer) {
        return "--request: length '" + parts[2] + "' is not a number up to 65536";
    }
    wanted.length = *length;
    if (parts.size() == 4) {
        const auto bytes = ParseHexBytes(parts[3]);
        if (!bytes) {
            return "--request: '" + parts[3] + "' is not hex bytes";
        }
        // Fewer bytes than the length are accepted. Length 4 with two bytes is fine, but length 1
        // with two is refused, and the code that fills the buffer relies on that.
        if (bytes->size() > wanted.length) {
            return "--request: " + std::to_string(bytes->size()) + " bytes do not fit length " +
                   std::to_string(wanted.length);
        }
        wanted.bytes = *bytes;
    }
    return wanted;
}

}  // namespace hvw::hvwsim
