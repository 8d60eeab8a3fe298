// What the applet and the tray program load from HVXWRES, with the numbers typed in from what
// their callers name, not taken from our id header.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

#include "hvxwres/hvxwres_module.h"
#include "resource_checks/layout_checks.h"
#include "resource_checks/module_checks.h"
#include "win32/dialog_command_ids.h"
#include "win32/resource_styles.h"

namespace hvw::hvxwres {
namespace {

using win32::DialogTemplate;
using win32::MenuItem;

// Googletest makes a new fixture object for each test, so the module is built afresh every time
// and no test depends on what another did.
class HvxwresTest : public ::testing::Test {
  protected:
    // Looks a template up by number. A missing one is recorded as a failure without stopping the
    // test, and the caller goes on with an empty template instead of a null pointer.
    const DialogTemplate& DialogOf(WORD id) const {
        const DialogTemplate* dialog = module_.FindDialog(id);
        EXPECT_NE(dialog, nullptr) << "dialog " << id;
        // Static, because the returned reference must stay valid after the call.
        static const DialogTemplate kEmpty;
        return dialog ? *dialog : kEmpty;
    }

    const win32::ResourceModule module_ = BuildHvxwresModule();
};

// Every template in a row must hold every control in it. The wide and tall templates of a page
// share a row, as 264 and 268 do, so a control left out of just one of them still fails.
struct TemplateControls {
    std::vector<WORD> templates;
    std::vector<int> controls;
};

TEST_F(HvxwresTest, EveryTemplateHoldsTheControlsItsCallerNames) {
    const TemplateControls cases[] = {
        {{264, 268},
         {1039, 1045, 1054, 1055, 1071, 1040, 1041, 1082, 1062, 1063, 1064, 1043, 1038}},
        {{265, 269},
         {1050, 1046, 1065, 1066, 1079, 1080, 1036, 1032, 1033, 1034, 1035, 1072, 1073, 1074, 1075,
          1076, 1077, 1063, 1064}},
        {{266, 270}, {1042, 1028, 1029, 1047, 1027, 1048, 1044, 1030, 1031}},
        {{267, 271}, {1059, 1060, 1058, 1054, 1057, 1056, 1040, 1052, 1053, 1061, 1078}},
        {{990}, {990, 991, 992, 993}},
        {{257}, {1032, 1, 2}},
        {{258}, {1026, 1, 2}},
        {{259, 260}, {1024, 1032, 1, 2}},
        {{261, 262, 263}, {1025, 1, 2}},
    };
    for (const TemplateControls& c : cases) {
        for (WORD id : c.templates) {
            const DialogTemplate& dialog = DialogOf(id);
            for (int control : c.controls) {
                EXPECT_NE(dialog.FindItem(control), nullptr)
                    << "template " << id << " lacks control " << control;
            }
        }
    }
    // For this dialog only its presence is checked, not its controls.
    EXPECT_NE(module_.FindDialog(WORD{256}), nullptr);
}

// A control id appears once in a template, or the page would exchange data with the wrong one.
TEST_F(HvxwresTest, NoTemplateUsesAControlIdTwice) {
    for (const auto& [name, dialog] : module_.Dialogs()) {
        // A new set for each dialog: an id may recur across templates, as 1040 does in 264 and
        // 267, but not within one.
        std::set<int> seen;
        for (const win32::DialogItem& item : dialog.items) {
            // IDC_STATIC is the common id of controls that are not looked up by id, so it may
            // repeat.
            if (item.id != IDC_STATIC) {
                EXPECT_TRUE(seen.insert(item.id).second)
                    << "template " << name << " control " << item.id;
            }
        }
    }
}

// The class a control must have, and the style bits that tell its kind. The style is masked before
// it is compared, because combo box and button kinds are numbers, not single flags: CBS_DROPDOWN
// is 2 and CBS_DROPDOWNLIST is 3, so testing bit 2 alone would accept both. A mask and kind of 0
// match every style and leave only the class to be checked.
struct ControlKind {
    int id;
    WORD class_atom;
    DWORD kind_mask;
    DWORD kind;
};

TEST_F(HvxwresTest, ControlsAreOfTheKindTheirPagesUseThemAs) {
    const ControlKind config[] = {
        {1039, kComboBoxClassAtom, 0x3, CBS_DROPDOWN},
        {1045, kComboBoxClassAtom, 0x3, CBS_DROPDOWN},
        {1040, kComboBoxClassAtom, 0x3, CBS_DROPDOWNLIST},
        {1041, kComboBoxClassAtom, 0x3, CBS_DROPDOWNLIST},
        {1082, kComboBoxClassAtom, 0x3, CBS_DROPDOWNLIST},
        {1054, kEditClassAtom, 0, 0},
        {1038, kEditClassAtom, 0, 0},
        {1043, kEditClassAtom, 0, 0},
        {1062, kButtonClassAtom, BS_TYPEMASK, BS_PUSHBUTTON},
    };
    const ControlKind wep[] = {
        {1050, kComboBoxClassAtom, 0x3, CBS_DROPDOWNLIST},
        {1046, kComboBoxClassAtom, 0x3, CBS_DROPDOWNLIST},
        {1065, kButtonClassAtom, BS_TYPEMASK, BS_AUTORADIOBUTTON},
        {1080, kButtonClassAtom, BS_TYPEMASK, BS_AUTORADIOBUTTON},
        {1036, kEditClassAtom, ES_PASSWORD, ES_PASSWORD},
        {1032, kEditClassAtom, 0, 0},
        {1035, kEditClassAtom, 0, 0},
    };
    for (WORD id : {264, 268}) {
        for (const ControlKind& c : config) {
            const win32::DialogItem* item = DialogOf(id).FindItem(c.id);
            // The lines below dereference the item, so a missing control has to end the test here.
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->window_class, win32::NameOrOrdinal(c.class_atom)) << c.id;
            EXPECT_EQ(item->style & c.kind_mask, c.kind) << c.id;
        }
        // The up-down control is a common control registered under a name. It has no predefined
        // atom as edits and buttons have, so its class is compared as a string.
        const win32::DialogItem* spin = DialogOf(id).FindItem(1055);
        EXPECT_EQ(spin->window_class, win32::NameOrOrdinal(std::string(UPDOWN_CLASS)));
    }
    for (WORD id : {265, 269}) {
        for (const ControlKind& c : wep) {
            const win32::DialogItem* item = DialogOf(id).FindItem(c.id);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->window_class, win32::NameOrOrdinal(c.class_atom)) << c.id;
            EXPECT_EQ(item->style & c.kind_mask, c.kind) << c.id;
        }
    }
    for (WORD id : {267, 271}) {
        for (int bar : {1059, 1060}) {
            EXPECT_EQ(DialogOf(id).FindItem(bar)->window_class,
                      win32::NameOrOrdinal(std::string(PROGRESS_CLASS)));
        }
    }
    EXPECT_EQ(DialogOf(258).FindItem(1026)->style & BS_TYPEMASK, BS_AUTOCHECKBOX);
}

