// Dialogs and menus from a module's resources: every template of HVXWRES makes its dialog with
// all its controls, and the tray menu loads with its three variants.

#include <gtest/gtest.h>

#include <memory>

#include "dialog_test_support.h"
#include "hvxwres/hvxwres_module.h"
#include "win32/menu_api.h"
#include "win32/module_api.h"
#include "win32/module_table.h"
#include "win32/resource_styles.h"
#include "window_test_support.h"

namespace hvw::win32 {
namespace {

using testing::DesktopTest;
using testing::DialogScript;
using testing::MakeRecorder;
using testing::ScriptedDialogProcedure;
using testing::Seen;

// The resource library is registered in the module table with resources built in memory, then
// reached as a program would reach it, by loading it and naming its templates. Each dialog is
// made, compared with its own template and destroyed before the next. The table entry supplies
// both the handle's resources and the expected counts, so a dialog added to the library is covered
// with no change here.
class ModuleResourcesTest : public DesktopTest, public ::testing::Test {
  protected:
    ModuleResourcesTest() {
        user.AddModule(ModuleDefinition{
            .file_name = "HVXWRES.DLL",
            .resources = std::make_shared<const ResourceModule>(hvxwres::BuildHvxwresModule())});
    }
};

TEST_F(ModuleResourcesTest, EveryDialogOfTheResourceLibraryIsMadeWithAllItsControls) {
    const HMODULE module = LoadLibraryA("HVXWRES.DLL");
    ASSERT_TRUE(module);
    std::vector<Seen> log;
    const HWND sheet = MakeRecorder(log, "sheet");
    const ResourceModule& resources = *user.Modules().Find(module)->definition.resources;
    // With no dialogs the loop would check nothing and the test would still pass.
    ASSERT_FALSE(resources.Dialogs().empty());
    for (const auto& [name, dialog] : resources.Dialogs()) {
        DialogScript script;
        // A template with WS_CHILD cannot become a window without a parent, so the recorder window
        // serves as one; the others stand alone.
        const HWND parent = (dialog.style & WS_CHILD) ? sheet : 0;
        // The script's address travels in the last argument, so the script has to outlive the
        // window. DestroyWindow at the end of each round sees to that.
        const HWND hwnd =
            CreateDialogParamA(module, MAKEINTRESOURCEA(name.Ordinal()), parent,
                               ScriptedDialogProcedure, reinterpret_cast<LPARAM>(&script));
        ASSERT_TRUE(hwnd) << "dialog " << name;
        // Each template item makes one child window, so a control whose class could not be made
        // would show up as a lower count.
        EXPECT_EQ(desktop.Find(hwnd)->children.size(), dialog.items.size()) << "dialog " << name;
        EXPECT_EQ(GetMenu(hwnd) != 0, dialog.menu.has_value()) << "dialog " << name;
        DestroyWindow(hwnd);
    }
    EXPECT_EQ(CreateDialogParamA(module, MAKEINTRESOURCEA(9999), 0, ScriptedDialogProcedure, 0),
              0u);
    // Module 0 means the program's own resources, not those of HVXWRES.DLL. A modal dialog that
    // cannot be made returns -1, whereas the modeless call above returns a null window.
    EXPECT_EQ(DialogBoxParamA(0, MAKEINTRESOURCEA(256), 0, ScriptedDialogProcedure, 0), -1);
}

TEST_F(ModuleResourcesTest, TheTrayMenuLoadsWithItsVariants) {
    const HMODULE module = LoadLibraryA("HVXWRES.DLL");
    const HMENU menu = LoadMenuA(module, MAKEINTRESOURCEA(129));
    ASSERT_TRUE(menu);
    EXPECT_EQ(GetMenuItemCount(menu), 3);
    for (int variant = 0; variant < 3; ++variant) {
        const HMENU popup = GetSubMenu(menu, variant);
        ASSERT_TRUE(popup) << variant;
        // GetMenuState answers 0xFFFFFFFF when the item does not exist, so any other value shows
        // that the variant has this command.
        EXPECT_NE(GetMenuState(popup, 0x8001, MF_BYCOMMAND), 0xFFFFFFFFu) << variant;
    }
    EXPECT_EQ(LoadMenuA(module, "NOSUCHMENU"), 0u);
}

}  // namespace
}  // namespace hvw::win32
