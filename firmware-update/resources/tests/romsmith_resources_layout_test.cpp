// Romsmith's dialogs are ones a person can use: nothing overlaps, everything lies inside its
// dialog and every text fits.

#include <gtest/gtest.h>

#include "resource_checks/layout_checks.h"
#include "romsmith_resources/romsmith_module.h"
#include "win32/resource_styles.h"

namespace romsmith::resources {
namespace {

TEST(RomsmithResourcesLayout, EveryDialogIsLaidOutWithoutFaults) {
    const hvw::win32::ResourceModule module = BuildRomsmithModule();
    for (const auto& [name, dialog] : module.Dialogs()) {
        EXPECT_EQ(hvw::resource_checks::LayoutFaults(dialog), std::vector<std::string>{})
            << "dialog " << name;
        EXPECT_EQ(hvw::resource_checks::MnemonicFaults(dialog), std::vector<std::string>{})
            << "dialog " << name;
        EXPECT_EQ(dialog.font.has_value(), (dialog.style & DS_SETFONT) != 0) << name;
    }
}

// The status line holds the longest status the tool writes into it.
TEST(RomsmithResourcesLayout, TheStatusLineHoldsItsLongestMessage) {
    const hvw::win32::ResourceModule module = BuildRomsmithModule();
    const hvw::win32::DialogItem* status = module.FindDialog(WORD{102})->FindItem(1013);
    ASSERT_NE(status, nullptr);
    EXPECT_LE(hvw::resource_checks::WrappedLines("Sorry, that adapter could not be opened.",
                                                 status->rect.cx) *
                  8,
              status->rect.cy);
}

}  // namespace
}  // namespace romsmith::resources
