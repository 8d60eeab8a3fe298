/*
 * Lets only characters fit for a hexadecimal key into a subclassed edit control. AttachToDlgItem
 * sets the rules and shares the separator with the validators before typing begins. OnChar then
 * gives Accepts the new character and the text as it stood before the keystroke; CEdit gets what
 * passes, and OnRejectedChar tells the parent about the rest.
 */
#include "hvxwcfg/hex_edit.h"

#include "hvxwcfg/key_validators.h"
#include "win32/message_box_api.h"

BEGIN_MESSAGE_MAP(CHexEdit, CEdit)
ON_WM_CHAR()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

namespace {

// What the system's character tests answer for the characters that reach them: the filter has
// let every byte from 0x80 up through before, so only 7-bit characters are asked about here.
bool IsAlpha(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsAlphaNumeric(char c) {
    return IsAlpha(c) || (c >= '0' && c <= '9');
}

bool IsHexLetter(char c) {
    return (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

}  // namespace

CHexEdit::CHexEdit() = default;
CHexEdit::~CHexEdit() = default;

BOOL CHexEdit::AttachToDlgItem(BOOL separator_refused, UINT id, CWnd* parent, char separator,
                               char lead_character) {
    separator_refused_ = separator_refused;
    separator_ = separator;
    lead_character_ = lead_character;
    SetDdvSeparator(separator);
    return SubclassDlgItem(id, parent);
}

void CHexEdit::ShowMaskedPlaceholder(char password_character) {
    modified_ = FALSE;
    CString text;
    GetWindowText(text);
    // Only the length of the text survives: a 10-character text becomes ten F's, so the control no
    // longer holds the real value.
    SetWindowText(CString('F', text.GetLength()));
    SetPasswordChar(password_character);
    EnableWindow(TRUE);
    SetFocus();
}

void CHexEdit::EnableEntry(char password_character) {
    SetPasswordChar(password_character);
    EnableWindow(TRUE);
    SetFocus();
}

bool CHexEdit::Accepts(char character, const CString& text) const {
    if (no_filter_) {
        return true;
    }
    // Below 32 as a signed byte: the control characters, and every byte from 0x80 up.
    if (static_cast<signed char>(character) < 32) {
        return true;
    }
    // Once the text begins with the lead character, anything may follow it, so the hexadecimal
    // rules below apply only to text with another beginning.
    if (!text.IsEmpty() && text[0] == lead_character_) {
        return true;
    }
    if (text.IsEmpty() && character == lead_character_) {
        return true;
    }
    // Only digits get through here; letters go on to the hexadecimal test, where 'f' passes and
    // 'g' does not.
    if (IsAlphaNumeric(character) && !IsAlpha(character)) {
        return true;
    }
    if (IsAlpha(character)) {
        return IsHexLetter(character);
    }
    return !separator_refused_ && character == separator_;
}

void CHexEdit::OnChar(UINT character, UINT repeat, UINT flags) {
    modified_ = TRUE;
    CString text;
    GetWindowText(text);
    if (Accepts(static_cast<char>(character), text)) {
        CEdit::OnChar(character, repeat, flags);
        return;
    }
    OnRejectedChar(character);
}

void CHexEdit::OnRejectedChar(UINT) {
    CWnd* parent = GetParent();
    const LRESULT answer = parent->SendMessage(
        WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), HEN_REJECTED_CHAR),
        static_cast<LPARAM>(m_hWnd));
    // The parent silences the beep by answering -1, compared in the low 32 bits; a parent that
    // ignores the command answers 0 and the beep sounds.
    if (static_cast<DWORD>(answer) != 0xFFFFFFFF) {
        MessageBeep(0xFFFFFFFF);
    }
}
