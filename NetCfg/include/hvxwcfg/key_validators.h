#pragma once

// The data-exchange validators of the key pages and the tray's key dialogs. Each checks only
// while the exchange saves; a failure shows its message, makes the control the exchange's
// current one and ends the exchange through Fail.

#include "mfc/cstring.h"
#include "mfc/data_exchange.h"

// A non-empty text shorter than `length`: refused with strings 16435 and 16436. The edit
// control is then limited to `length`.
void DDV_KeyMaxChars(CDataExchange* exchange, int id, const CString& text, int length);
// The text's hex digits, separators aside, must number `count`. An empty text passes; a text
// that is not empty but holds no digit at all is refused, since it would be saved as a key of
// zeros.
void DDV_HexDigitCount(CDataExchange* exchange, int id, const CString& text, int count);
// Empty or longer than 8 characters: refused.
void DDV_HexNumber(CDataExchange* exchange, int id, const CString& text);
void DDV_EvenInteger(CDataExchange* exchange, int id, int value);
// Longer than `maximum`: the text loses its last character, a beep and the class library's
// too-many-characters prompt, and the exchange fails on its last control.
void DDV_MaxCharsTruncate(CDataExchange* exchange, CString& text, int maximum);

// The separator the validators and GroupHexText skip: "-" until a hex-entry control is
// attached, then that control's. One per process.
char DdvSeparator();
void SetDdvSeparator(char separator);
