#pragma once

// Text and number conversions of the hex-entry helpers.

#include "mfc/cstring.h"

// The digits in upper case, the separator after every second one (none when it is NUL).
void GroupHexText(CString& text);
// As "%lx" and "%ld" scan a 32-bit number: leading blanks skipped, digits up to the first other
// character; 0 when nothing could be read.
DWORD ParseHexText(const CString& text);
LONG ParseDecimalText(const CString& text);
// The format applied to the value, at most 31 characters.
void FormatNumberText(CString& text, LPCSTR format, DWORD value);
// Two upper-case hex digits per character, high nibble first.
void TextToHexDigits(CString& text);
// Two upper-case hex digits per input byte, then two NUL bytes: `output` holds twice the
// input's length plus 2.
void HexEncodeString(char* output, const char* input);
