#pragma once

// The statements of a resource script as C++ calls, so that a template reads the way a Windows
// programmer writes one: LText("&Name:", IDC_STATIC, 7, 9, 40, 8). Each statement gives its
// control the class and default styles the resource compiler gives it (every item is a
// visible child window); the style argument adds bits and Without() takes defaults away.

#include <string>

#include "win32/dialog_command_ids.h"
#include "win32/resource_dialog.h"
#include "win32/resource_styles.h"

namespace hvw::win32 {

// DIALOGEX x, y, cx, cy: the header's other statements follow as calls on the result.
inline DialogTemplate Dialog(SHORT x, SHORT y, SHORT cx, SHORT cy) {
    DialogTemplate dialog;
    dialog.rect = DialogRect{x, y, cx, cy};
    return dialog;
}

inline constexpr DWORD kItemBaseStyle = WS_CHILD | WS_VISIBLE;

// Any item: its class, its text and the style bits beyond those of a visible child window.
inline DialogItem Item(NameOrOrdinal window_class, NameOrOrdinal text, int id, DWORD style, SHORT x,
                       SHORT y, SHORT cx, SHORT cy, DWORD ex_style = 0) {
    return DialogItem{
        std::move(window_class),  id, std::move(text), kItemBaseStyle | style, ex_style,
        DialogRect{x, y, cx, cy}, {}};
}

inline DialogItem LText(std::string text, int id, SHORT x, SHORT y, SHORT cx, SHORT cy,
                        DWORD style = 0) {
    return Item(kStaticClassAtom, std::move(text), id, SS_LEFT | WS_GROUP | style, x, y, cx, cy);
}

// An icon's size comes from the icon itself; the script gives the room it takes.
inline DialogItem Icon(WORD icon, int id, SHORT x, SHORT y, SHORT cx = 20, SHORT cy = 20) {
    return Item(kStaticClassAtom, icon, id, SS_ICON, x, y, cx, cy);
}

inline DialogItem PushButton(std::string text, int id, SHORT x, SHORT y, SHORT cx, SHORT cy,
                             DWORD style = 0) {
    return Item(kButtonClassAtom, std::move(text), id, BS_PUSHBUTTON | WS_TABSTOP | style, x, y, cx,
                cy);
}

inline DialogItem DefPushButton(std::string text, int id, SHORT x, SHORT y, SHORT cx, SHORT cy,
                                DWORD style = 0) {
    return Item(kButtonClassAtom, std::move(text), id, BS_DEFPUSHBUTTON | WS_TABSTOP | style, x, y,
                cx, cy);
}

inline DialogItem AutoCheckBox(std::string text, int id, SHORT x, SHORT y, SHORT cx, SHORT cy,
                               DWORD style = 0) {
    return Item(kButtonClassAtom, std::move(text), id, BS_AUTOCHECKBOX | WS_TABSTOP | style, x, y,
                cx, cy);
}

inline DialogItem AutoRadioButton(std::string text, int id, SHORT x, SHORT y, SHORT cx, SHORT cy,
                                  DWORD style = 0) {
    return Item(kButtonClassAtom, std::move(text), id, BS_AUTORADIOBUTTON | style, x, y, cx, cy);
}

inline DialogItem GroupBox(std::string text, int id, SHORT x, SHORT y, SHORT cx, SHORT cy,
                           DWORD style = 0) {
    return Item(kButtonClassAtom, std::move(text), id, BS_GROUPBOX | style, x, y, cx, cy);
}

inline DialogItem EditText(int id, SHORT x, SHORT y, SHORT cx, SHORT cy, DWORD style = 0) {
    return Item(kEditClassAtom, std::string(), id, ES_LEFT | WS_BORDER | WS_TABSTOP | style, x, y,
                cx, cy);
}

// The style names the kind (CBS_DROPDOWN, CBS_DROPDOWNLIST, ...); cy includes the dropped list.
inline DialogItem ComboBox(int id, SHORT x, SHORT y, SHORT cx, SHORT cy, DWORD style) {
    return Item(kComboBoxClassAtom, std::string(), id, WS_TABSTOP | style, x, y, cx, cy);
}

inline DialogItem ListBox(int id, SHORT x, SHORT y, SHORT cx, SHORT cy, DWORD style = 0) {
    return Item(kListBoxClassAtom, std::string(), id, LBS_NOTIFY | WS_BORDER | style, x, y, cx, cy);
}

// The general statement: any class by name, the style as given.
inline DialogItem Control(std::string text, int id, std::string window_class, DWORD style, SHORT x,
                          SHORT y, SHORT cx, SHORT cy, DWORD ex_style = 0) {
    return Item(std::move(window_class), std::move(text), id, style, x, y, cx, cy, ex_style);
}

}  // namespace hvw::win32
