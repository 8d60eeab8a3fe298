/*
 * Turns typed text into numbers and bytes into hexadecimal text. Both parsers skip leading blanks
 * and share ScanDigits, which stops at the first character that is no digit, so bad input gives a
 * partial number or 0 and no error. GroupHexText takes its separator from DdvSeparator and so
 * follows the last SetDdvSeparator call.
 */
#include "hvxwcfg/hex_text.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "hvxwcfg/key_validators.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

const char* SkipBlanks(const char* text) {
    while (std::isspace(static_cast<unsigned char>(*text))) {
        ++text;
    }
    return text;
}

int DigitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    // A digit too large for the base ends the scan: 'A' is 10, which is refused in base 10 and
    // kept in base 16.
    return value < base ? value : -1;
}

// Digits of `base` up to the first other character, kept to 32 bits as the scan's long is.
DWORD ScanDigits(const char* text, int base) {
    DWORD value = 0;
    for (int digit = DigitValue(*text, base); digit >= 0; digit = DigitValue(*++text, base)) {
        // Overflow wraps and keeps the low 32 bits: "123456789" in base 16 gives 0x23456789.
        value = value * static_cast<DWORD>(base) + static_cast<DWORD>(digit);
    }
    return value;
}

void AppendHexByte(std::string& out, unsigned char byte) {
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0x0F];
}

}  // namespace

// Old separators are dropped before new ones go in, so grouping twice changes nothing: with '-',
// "1a2b-3" becomes "1A-2B-3".
void GroupHexText(CString& text) {
    const char separator = DdvSeparator();
    std::string grouped;
    int kept = 0;
    for (const char c : text.View()) {
        if (c == separator) {
            continue;
        }
        grouped += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (++kept % 2 == 0 && separator != '\0') {
            grouped += separator;
        }
    }
    // An even number of characters leaves a separator at the end, which is taken off again.
    if (separator != '\0' && !grouped.empty() && grouped.back() == separator) {
        grouped.pop_back();
    }
    text = grouped.c_str();
}

DWORD ParseHexText(const CString& text) {
    const char* start = SkipBlanks(text);
    if (start[0] == '0' && (start[1] == 'x' || start[1] == 'X') && DigitValue(start[2], 16) >= 0) {
        start += 2;
    }
    return ScanDigits(start, 16);
}

LONG ParseDecimalText(const CString& text) {
    const char* start = SkipBlanks(text);
    const bool negative = *start == '-';
    if (*start == '-' || *start == '+') {
        ++start;
    }
    const DWORD magnitude = ScanDigits(start, 10);
    // Negating as unsigned avoids signed overflow, so "-2147483648" also converts; "-1" becomes
    // 0xFFFFFFFF and then -1.
    return static_cast<LONG>(negative ? 0u - magnitude : magnitude);
}

void FormatNumberText(CString& text, LPCSTR format, DWORD value) {
    char formatted[32];
    std::snprintf(formatted, sizeof formatted, format, value);
    text = formatted;
}

// Encodes the character codes, not the number they spell: "1A" becomes "3141".
void TextToHexDigits(CString& text) {
    std::string digits;
    for (const char c : text.View()) {
        AppendHexByte(digits, static_cast<unsigned char>(c));
    }
    text = digits.c_str();
}

// The caller's buffer needs two characters for each input byte and two for the terminators: "AB"
// writes "4142" and fills six bytes.
void HexEncodeString(char* output, const char* input) {
    for (; *input != '\0'; ++input) {
        const auto byte = static_cast<unsigned char>(*input);
        *output++ = kHexDigits[byte >> 4];
        *output++ = kHexDigits[byte & 0x0F];
    }
    output[0] = '\0';
    output[1] = '\0';
}