struct ListEntries {
    WORD page;
    int control;
    std::size_t count;
};

// The pages store a list's selection index, so the entries must stay in the order given.
TEST_F(HvxwresTest, ValueListsHoldTheirEntriesUnsorted) {
    // Wide and tall templates are listed separately, since each carries its own copy of the
    // entries and one could be changed without the other.
    const ListEntries lists[] = {
        {264, 1040, 6}, {268, 1040, 6}, {264, 1082, 3}, {268, 1082, 3}, {264, 1041, 2},
        {268, 1041, 2}, {265, 1050, 3}, {269, 1050, 3}, {265, 1046, 4}, {269, 1046, 4},
    };
    for (const ListEntries& list : lists) {
        const win32::DialogItem* item = DialogOf(list.page).FindItem(list.control);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->initial_entries.size(), list.count)
            << "template " << list.page << " control " << list.control;
        // With CBS_SORT the combo box would place added strings by their text, and a selection
        // index would no longer mean the entry at that position here.
        EXPECT_EQ(item->style & CBS_SORT, 0u) << list.control;
    }
    // The count alone would pass with two entries exchanged, so the first and the fifth rate are
    // pinned by their text.
    const auto& rates = DialogOf(264).FindItem(1040)->initial_entries;
    EXPECT_EQ(rates.front(), "1 Mbit/s");
    EXPECT_EQ(rates[4], "11 Mbit/s");
}

