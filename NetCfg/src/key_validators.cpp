/*
 * Checks dialog fields during data exchange and holds the separator that the hexadecimal controls
 * and text functions share. The checks run only when m_bSaveAndValidate is set, that is when data
 * goes from the controls to the variables. A failed check shows a message and ends in
 * CDataExchange::Fail, which throws, so the rest of the exchange is skipped.
 */
#include "hvxwcfg/key_validators.h"

#include <cstdio>
#include <string>

#include "hvxwres/resource_ids.h"
#include "mfc/class_library_strings.h"
#include "mfc/message_box.h"
#include "win32/calling_thread.h"
#include "win32/process.h"

namespace {

struct SeparatorState {
    char separator = '-';
};

// String `id` with one integer put in, as a 256-byte buffer holds it.
std::string FormattedString(UINT id, int value) {
    CString pattern;
    pattern.LoadString(id);
    char text[256];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string LoadedString(UINT id) {
    CString text;
    text.LoadString(id);
    return std::string(text.View());
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

[[noreturn]] void FailOn(CDataExchange* exchange, int id, const std::string& message) {
    AfxMessageBox(message.c_str(), MB_OK);
    // Fail puts the focus on the control that PrepareEditCtrl has recorded, so this order brings
    // the user back to the faulty field.
    exchange->PrepareEditCtrl(id);
    exchange->Fail();
}

void LimitLastEdit(CDataExchange* exchange, int length) {
    // The limit goes to the control the exchange handled last, so the field's DDX call must come
    // just before its check.
    if (exchange->m_hWndLastControl != 0 && exchange->m_bEditLastControl) {
        SendMessageA(exchange->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(length), 0);
    }
}

}  // namespace

char DdvSeparator() {
    return hvw::win32::CallingProcess().State<SeparatorState>().separator;
}

// There is one separator for the whole process, '-' until set: attaching a CHexEdit changes it for
// every later grouping and digit count.
void SetDdvSeparator(char separator) {
    hvw::win32::CallingProcess().State<SeparatorState>().separator = separator;
}

void DDV_KeyMaxChars(CDataExchange* exchange, int id, const CString& text, int length) {
    // This refuses text that is too short; the edit limit below holds the upper end. With length
    // 10, "12345" fails while an empty text passes.
    if (exchange->m_bSaveAndValidate && !text.IsEmpty() && text.GetLength() < length) {
        FailOn(exchange, id,
               FormattedString(hvw::hvxwres::IDS_KEY_TOO_SHORT, text.GetLength()) + "\n" +
                   FormattedString(hvw::hvxwres::IDS_KEY_LENGTH_NEEDED, length));
    }
    LimitLastEdit(exchange, length);
}

void DDV_HexDigitCount(CDataExchange* exchange, int id, const CString& text, int count) {
    if (!exchange->m_bSaveAndValidate) {
        return;
    }
    const char separator = DdvSeparator();
    int digits = 0;
    for (const char c : text.View()) {
        // Other characters are skipped, not refused, and show up as a wrong count: with count 4
        // and '-', "12-34" passes and "12-3G" has only three digits.
        if (IsHexDigit(c) && c != separator) {
            ++digits;
        }
    }
    // No digit passes only for a text that is empty: anything else would be saved as zeros.
    const bool empty = text.GetLength() == 0;
    if (digits != count && !(digits == 0 && empty)) {
        FailOn(exchange, id,
               LoadedString(hvw::hvxwres::IDS_KEY_NOT_HEX) + "\n" +
                   LoadedString(hvw::hvxwres::IDS_KEY_HEX_HINT));
    }
}

void DDV_HexNumber(CDataExchange* exchange, int id, const CString& text) {
    // The test is on length alone: 1 to 8 characters, as eight hexadecimal digits fill 32 bits.
    if (exchange->m_bSaveAndValidate && (text.IsEmpty() || text.GetLength() > 8)) {
        FailOn(exchange, id,
               "Invalid hexadecimal number.\nValue: '" + std::string(text.View()) +
                   "'\n\nPlease enter a valid hexadecimal number.\nExample: 89ABCDEF");
    }
}

void DDV_EvenInteger(CDataExchange* exchange, int id, int value) {
    // The remainder of a negative odd number is -1, so the test is against 0 and not 1; -3 is
    // refused and 0 passes.
    if (exchange->m_bSaveAndValidate && value % 2 != 0) {
        FailOn(exchange, id, "Please enter an even integer.");
    }
}

void DDV_MaxCharsTruncate(CDataExchange* exchange, CString& text, int maximum) {
    if (exchange->m_bSaveAndValidate && text.GetLength() > maximum) {
        text.SetAt(text.GetLength() - 1, '\0');
        MessageBeep(0xFFFFFFFF);
        char number[32];
        std::snprintf(number, sizeof number, "%d", maximum);
        CString prompt;
        AfxFormatString1(prompt, AFX_IDP_PARSE_STRING_SIZE, number);
        AfxMessageBox(prompt, MB_ICONEXCLAMATION, AFX_IDP_PARSE_STRING_SIZE);
        exchange->Fail();
    }
    // Reached when the text passed or when the controls are being loaded, so the limit is in force
    // before the user types.
    LimitLastEdit(exchange, maximum);
}
