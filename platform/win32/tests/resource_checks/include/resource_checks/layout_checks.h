#pragma once

// Checks that a dialog template is one a person can use: no two controls overlap (a group box
// may frame others), every control lies inside the dialog, every text fits its control in the
// dialog font, and each radio group holds only its radio buttons.

#include <string>
#include <string_view>
#include <vector>

#include "win32/resource_dialog.h"

namespace hvw::resource_checks {

// Width of a one-line text in dialog units, mnemonic markers left out, by a table of the
// 8-point dialog font's character widths.
int TextWidth(std::string_view text);

// Lines a text needs when broken at blanks to the given width; a word wider than the width
// counts as not fitting at all (a very large number).
int WrappedLines(std::string_view text, int width);

// One line per fault, naming the control; empty when the template is fine.
std::vector<std::string> LayoutFaults(const win32::DialogTemplate& dialog);

// Alt and a letter must reach one control: no two texts of the dialog share a mnemonic, and a
// label's mnemonic is followed in the item order by the control it labels (one that takes the
// focus: an item with WS_TABSTOP).
std::vector<std::string> MnemonicFaults(const win32::DialogTemplate& dialog);

// A radio group starts at a radio button with WS_GROUP and runs to the next item with WS_GROUP;
// it must hold the radio buttons whose ids are given and nothing else.
std::vector<std::string> RadioGroupFaults(const win32::DialogTemplate& dialog,
                                          const std::vector<int>& group_ids);

}  // namespace hvw::resource_checks
