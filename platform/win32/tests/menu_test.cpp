// Menus from resources, item states, popup menus tracked until the user chooses, the menu bar
// with WM_INITMENU before its command, and the system menu.

#include <gtest/gtest.h>

#include "win32/menu_api.h"
#include "window_test_support.h"

namespace hvw::win32 {
namespace {

using testing::DesktopTest;
using testing::MakeRecorder;
using testing::MessagesOf;
using testing::Seen;

// Menus are built from resource descriptions or by appending items, then driven as a user would
// drive them: a choice is handed to the input, the menu is tracked or the queue pumped, and the
// messages recorded by the owner window are checked. Chosen commands are posted, so PumpQueued
// must run before the log is searched for them. The menu made here has a single popup at its top
// level, so tests go through GetSubMenu to reach its items.
MenuResource FileListPopup() {
    return MenuResource{
        {MenuPopup("For Hex files...", {MenuCommand("Get Info...", 32784), MenuSeparator(),
                                        MenuCommand("Remove", 32785)})}};
}

MenuResource MenuBar() {
    return MenuResource{
        {MenuPopup("&File", {MenuCommand("&Add File...", 1056), MenuCommand("E&xit", 2)}),
         MenuPopup("&Tools", {MenuCommand("Show &Info", 32784)})}};
}

class MenuTest : public DesktopTest, public ::testing::Test {};

TEST_F(MenuTest, ItemStatesAnswerWhatTheyWereBefore) {
    const MenuResource resource = FileListPopup();
    const HMENU menu = LoadMenuIndirectA(&resource);
    const HMENU popup = GetSubMenu(menu, 0);
    ASSERT_TRUE(popup);
    // The separator counts as an item, which puts "Remove" at position 2.
    EXPECT_EQ(GetMenuItemCount(popup), 3);
    EXPECT_EQ(GetMenuItemID(popup, 2), 32785u);
    // An item that opens a popup has no command id, and all bits set says so.
    EXPECT_EQ(GetMenuItemID(menu, 0), 0xFFFFFFFFu);
    // The command lies in the popup, not in the top menu, so a search by command goes down into
    // submenus. The next call, made through the popup, gets back the gray set here.
    EXPECT_EQ(EnableMenuItem(menu, 32784, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(popup, 32784, MF_BYCOMMAND | MF_ENABLED),
              static_cast<BOOL>(MF_GRAYED));
    EXPECT_EQ(EnableMenuItem(popup, 999, MF_BYCOMMAND), -1);
    // Position 2 and command 32785 are the same item, so the check set by one is read back by the
    // other.
    EXPECT_EQ(CheckMenuItem(popup, 2, MF_BYPOSITION | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(GetMenuState(popup, 32785, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(GetMenuState(popup, 1, MF_BYPOSITION), MF_SEPARATOR);
    char text[8];
    // The length returned leaves out the null: 6 for "Remove", which takes 7 of the 8 bytes.
    EXPECT_EQ(GetMenuStringA(popup, 32785, text, sizeof text, MF_BYCOMMAND), 6);
    EXPECT_STREQ(text, "Remove");
    // Destroying a menu destroys its submenus too, so the popup's handle is dead afterwards and
    // its count is -1.
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_EQ(GetMenuItemCount(popup), -1);
}

TEST_F(MenuTest, RadioItemsCheckOneOfARangeByCommand) {
    const HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 0x800A, "Radio &on");
    AppendMenuA(menu, MF_STRING, 0x800B, "Radio o&ff");
    // The arguments are the first, the last and the chosen command; the range includes both ends.
    EXPECT_TRUE(CheckMenuRadioItem(menu, 0x800A, 0x800B, 0x800B, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuState(menu, 0x800A, MF_BYCOMMAND), MF_UNCHECKED);
    EXPECT_EQ(GetMenuState(menu, 0x800B, MF_BYCOMMAND), MF_CHECKED | MFT_RADIOCHECK);
}

TEST_F(MenuTest, ATrackedMenuWaitsForTheChoiceAndPostsItUnlessGrayed) {
    std::vector<Seen> log;
    const HWND owner = MakeRecorder(log, "owner");
    const MenuResource resource = FileListPopup();
    const HMENU popup = GetSubMenu(LoadMenuIndirectA(&resource), 0);
    EnableMenuItem(popup, 32784, MF_BYCOMMAND | MF_GRAYED);
    // The user takes a while to choose: the program waits in the menu meanwhile.
    clock.After(2'000'000, [&] { input.ChooseInNextMenu(32785); });
    EXPECT_TRUE(TrackPopupMenu(popup, TPM_RIGHTBUTTON, 10, 10, 0, owner, nullptr));
    // The call returned only once the clock had run forward to the scheduled choice.
    EXPECT_EQ(clock.Now(), 2'000'000);
    input.ChooseInNextMenu(32784);
    EXPECT_FALSE(TrackPopupMenu(popup, TPM_RIGHTBUTTON, 10, 10, 0, owner, nullptr));
    // TPM_RETURNCMD gives the command back as the result instead of posting it. With the grayed
    // choice refused, three trackings therefore leave one WM_COMMAND.
    input.ChooseInNextMenu(32785);
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 32785);
    PumpQueued();
    std::vector<WPARAM> commands;
    for (const Seen& seen : log) {
        if (seen.message == WM_COMMAND) {
            commands.push_back(seen.wParam);
        }
    }
    EXPECT_EQ(commands, (std::vector<WPARAM>{32785}));
    // The popup is announced on each tracking, even the one whose choice was refused.
    EXPECT_EQ(MessagesOf(log, WM_INITMENUPOPUP).size(), 3u);
    const WindowView shown = desktop.Screen().Entries().at(0).view;
    EXPECT_EQ(shown.kind, "menu");
    ASSERT_EQ(shown.controls.size(), 3u);
    EXPECT_EQ(shown.controls[0].reading, "Get Info...");
    EXPECT_FALSE(shown.controls[0].enabled);
    EXPECT_EQ(shown.controls[1].kind, "separator");
}

TEST_F(MenuTest, TheMenuBarSendsInitMenuBeforeTheCommandAndRefusesWhatItGrays) {
    std::vector<Seen> log;
    const HWND hwnd = MakeRecorder(log, "RomsmithFlash");
    const MenuResource resource = MenuBar();
    const HMENU bar = LoadMenuIndirectA(&resource);
    ASSERT_TRUE(SetMenu(hwnd, bar));
    EXPECT_EQ(GetMenu(hwnd), bar);
    input.ChooseMenuCommand(hwnd, 1056);
    PumpQueued();
    ASSERT_EQ(MessagesOf(log, WM_INITMENU).size(), 1u);
    // The command is last in the log, so WM_INITMENU came before it, in time for a program to
    // update its items.
    EXPECT_EQ(log.back().message, WM_COMMAND);
    EXPECT_EQ(log.back().wParam, 1056u);
    EnableMenuItem(bar, 32784, MF_BYCOMMAND | MF_GRAYED);
    // Clearing the log makes the counts below belong to the grayed choice alone.
    log.clear();
    input.ChooseMenuCommand(hwnd, 32784);
    PumpQueued();
    EXPECT_TRUE(MessagesOf(log, WM_COMMAND).empty());
    EXPECT_EQ(MessagesOf(log, WM_INITMENUPOPUP).size(), 1u);
}

TEST_F(MenuTest, ItemsAddedToTheSystemMenuComeAsSystemCommands) {
    std::vector<Seen> log;
    const HWND hwnd = MakeRecorder(log, "UpdateFlash");
    const HMENU system = GetSystemMenu(hwnd, FALSE);
    // Counted before anything is added, so the test does not depend on how many items the system
    // menu starts with.
    const int standard = GetMenuItemCount(system);
    AppendMenuA(system, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(system, MF_STRING, 16, "&About romsmith...");
    // Asking again with FALSE gives the same menu, not a new copy, so the added items are kept.
    EXPECT_EQ(GetSystemMenu(hwnd, FALSE), system);
    EXPECT_EQ(GetMenuItemCount(system), standard + 2);
    EXPECT_EQ(GetMenuState(system, SC_CLOSE, MF_BYCOMMAND), MF_STRING);
    // Windows uses the low four bits of a system command's wParam itself; 16 leaves them clear, so
    // it can be compared whole.
    input.ChooseSystemCommand(hwnd, 16);
    PumpQueued();
    EXPECT_EQ(log.back().message, WM_SYSCOMMAND);
    EXPECT_EQ(log.back().wParam, 16u);
}

}  // namespace
}  // namespace hvw::win32
