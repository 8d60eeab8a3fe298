/*
 * Parses the text of one request into an IoctlSpec, checking word count, OID, length and bytes in
 * that order; the first failure returns its message as the variant's string.
 */
#include "ioctl_option.h"

#include <sstream>

#include "number_text.h"
#include "request_names.h"

namespace hvw::hvwsim {
namespace {

constexpr std::uint32_t kLongestBuffer = 65536;

}  // namespace

std::variant<IoctlSpec, std::string> ParseIoctlSpec(const std::string& text) {
    // Splitting at whitespace means the hex bytes must form a single word; "01 02" would count as
    // two.
    std::istringstream words(text);
    std::vector<std::string> parts;
    for (std::string word; words >> word;) {
        parts.push_back(word);
    }
    if (parts.size() < 2 || parts.size() > 3) {
        return "--ioctl takes \"OID LENGTH [HEXBYTES]\", not '" + text + "'";
    }
    IoctlSpec wanted;
    // The prefix test is case-sensitive; text without it must parse as a number.
    const std::optional<std::uint32_t> oid =
        parts[0].starts_with("OID_") ? OidByName(parts[0]) : ParseNumber(parts[0], 0xFFFFFFFF);
    if (!oid) {
        return "--ioctl: unknown OID '" + parts[0] + "'";
    }
    wanted.oid = *oid;
    const std::optional<std::uint32_t> length = ParseNumber(parts[1], kLongestBuffer);
    if (!length) {
        return "--ioctl: length '" + parts[1] + "' is not a number up to 65536";
    }
    wanted.length = *length;
    if (parts.size() == 3) {
        const auto bytes = ParseHexBytes(parts[2]);
        if (!bytes) {
            return "--ioctl: '" + parts[2] + "' is not hex bytes";
        }
        // Fewer bytes than the length are accepted, but "0102030405" with length 4 is refused.
        if (bytes->size() > wanted.length) {
            return "--ioctl: " + std::to_string(bytes->size()) + " bytes do not fit length " +
                   std::to_string(wanted.length);
        }
        wanted.bytes = *bytes;
    }
    return wanted;
}

}  // namespace hvw::hvwsim
