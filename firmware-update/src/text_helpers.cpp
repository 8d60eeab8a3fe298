/*
 * Converts addresses, serials, identity text and hexadecimal lists between characters and bytes,
 * and builds S-record lines. Text packed into words keeps the earlier character or byte in the low
 * half. The functions share no state, and they report bad input by their result: 0, FALSE or -1,
 * depending on the function.
 */
#include "romsmith/text_helpers.h"

#include <array>
#include <cstring>

namespace romsmith {

char HexDigit(int value, bool upperCase) {
    if (value < 0 || value > 15) {
        return static_cast<char>(0xFF);
    }
    if (value < 10) {
        return static_cast<char>('0' + value);
    }
    return static_cast<char>((upperCase ? 'A' : 'a') + value - 10);
}

// Collects the first 12 hexadecimal digits and skips other characters, so any ASCII separator
// works. "00-12-34-56-78-9a" gives 0x1200, 0x5634 and 0x9A78. The words are written only once 12
// digits are found. The result is 2 when the first word is not zero and 1 when it is.
int ParseMac(std::array<WORD, 3>& words, std::string_view text) {
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (text.size() < 12 || byteAt(0) == 0 || byteAt(0) >= 0x80) {
        return 0;
    }
    std::array<BYTE, 6> bytes{};
    int digits = 0;
    for (std::size_t i = 0; i < text.size() && digits < 12; ++i) {
        // A zero or non-ASCII byte ends the text, even in the middle of the view.
        if (byteAt(i) == 0 || byteAt(i) >= 0x80) {
            break;
        }
        const int value = HexValue(text[i]);
        if (value < 0) {
            continue;
        }
        bytes[digits / 2] = static_cast<BYTE>(bytes[digits / 2] << 4 | value);
        ++digits;
    }
    if (digits < 12) {
        return 0;
    }
    for (int w = 0; w < 3; ++w) {
        words[w] = static_cast<WORD>(bytes[2 * w] | bytes[2 * w + 1] << 8);
    }
    return words[0] != 0 ? 2 : 1;
}

int FormatMac(std::string& text, const std::array<WORD, 3>& words) {
    text.clear();
    for (int i = 0; i < 6; ++i) {
        const BYTE b = static_cast<BYTE>(words[i / 2] >> (i % 2 ? 8 : 0));
        if (i != 0) {
            text += '-';
        }
        text += HexDigit(b >> 4, false);
        text += HexDigit(b & 0xF, false);
    }
    return 1;
}

// Takes at most 12 characters and fills the rest with zeros, so "AB" gives 0x4241 and five zero
// words. A serial of 12 characters leaves no terminating zero.
int SerialToWords(std::array<WORD, 6>& words, const char* text) {
    if (text == nullptr) {
        return 0;
    }
    const std::size_t length = ::strnlen(text, 12);
    std::array<BYTE, 12> bytes{};
    std::memcpy(bytes.data(), text, length);
    for (int w = 0; w < 6; ++w) {
        words[w] = static_cast<WORD>(bytes[2 * w] | bytes[2 * w + 1] << 8);
    }
    return 1;
}

// Stops at the first zero byte. Unprintable bytes become blanks, so the characters behind them
// keep their positions.
int WordsToText(std::string& text, std::span<const WORD> words) {
    text.clear();
    for (std::size_t i = 0; i < 2 * words.size(); ++i) {
        const BYTE b = static_cast<BYTE>(words[i / 2] >> (i % 2 ? 8 : 0));
        if (b == 0) {
            break;
        }
        text += (b >= 0x20 && b < 0x7F) ? static_cast<char>(b) : ' ';
    }
    return 1;
}

// The covered part must be digit pairs without the leading 'S' and type, which would fail the
// digit check. A length of 0 or beyond the end means the whole text. "0500000000" sums to 5 and
// gets "FA". On FALSE the text is unchanged.
BOOL AppendSrecChecksum(std::string& text, std::size_t length) {
    if (length == 0 || length > text.size()) {
        length = text.size();
    }
    if (length % 2 != 0) {
        return FALSE;
    }
    unsigned sum = 0;
    for (std::size_t i = 0; i < length; i += 2) {
        const int high = HexValue(text[i]);
        const int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0) {
            return FALSE;
        }
        sum += static_cast<unsigned>(high << 4 | low);
    }
    const unsigned checksum = (0xFF - sum) & 0xFF;
    // The checksum goes right behind the pairs it covers and ends the text.
    text.resize(length);
    text += HexDigit(static_cast<int>(checksum >> 4), true);
    text += HexDigit(static_cast<int>(checksum & 0xF), true);
    return TRUE;
}

// The count byte includes 5 bytes besides the data, so 250 data bytes reach its maximum of 255. A
// larger span gives FALSE and leaves the text alone.
BOOL BuildS3Record(std::string& text, std::span<const BYTE> bytes, DWORD address) {
    if (bytes.size() > 250) {
        return FALSE;
    }
    // "S3", count, four address bytes, the data and the checksum, two digits a byte.
    std::array<char, 2 + 2 * (1 + 4 + 250 + 1)> record;
    std::size_t at = 0;
    unsigned sum = 0;
    const auto putByte = [&](unsigned b) {
        b &= 0xFF;
        sum += b;
        record[at++] = HexDigit(static_cast<int>(b >> 4), true);
        record[at++] = HexDigit(static_cast<int>(b & 0xF), true);
    };
    record[at++] = 'S';
    record[at++] = '3';
    putByte(static_cast<unsigned>(bytes.size() + 5));
    for (int shift = 24; shift >= 0; shift -= 8) {
        putByte(address >> shift);
    }
    for (const BYTE b : bytes) {
        putByte(b);
    }
    // The argument is worked out before putByte adds the checksum to the sum.
    putByte(0xFF - (sum & 0xFF));
    text.assign(record.data(), at);
    return TRUE;
}

// Reads items separated by blanks or commas and stores each one low byte first, filled up to
// itemSize. With itemSize 2, "12,4567" stores 12 00 67 45 and returns 2. A semicolon or '#' ends
// the list. After -1, out may already hold the earlier items.
int ParseHexList(std::span<BYTE> out, std::string_view text, int itemSize) {
    if (itemSize < 1 || itemSize > 4) {
        return -1;
    }
    const int maxDigits = 2 * itemSize;
    int items = 0;
    std::size_t used = 0;
    DWORD value = 0;
    int digits = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // The end acts as one more blank.
        const char c = i < text.size() ? text[i] : ' ';
        const int digit = HexValue(c);
        if (digit >= 0) {
            if (++digits > maxDigits) {
                return -1;
            }
            value = value << 4 | static_cast<DWORD>(digit);
            continue;
        }
        if (digits > 0) {
            if (used + static_cast<std::size_t>(itemSize) > out.size()) {
                return -1;
            }
            for (int b = 0; b < itemSize; ++b) {
                out[used++] = static_cast<BYTE>(value >> (8 * b));
            }
            ++items;
            digits = 0;
            value = 0;
            // A stray character directly behind digits is an error, as in "12x". Behind a
            // separator, as in "12 x", it just ends the list and the result is 1.
            if (c != ',' && c != ' ' && c != ';' && c != '#') {
                return -1;
            }
        }
        if (c == ';' || c == '#') {
            break;
        }
        if (c != ',' && c != ' ') {
            break;
        }
    }
    return items;
}

}  // namespace romsmith
