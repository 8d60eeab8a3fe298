#pragma once

// CHexEdit: the edit control of the WEP keys. Unless its filter is off it lets through only
// hexadecimal digits, control characters and the separator, and asks its parent whether to
// beep for anything else; it remembers that a character was typed.

#include "mfc/controls.h"

// The notice a hex-entry control sends its parent for a refused character; a parent that
// answers -1 keeps the control quiet.
inline constexpr WORD HEN_REJECTED_CHAR = 0x8000;

class CHexEdit : public CEdit {
  public:
    CHexEdit();
    ~CHexEdit() override;

    // Stores the settings, makes `separator` the validators' separator and subclasses the
    // parent's control `id`.
    BOOL AttachToDlgItem(BOOL separator_refused, UINT id, CWnd* parent, char separator,
                         char lead_character);
    void SetNoFilter(BOOL no_filter) { no_filter_ = no_filter; }
    BOOL IsModified() const { return modified_; }
    // Shows a stored key as masked "F"s of its length and hands the control the focus.
    void ShowMaskedPlaceholder(char password_character);
    void EnableEntry(char password_character);

  protected:
    virtual void OnRejectedChar(UINT character);
    void OnChar(UINT character, UINT repeat, UINT flags);

    DECLARE_MESSAGE_MAP()

  private:
    bool Accepts(char character, const CString& text) const;

    BOOL separator_refused_ = FALSE;
    char separator_ = '\0';
    char lead_character_ = '\0';
    BOOL no_filter_ = FALSE;
    BOOL modified_ = FALSE;
};
