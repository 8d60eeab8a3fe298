/*
 * Turns the raw bytes of a .reg file into UTF-32 text for the parser. DecodeRegText picks the
 * encoding from the first bytes: a byte-order mark decides first, then the REGEDIT4 header selects
 * the machine's code page, and anything else is read as UTF-8. Decoding is strict, so malformed
 * input ends in an error and is not replaced by substitute characters. The decoders append to the
 * text as they go, because the line number of an error is worked out from what has been decoded so
 * far.
 */
#include "reg_text.h"

#include <algorithm>
#include <string_view>

#include "code_page.h"

namespace hvw::win32 {
namespace {

constexpr std::string_view kRegedit4 = "REGEDIT4";

bool StartsWith(std::span<const BYTE> bytes, std::string_view prefix) {
    // The size is checked first because std::equal would read past the end of a shorter input. The
    // cast is needed where char is signed, since '\xFF' would otherwise be -1 and not match the
    // byte 0xFF.
    return bytes.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), bytes.begin(),
                      [](char c, BYTE b) { return static_cast<BYTE>(c) == b; });
}

DecodedRegText Fail(DecodedRegText& decoded, std::string reason) {
    // One more than the line breaks decoded so far, which is the line where decoding stopped.
    const auto line = 1 + std::count(decoded.text.begin(), decoded.text.end(), U'\n');
    decoded.error = RegTextError{static_cast<std::size_t>(line), std::move(reason)};
    return std::move(decoded);
}

DecodedRegText FromCodePageBytes(std::span<const BYTE> bytes) {
    DecodedRegText decoded;
    for (const BYTE byte : bytes) {
        decoded.text.push_back(FromCodePage(byte));
    }
    return decoded;
}

DecodedRegText FromUtf16(std::span<const BYTE> bytes) {
    DecodedRegText decoded;
    const std::size_t units = bytes.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t unit = bytes[2 * i] | (bytes[2 * i + 1] << 8);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units) {
            const char32_t low = bytes[2 * i + 2] | (bytes[2 * i + 3] << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
                decoded.text.push_back(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        // Valid pairs have been taken above, so what arrives here is a high half without a low one
        // after it, or a low half alone.
        if (unit >= 0xD800 && unit < 0xE000) {
            return Fail(decoded, "a UTF-16 surrogate without its other half");
        }
        decoded.text.push_back(unit);
    }
    // Checked after the whole units, so that the error names the last line.
    if (bytes.size() % 2 != 0) {
        return Fail(decoded, "the file ends inside a UTF-16 character");
    }
    return decoded;
}

DecodedRegText FromUtf8(std::span<const BYTE> bytes) {
    DecodedRegText decoded;
    for (std::size_t i = 0; i < bytes.size();) {
        const BYTE lead = bytes[i];
        std::size_t length = 1;
        char32_t character = lead;
        // The lowest character that needs this many bytes. It exposes overlong forms: E0 80 AF
        // decodes to 0x2F, below 0x800, and is refused.
        char32_t smallest = 0;
        if (lead >= 0xF0 && lead < 0xF5) {
            length = 4, character = lead & 0x07, smallest = 0x10000;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3, character = lead & 0x0F, smallest = 0x800;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            length = 2, character = lead & 0x1F, smallest = 0x80;
        } else if (lead >= 0x80) {
            return Fail(decoded, "not valid UTF-8");
        }
        // A sequence cut off by the end of the file is refused before its missing bytes are read.
        if (i + length > bytes.size()) {
            return Fail(decoded, "not valid UTF-8");
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) {
                return Fail(decoded, "not valid UTF-8");
            }
            character = (character << 6) | (bytes[i + k] & 0x3F);
        }
        // F4 is a valid lead byte, but F4 90 80 80 would give 0x110000, past the last Unicode
        // character. Surrogates are refused too, as UTF-8 may not hold them.
        if (character < smallest || character > 0x10FFFF ||
            (character >= 0xD800 && character < 0xE000)) {
            return Fail(decoded, "not valid UTF-8");
        }
        decoded.text.push_back(character);
        i += length;
    }
    return decoded;
}

}  // namespace

DecodedRegText DecodeRegText(std::span<const BYTE> bytes) {
    DecodedRegText decoded;
    if (StartsWith(bytes, "\xFF\xFE")) {
        decoded = FromUtf16(bytes.subspan(2));
    } else if (StartsWith(bytes, "\xFE\xFF")) {
        return Fail(decoded, "a UTF-16 big-endian file (regedit writes little-endian)");
    } else if (StartsWith(bytes, "\xEF\xBB\xBF")) {
        decoded = FromUtf8(bytes.subspan(3));
    } else if (StartsWith(bytes, kRegedit4)) {
        // Has to come before the UTF-8 fallback, which would refuse a lone byte such as 0xE9 that
        // is an ordinary letter in the code page.
        decoded = FromCodePageBytes(bytes);
    } else {
        decoded = FromUtf8(bytes);
    }
    if (!decoded.error) {
        if (const auto nul = decoded.text.find(U'\0'); nul != std::u32string::npos) {
            // Cut at the NUL so that Fail counts only the lines before it.
            decoded.text.resize(nul);
            return Fail(decoded, "a NUL character in the text");
        }
    }
    return decoded;
}

}  // namespace hvw::win32
