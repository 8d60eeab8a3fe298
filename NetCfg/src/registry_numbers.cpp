/*
 * Keeps numbers in the registry as text, in signed decimal or in upper-case hexadecimal. Writing
 * formats the number and stores a string; reading fetches the string and parses it with
 * TextToRegNumber. A failed read leaves the caller's number as it was.
 */
#include "hvxwcfg/registry_numbers.h"

#include <array>
#include <cctype>
#include <charconv>

#include "hvxwcfg/registry_keys.h"
#include "hvxwcfg/registry_values.h"

namespace hvxwcfg {
namespace {

// Room for "-2147483648" and its terminator.
using NumberText = std::array<CHAR, 16>;

template <typename Number>
NumberText Format(Number value, int base) {
    NumberText text{};
    // to_chars adds no terminator; the zeroed array and the byte held back supply it.
    std::to_chars(text.data(), text.data() + text.size() - 1, value, base);
    for (CHAR& c : text) {
        c = static_cast<CHAR>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

BOOL ReadNumber(HKEY key, LPCSTR sub_key, LPCSTR name, DWORD* value, UINT base) {
    std::array<CHAR, kRegTextBufferSize> text{};
    if (!ReadRegString(key, sub_key, name, text.data())) {
        return FALSE;
    }
    *value = TextToRegNumber(text.data(), base);
    // Text without digits also succeeds and gives 0.
    return TRUE;
}

int DigitValue(CHAR c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A' + 10;
    }
    // Above every base in use, so it ends the digit loop.
    return 99;
}

bool IsSpace(CHAR c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

BOOL WriteRegNumber(HKEY key, LPCSTR sub_key, LPCSTR name, DWORD value) {
    // The cast makes 0xFFFFFFFF the text "-1", which TextToRegNumber turns back into 0xFFFFFFFF.
    return WriteRegString(key, sub_key, name, Format(static_cast<LONG>(value), 10).data());
}

BOOL ReadRegNumber(HKEY key, LPCSTR sub_key, LPCSTR name, DWORD* value) {
    return ReadNumber(key, sub_key, name, value, 10);
}

BOOL WriteRegHexNumber(HKEY key, LPCSTR sub_key, LPCSTR name, DWORD value) {
    return WriteRegString(key, sub_key, name, Format(value, 16).data());
}

BOOL ReadRegHexNumber(HKEY key, LPCSTR sub_key, LPCSTR name, DWORD* value) {
    return ReadNumber(key, sub_key, name, value, 16);
}

DWORD TextToRegNumber(LPCSTR text, UINT base) {
    while (IsSpace(*text)) {
        ++text;
    }
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') {
        ++text;
    }
    // A prefix counts only with a digit behind it; "0x" alone is the number 0 and stops at x.
    if (base == 16 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
        DigitValue(text[2]) < 16) {
        text += 2;
    }
    unsigned long long number = 0;
    bool beyond = false;
    for (; DigitValue(*text) < static_cast<int>(base); ++text) {
        number = number * base + static_cast<unsigned>(DigitValue(*text));
        // Remembered across digits, because the next line cuts the number back to 32 bits. For
        // "4294967296" the last digit takes it past 0xFFFFFFFF.
        beyond = beyond || number > 0xFFFFFFFFull;
        number &= 0xFFFFFFFFull;
    }
    if (beyond) {
        // An overflowing number gives the maximum whatever its sign.
        return 0xFFFFFFFF;
    }
    const auto value = static_cast<DWORD>(number);
    return negative ? 0u - value : value;
}

}  // namespace hvxwcfg