TEST_F(HvxwresTest, TheWepPageRadioGroupsEachHoldTheirTwoButtons) {
    for (WORD id : {265, 269}) {
        // Comparing with an empty list, rather than asking whether the result is empty, makes a
        // failing test print the faults found.
        EXPECT_EQ(resource_checks::RadioGroupFaults(DialogOf(id), {1065, 1066}),
                  std::vector<std::string>{});
        EXPECT_EQ(resource_checks::RadioGroupFaults(DialogOf(id), {1079, 1080}),
                  std::vector<std::string>{});
    }
}

// Walks a menu depth first and appends the ids of its commands in menu order. A popup adds what is
// inside it but not itself, separators add nothing, and a command offered twice is appended twice.
void CollectCommands(const std::vector<MenuItem>& items, std::vector<WORD>& commands) {
    for (const MenuItem& item : items) {
        if (item.IsPopup()) {
            CollectCommands(item.popup, commands);
        } else if (!item.IsSeparator()) {
            commands.push_back(item.id);
        }
    }
}

std::vector<WORD> CommandsOf(const MenuItem& submenu) {
    std::vector<WORD> commands;
    CollectCommands(submenu.popup, commands);
    return commands;
}

bool Holds(const std::vector<WORD>& commands, WORD id) {
    return std::find(commands.begin(), commands.end(), id) != commands.end();
}

TEST_F(HvxwresTest, TheTrayMenuHasThreeSubmenusOfTheTrayCommands) {
    const win32::MenuResource* menu = module_.FindMenu(WORD{129});
    ASSERT_NE(menu, nullptr);
    // The indices 0 and 1 used further down rely on this count, so a wrong one ends the test.
    ASSERT_EQ(menu->items.size(), 3u);
    const std::set<WORD> handled = {0x8000, 0x8001, 0x8002, 0x8003, 0x8004, 0x8005, 0x8006,
                                    0x8007, 0x8008, 0x8009, 0x800A, 0x800B, 0x800E};
    std::set<WORD> offered;
    for (const MenuItem& submenu : menu->items) {
        ASSERT_TRUE(submenu.IsPopup());
        for (WORD id : CommandsOf(submenu)) {
            // Names each stray id by itself, which the comparison of the whole sets below would
            // not do as clearly.
            EXPECT_TRUE(handled.count(id)) << "no handler for command " << id;
            offered.insert(id);
        }
    }
    // The loop has caught commands without a handler. Equality also catches the reverse, a handled
    // command that no submenu offers.
    EXPECT_EQ(offered, handled);
    // Submenus 0 and 1 carry the radio pair that the tray checks, and every submenu a way out.
    for (int index : {0, 1}) {
        EXPECT_TRUE(Holds(CommandsOf(menu->items[index]), 0x800A)) << index;
        EXPECT_TRUE(Holds(CommandsOf(menu->items[index]), 0x800B)) << index;
    }
    for (const MenuItem& submenu : menu->items) {
        EXPECT_TRUE(Holds(CommandsOf(submenu), 0x8001));
    }
}

