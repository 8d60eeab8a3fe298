// Menus, icons and image lists loaded from the application's resource module (HVXWRES), and a
// popup menu tracked for the operator's choice.

#include <gtest/gtest.h>

#include "hvxwres/hvxwres_module.h"
#include "hvxwres/resource_ids.h"
#include "mfc/image_list.h"
#include "mfc/menu.h"
#include "mfc/win_app.h"
#include "mfc/wnd.h"
#include "mfc_fixture.h"

namespace hvw::mfc::testing {
namespace {

class ResourceObjectsTest : public MfcTest {
  protected:
    ResourceObjectsTest() : MfcTest(hvxwres::BuildHvxwresModule()) {}
};

TEST_F(ResourceObjectsTest, AMenuFromTheResourceModuleGivesItsSubmenusAndTheChosenCommand) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(hvxwres::IDR_TRAY_MENU));
    CMenu* variant = menu.GetSubMenu(0);
    ASSERT_NE(variant, nullptr);
    EXPECT_GT(variant->GetMenuItemCount(), 0);
    // Asking again gives the same object, not a second wrapper for the submenu.
    EXPECT_EQ(menu.GetSubMenu(0), variant);
    // Hides the fixture's member of the same name within this test.
    CWnd owner;
    owner.Attach(CreateWindowExA(0, WC_STATICA, "owner", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr));
    // Queued first, because tracking does not return until the menu has closed.
    desktop.QueueMenuChoice(hvxwres::ID_TRAY_ABOUT);
    // With TPM_RETURNCMD the BOOL carries the chosen command's identifier instead of success,
    // hence the cast.
    EXPECT_EQ(variant->TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, 0, 0, &owner),
              static_cast<BOOL>(hvxwres::ID_TRAY_ABOUT));
    EXPECT_TRUE(menu.DestroyMenu());
    EXPECT_EQ(menu.m_hMenu, 0u);
}

TEST_F(ResourceObjectsTest, AnIconFromTheResourceModuleGoesIntoAnImageList) {
    CWinApp app("Test");
    const HICON icon = app.LoadIcon(hvxwres::IDI_PROGRAM);
    ASSERT_NE(icon, 0u);
    // An identifier with no icon in the module gives 0.
    EXPECT_EQ(app.LoadIcon(9999), 0u);
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR | ILC_MASK, 2, 2));
    // `Add` answers the new image's index, and adding the same icon again makes a second entry, so
    // the count reaches 2.
    EXPECT_EQ(images.Add(icon), 0);
    EXPECT_EQ(images.Add(icon), 1);
    EXPECT_EQ(images.GetImageCount(), 2);
}

}  // namespace
}  // namespace hvw::mfc::testing
