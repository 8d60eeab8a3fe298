#pragma once

// Conversions between the texts the tool reads and shows (hexadecimal, MAC address, serial
// number, S-record lines) and their binary values.

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "win32/types.h"

namespace romsmith {

// 0 to 15 for a hexadecimal digit of either case, else -1.
constexpr int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
// "0"-"9" then "A"-"F" (or "a"-"f"); a value outside 0 to 15 gives the byte 0xFF.
char HexDigit(int value, bool upperCase);

// Twelve hexadecimal digits, other characters between them skipped, into three words that keep
// the text's byte order in memory. 0 refused, 1 accepted, 2 accepted with a first word not 0.
int ParseMac(std::array<WORD, 3>& words, std::string_view text);
// "00-01-02-03-04-05".
int FormatMac(std::string& text, const std::array<WORD, 3>& words);
// The first 12 characters packed two to a word, first character in the low byte; 0 for no text.
int SerialToWords(std::array<WORD, 6>& words, const char* text);
// The words' bytes, low byte first, up to the first zero byte; unprintable characters as blanks.
int WordsToText(std::string& text, std::span<const WORD> words);

// Puts the S-record checksum of the hexadecimal digit pairs of text[0, length) (length 0: the
// whole text) right behind them as two upper-case digits, which end the text. FALSE when a pair
// holds a non-digit.
BOOL AppendSrecChecksum(std::string& text, std::size_t length);
// One S3 record of the bytes at the address, without a line end. FALSE for more than 250 bytes,
// which the count byte cannot describe.
BOOL BuildS3Record(std::string& text, std::span<const BYTE> bytes, DWORD address);

// Hexadecimal items separated by "," or " " into `out`, each item `itemSize` bytes (1 to 4) least
// significant first; ";" or "#" starts a comment. The number of items, or -1 for an item too long,
// more items than fit or a stray character right after an item.
int ParseHexList(std::span<BYTE> out, std::string_view text, int itemSize);

}  // namespace romsmith
