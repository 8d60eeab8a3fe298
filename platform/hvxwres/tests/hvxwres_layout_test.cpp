// HVXWRES's templates are ones a person can use: nothing overlaps, everything lies inside its
// dialog, and the texts fit, also those the pages put into their controls at run time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hvxwres/hvxwres_module.h"
#include "resource_checks/layout_checks.h"
#include "win32/resource_styles.h"

namespace hvw::hvxwres {
namespace {

using resource_checks::LayoutFaults;
using resource_checks::TextWidth;
using resource_checks::WrappedLines;

TEST(HvxwresLayout, EveryTemplateIsLaidOutWithoutFaults) {
    const win32::ResourceModule module = BuildHvxwresModule();
    for (const auto& [name, dialog] : module.Dialogs()) {
        EXPECT_EQ(LayoutFaults(dialog), std::vector<std::string>{}) << "template " << name;
        EXPECT_EQ(resource_checks::MnemonicFaults(dialog), std::vector<std::string>{})
            << "template " << name;
        EXPECT_EQ(dialog.font.has_value(), (dialog.style & DS_SETFONT) != 0) << "template " << name;
    }
}

// The tall templates are for screens higher than wide, so they must be so themselves.
TEST(HvxwresLayout, TallPagesAreHigherThanWideAndWidePagesTheOtherWay) {
    const win32::ResourceModule module = BuildHvxwresModule();
    for (WORD wide = 264; wide <= 267; ++wide) {
        const win32::DialogRect w = module.FindDialog(wide)->rect;
        const win32::DialogRect t = module.FindDialog(static_cast<WORD>(wide + 4))->rect;
        EXPECT_GE(w.cx, w.cy) << wide;
        EXPECT_GT(t.cy, t.cx) << wide + 4;
    }
}

struct RunTimeText {
    std::vector<WORD> templates;
    int control;
    std::vector<std::string> texts;
    int extra;  // room beside the text: a radio button's circle, a button's margin
};

bool FitsOneLine(const win32::DialogItem& item, const std::string& text, int extra) {
    return TextWidth(text) + extra <= item.rect.cx;
}

TEST(HvxwresLayout, TextsSetAtRunTimeFitTheirControls) {
    const win32::ResourceModule module = BuildHvxwresModule();
    auto text = [&](WORD id) { return *module.FindString(id); };
    const RunTimeText cases[] = {
        {{265, 269}, 1079, {text(16450), text(16446), text(16448)}, 12},
        {{265, 269}, 1080, {text(16451), text(16447), text(16449)}, 12},
        {{267, 271}, 1078, {text(16444), text(16445)}, 4},
        {{267, 271}, 1052, {text(16407) + " (100%)", text(16408), text(16415)}, 0},
        {{267, 271}, 1053, {text(16407) + " (100%)", text(16408), text(16415)}, 0},
        {{266, 270}, 1031, {"00.01.02.AB.CD.EF", text(16415)}, 0},
        {{266, 270}, 1030, {"255.255.255.255", text(16415)}, 0},
        {{266, 270}, 1048, {"255.255.255", text(16415)}, 0},
        {{266, 270}, 1027, {"Mar 19 2002", text(16415)}, 0},
        {{266, 270}, 1029, {"1.32.0.0000"}, 0},
        {{266, 270}, 1042, {"Halvex Corporation"}, 0},
        {{990}, 990, {"HVW2410A Control Panel Applet"}, 0},
    };
    for (const RunTimeText& c : cases) {
        for (WORD id : c.templates) {
            const win32::DialogItem* item = module.FindDialog(id)->FindItem(c.control);
            ASSERT_NE(item, nullptr);
            for (const std::string& shown : c.texts) {
                EXPECT_TRUE(FitsOneLine(*item, shown, c.extra))
                    << "template " << id << " control " << c.control << ": " << shown;
            }
        }
    }
    // The product's name may take two lines where the page gives it two.
    for (WORD id : {266, 270}) {
        const win32::DialogItem* product = module.FindDialog(id)->FindItem(1044);
        EXPECT_LE(WrappedLines("HVW2410A WLAN PCI adapter", product->rect.cx) * 8,
                  product->rect.cy);
    }
}

// The link page's status shows a link word with the access point's address, or a fault: the
// error text, an empty line and the status numbers.
TEST(HvxwresLayout, TheLinkStatusHoldsItsLongestText) {
    const win32::ResourceModule module = BuildHvxwresModule();
    const std::vector<std::string> lines = {*module.FindString(16399), "", " Status=10.4294967295"};
    for (WORD id : {267, 271}) {
        const win32::DialogItem* status = module.FindDialog(id)->FindItem(1058);
        int needed = 0;
        for (const std::string& line : lines) {
            needed += std::max(1, WrappedLines(line, status->rect.cx));
        }
        EXPECT_LE(needed * 8, status->rect.cy) << id;
        EXPECT_TRUE(FitsOneLine(*status, *module.FindString(16416) + " - 00:11:22:AA:BB:CC", 0));
    }
}

}  // namespace
}  // namespace hvw::hvxwres