// Checks one menu level with a set of its own and calls itself for nested popups, so a letter may
// be used again in a popup but not among the items beside each other.
void ExpectDistinctMnemonics(const std::vector<MenuItem>& items) {
    std::set<char> mnemonics;
    for (const MenuItem& item : items) {
        int markers = 0;
        // Written as i + 1 < size, not i < size - 1, because the size is unsigned and would wrap
        // around for an empty text. A marker needs a character after it, so a final '&' is not
        // counted.
        for (std::size_t i = 0; i + 1 < item.text.size(); ++i) {
            if (item.text[i] == '&') {
                ++markers;
                // Letters are compared in lower case, as Windows ignores case in mnemonics:
                // "&Open" and "C&opy" would clash on 'o'.
                EXPECT_TRUE(
                    mnemonics.insert(static_cast<char>(std::tolower(item.text[i + 1]))).second)
                    << "mnemonic of \"" << item.text << "\" taken twice";
                // Steps over the character just taken, so it is not itself read as a marker.
                ++i;
            }
        }
        EXPECT_LE(markers, 1) << item.text;
        if (item.IsPopup()) {
            ExpectDistinctMnemonics(item.popup);
        }
    }
}

TEST_F(HvxwresTest, NoTwoItemsOfOneMenuShareAMnemonic) {
    // Each submenu is checked apart from the others, so the same letter may serve in two of them.
    for (const MenuItem& submenu : module_.FindMenu(WORD{129})->items) {
        ExpectDistinctMnemonics(submenu.popup);
    }
}

// The tray starts no poll unless the program icon and all ten tray icons load at 16 by 16,
// and a person must tell the ten apart.
TEST_F(HvxwresTest, TheTrayIconsArePresentAtSixteenPixelsAndAllDiffer) {
    const WORD tray[] = {0x200, 0x201, 0x202, 0x203, 0x204, 0x205, 0x206, 0x207, 0x88, 0x89};
    ASSERT_NE(module_.FindIcon(WORD{128}), nullptr);
    EXPECT_NE(module_.FindIcon(WORD{128})->ImageOfSize(32, 32), nullptr);
    std::set<std::vector<std::string>> pictures;
    for (WORD id : tray) {
        const win32::IconGroup* icon = module_.FindIcon(id);
        ASSERT_NE(icon, nullptr) << id;
        const win32::Picture* image = icon->ImageOfSize(16, 16);
        ASSERT_NE(image, nullptr) << id;
        // The drawings themselves are compared, row by row as text. The insertion fails when an
        // earlier icon has exactly the same rows.
        EXPECT_TRUE(pictures.insert(image->rows).second) << "icon " << id << " repeats another";
    }
}

TEST_F(HvxwresTest, EveryPictureIsRectangularAndDrawnInThePalette) {
    for (const auto& [name, icon] : module_.IconGroups()) {
        EXPECT_FALSE(icon.description.empty());
        for (const win32::Picture& image : icon.images) {
            // The stated size must agree with the rows drawn: a picture of 16 by 16 needs 16
            // strings of 16 letters, one letter for each pixel.
            ASSERT_EQ(static_cast<int>(image.rows.size()), image.height);
            for (const std::string& row : image.rows) {
                ASSERT_EQ(static_cast<int>(row.size()), image.width);
                for (char letter : row) {
                    EXPECT_TRUE(win32::IsPaletteLetter(letter)) << letter;
                }
            }
        }
    }
}

TEST_F(HvxwresTest, NoResourceIsThereTwice) {
    EXPECT_EQ(resource_checks::DuplicateFaults(module_), std::vector<std::string>{});
}

TEST_F(HvxwresTest, TheLibraryCarriesItsVersion) {
    // Ends the test when there is no version, since the next line dereferences the optional.
    ASSERT_TRUE(module_.Version().has_value());
    EXPECT_EQ(module_.Version()->file_type, VFT_DLL);
    EXPECT_EQ(module_.FileName(), "HVXWRES.DLL");
}

}  // namespace
}  // namespace hvw::hvxwres
