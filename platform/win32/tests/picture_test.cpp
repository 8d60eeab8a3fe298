// Icons, bitmaps, cursors and image lists loaded from a module's resources and the system's.

#include <gtest/gtest.h>

#include <memory>

#include "dialog_test_support.h"
#include "win32/menu_api.h"
#include "win32/module_api.h"
#include "win32/module_table.h"
#include "win32/picture_api.h"
#include "win32/resource_script.h"
#include "win32/screen_view.h"
#include "window_test_support.h"

namespace hvw::win32 {
namespace {

using testing::DesktopTest;
using testing::DialogScript;
using testing::ScriptedDialogProcedure;

// Builds size rows of size equal letters, so the letter and the width are enough to tell one test
// picture from another.
Picture Square(int size, char letter) {
    return PictureFromRows(std::vector<std::string>(
        static_cast<std::size_t>(size), std::string(static_cast<std::size_t>(size), letter)));
}

// The ids given here are what the tests load by: icon 133 in two sizes, bitmap 143 as a strip of
// four squares, dialog 100 and menu 138. The module is filled first and handed out as const, so
// tests cannot change it.
std::shared_ptr<const ResourceModule> Pictures() {
    auto module = std::make_shared<ResourceModule>("PICTURES.DLL");
    module->AddIcon(WORD{133}, IconGroup{"firmware chip", {Square(32, 'b'), Square(16, 'b')}});
    module->AddBitmap(WORD{143},
                      Strip({Square(16, 'K'), Square(16, 'R'), Square(16, 'G'), Square(16, 'B')}));
    DialogTemplate about = Dialog(0, 0, 100, 40);
    about.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
    about.caption = "About";
    about.items = {Icon(133, IDC_STATIC, 5, 5),
                   LText("Firmware Update Tool", IDC_STATIC, 30, 5, 60, 8)};
    // Only the id is stored and the menu is looked up when the dialog is created, so it may be
    // added to the module after the dialog.
    about.menu = WORD{138};
    module->AddDialog(WORD{100}, about);
    module->AddMenu(WORD{138}, MenuResource{{MenuPopup("&Help", {MenuCommand("&About", 32783)})}});
    return module;
}

// Registers the module before loading it, since LoadLibraryA finds it by file name, so a test
// starts with a valid handle.
class PictureTest : public DesktopTest, public ::testing::Test {
  protected:
    PictureTest() {
        user.AddModule(ModuleDefinition{.file_name = "PICTURES.DLL", .resources = Pictures()});
        module = LoadLibraryA("PICTURES.DLL");
    }
    HMODULE module = 0;
};

TEST_F(PictureTest, IconsComeInTheSizeAskedForAndSayWhatTheyShow) {
    // The group holds 32 and 16 pixel images; the size asked for selects the second. LoadIconA
    // takes no size and gives the 32 pixel one.
    const HANDLE32 small = LoadImageA(module, MAKEINTRESOURCEA(133), IMAGE_ICON, 16, 16, 0);
    ASSERT_TRUE(small);
    EXPECT_EQ(desktop.Pictures().Find(small)->width, 16);
    EXPECT_EQ(desktop.Pictures().Find(small)->description, "firmware chip");
    EXPECT_EQ(desktop.Pictures().Find(LoadIconA(module, MAKEINTRESOURCEA(133)))->width, 32);
    EXPECT_EQ(LoadIconA(module, MAKEINTRESOURCEA(129)), 0u);
    // Module 0 stands for the system's own pictures.
    EXPECT_EQ(desktop.Pictures().Find(LoadIconA(0, MAKEINTRESOURCEA(IDI_HAND)))->description,
              "error");
    const HCURSOR wait = LoadCursorA(0, MAKEINTRESOURCEA(IDC_WAIT));
    const HCURSOR arrow = LoadCursorA(0, MAKEINTRESOURCEA(IDC_ARROW));
    SetCursor(arrow);
    // SetCursor returns the cursor it replaces, so the arrow is set first to make that value
    // known.
    EXPECT_EQ(SetCursor(wait), arrow);
    EXPECT_EQ(desktop.Pictures().Find(GetCursor())->description, "hourglass");
}

TEST_F(PictureTest, AnImageListTakesEveryImageOfABitmapStrip) {
    const HIMAGELIST list = ImageList_Create(16, 16, ILC_MASK, 4, 10);
    const HBITMAP strip = LoadBitmapA(module, MAKEINTRESOURCEA(143));
    ASSERT_TRUE(strip);
    // Returns the index of the first image added. The strip is 64 pixels wide and the list's
    // images 16, so one call adds 64 / 16 = 4.
    EXPECT_EQ(ImageList_AddMasked(list, strip, RGB(0, 0, 0)), 0);
    EXPECT_EQ(ImageList_GetImageCount(list), 4);
    // Index -1 appends, and the result is the new image's index, 4 after the images 0 to 3.
    EXPECT_EQ(ImageList_ReplaceIcon(list, -1, LoadIconA(module, MAKEINTRESOURCEA(133))), 4);
    EXPECT_EQ(ImageList_Add(list, 0, 0), -1);
    EXPECT_TRUE(ImageList_Destroy(list));
    // A destroyed list's handle counts as empty.
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
}

TEST_F(PictureTest, ADialogShowsTheModulesIconAndMenuBar) {
    DialogScript script;
    // The script travels to the procedure as a pointer in the creation parameter, so it must
    // outlive the dialog, which is destroyed before the test ends.
    const HWND about = CreateDialogParamA(module, MAKEINTRESOURCEA(100), 0, ScriptedDialogProcedure,
                                          reinterpret_cast<LPARAM>(&script));
    ASSERT_TRUE(about);
    EXPECT_EQ(RenderView(DescribeWindow(desktop, about)),
              "dialog \"About\" (owner)\n"
              "  icon: firmware chip\n"
              "  text: Firmware Update Tool\n");
    const HMENU bar = GetMenu(about);
    // MF_BYCOMMAND also searches the popups, which is where the command sits. MF_STRING is 0, an
    // item that is neither greyed nor checked, while an unknown command would give -1.
    EXPECT_EQ(GetMenuState(bar, 32783, MF_BYCOMMAND), MF_STRING);
    DestroyWindow(about);
    // A window's menu bar is destroyed with it, so the old handle no longer names a menu.
    EXPECT_EQ(GetMenuItemCount(bar), -1);
}

}  // namespace
}  // namespace hvw::win32
