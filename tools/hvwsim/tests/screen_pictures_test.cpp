// The pictures of what a program showed: a dialog from HVXWRES drawn from the screen record
// as its template draws with the program's changes, a message box laid out round its icon,
// text and buttons, and the files named by order, time and title, read back by Pillow.

#include "screen_pictures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "dialog_picture.h"
#include "dialog_units.h"
#include "hvxwres/hvxwres_module.h"
#include "hvxwres/resource_ids.h"
#include "pil_decoder.h"
#include "recorded_window.h"
#include "sim/scheduler.h"
#include "win32/control_messages.h"
#include "win32/dialog_api.h"
#include "win32/message_box_api.h"
#include "win32/module_api.h"
#include "win32/registry.h"
#include "win32/resource_script.h"
#include "win32/resource_styles.h"
#include "win32/user_side.h"
#include "win32/window_api.h"

namespace hvw::hvwsim {
namespace {

constexpr sim::Microseconds kStart = 12'500'000;
constexpr const char* kBoxText = "The adapter is not responding.";

LONG_PTR Accept(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// Shows the tray's "Remove Status Icon" dialog with its check box ticked, then a warning over
// it, and closes the dialog.
int ShowDialogAndBox(win32::Process&) {
    const HMODULE module = LoadLibraryA("HVXWRES.DLL");
    const HWND dialog =
        CreateDialogParamA(module, MAKEINTRESOURCEA(hvxwres::IDD_TRAY_REMOVE_ICON), 0, Accept, 0);
    CheckDlgButton(dialog, hvxwres::IDC_TRAY_REMOVE_STARTUP, BST_CHECKED);
    ShowWindow(dialog, SW_SHOW);
    MessageBoxA(dialog, kBoxText, "Status", MB_OKCANCEL | MB_ICONEXCLAMATION);
    DestroyWindow(dialog);
    return 0;
}

// A sheet with a tab control and a page over it holding a check box, shown with the page.
int ShowSheet(win32::Process&) {
    win32::DialogTemplate sheet = win32::Dialog(0, 0, 120, 80);
    sheet.style = DS_SETFONT | WS_POPUP | WS_CAPTION;
    sheet.font = win32::DialogFont{8, "MS Sans Serif"};
    sheet.caption = "Sheet";
    sheet.items = {win32::Control("", 1, WC_TABCONTROL, 0, 4, 4, 112, 72)};
    win32::DialogTemplate page = win32::Dialog(10, 20, 100, 50);
    page.style = DS_SETFONT | WS_CHILD | WS_VISIBLE;
    page.font = sheet.font;
    page.items = {win32::AutoCheckBox("&Page", 7, 5, 5, 60, 10)};
    const HWND shown = CreateDialogIndirectParamA(0, &sheet, 0, Accept, 0);
    CreateDialogIndirectParamA(0, &page, shown, Accept, 0);
    ShowWindow(shown, SW_SHOW);
    DestroyWindow(shown);
    return 0;
}

class ScreenPicturesTest : public ::testing::Test {
  protected:
    ScreenPicturesTest() : user(clock, registry, win32::WindowsVersion::kWindowsXp) {
        user.AddModule(win32::ModuleDefinition{.file_name = "HVXWRES.DLL", .resources = resources});
        user.AddProgram("PICTURES.EXE", ShowDialogAndBox);
        clock.RunUntil(kStart);
        user.Start("PICTURES", SW_SHOW);
        clock.RunUntil(kStart + 1'000'000);
    }

    const win32::WindowView& Shown(std::size_t index) const {
        std::vector<const win32::WindowView*> shown;
        for (const win32::ScreenEntry& entry : user.Windows().Screen().Entries()) {
            if (entry.event == win32::ScreenEvent::kShown) {
                shown.push_back(&entry.view);
            }
        }
        EXPECT_GT(shown.size(), index);
        return *shown.at(index);
    }

    std::shared_ptr<const win32::ResourceModule> resources =
        std::make_shared<const win32::ResourceModule>(hvxwres::BuildHvxwresModule());
    sim::Scheduler clock;
    win32::Registry registry;
    win32::UserSide user;
};

TEST_F(ScreenPicturesTest, EachWindowShownIsOnePngNamedByOrderTimeAndTitle) {
    const std::vector<PictureFile> files = ScreenPictures(user.Windows().Screen());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].name, "001-12.500s-Remove Status Icon.png");
    EXPECT_EQ(files[1].name, "002-12.500s-Status.png");

    const testing::PilRun run = testing::DecodeWithPil({files[0].png, files[1].png});
    ASSERT_EQ(run.failure, "");
    for (const testing::DecodedPng& file : run.files) {
        EXPECT_EQ(file.chunks, "ok");
        EXPECT_EQ(file.format, "PNG");
        EXPECT_EQ(file.mode, "RGB");
    }

    // The recorded dialog draws as its template does with the box the program ticked.
    ShownDialog expected = ShownDialogFromTemplate(
        *resources->FindDialog(win32::NameOrOrdinal(hvxwres::IDD_TRAY_REMOVE_ICON)), *resources);
    for (ShownControl& control : expected.controls) {
        if (control.id == hvxwres::IDC_TRAY_REMOVE_STARTUP) {
            control.check = CheckState::Checked;
        }
    }
    const DialogPicture template_picture = DrawDialog(expected);
    EXPECT_TRUE(run.files[0].image == template_picture.image);
    // The tick is black ink inside the check box's square, which the unticked one lacks.
    const auto placed = std::find_if(
        template_picture.controls.begin(), template_picture.controls.end(),
        [](const PlacedControl& c) { return c.id == hvxwres::IDC_TRAY_REMOVE_STARTUP; });
    ASSERT_NE(placed, template_picture.controls.end());
    int ink = 0;
    for (int y = placed->rect.top; y < placed->rect.top + 13; ++y) {
        for (int x = placed->rect.left + 2; x < placed->rect.left + 11; ++x) {
            ink += run.files[0].image.At(x, y) == Colour{0, 0, 0} ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 6);

    // The box: frame of 3, caption of 18 and its line; the icon at 7 units in, the text beside
    // it and the buttons centred under both, OK the default with its black outline.
    const RgbImage& box = run.files[1].image;
    EXPECT_EQ(box.Width(), 224);
    EXPECT_EQ(box.Height(), 114);
    EXPECT_EQ(box.At(14 + 10, 33 + 20), (Colour{255, 255, 0}));  // the warning's yellow
    EXPECT_EQ(box.At(14 + 15, 33 + 12), (Colour{0, 0, 0}));      // its exclamation mark
    EXPECT_EQ(box.At(33, 77), (Colour{0, 0, 0}));
    EXPECT_EQ(box.At(33 + 40, 77), (Colour{0, 0, 0}));
    EXPECT_EQ(box.At(33 + 81, 77 + 1), (Colour{255, 255, 255}));  // Cancel's raised edge
}

TEST_F(ScreenPicturesTest, AMessageBoxIsLaidOutFromWhatItShows) {
    const ShownDialog box = ShownDialogFromView(Shown(1));
    EXPECT_EQ(box.caption, "Status");
    std::map<int, const ShownControl*> by_id;
    for (const ShownControl& control : box.controls) {
        by_id[control.id] = &control;
    }
    ASSERT_EQ(by_id.size(), 4u);
    EXPECT_TRUE(by_id.at(20)->icon);
    EXPECT_EQ(by_id.at(0xFFFF)->text, kBoxText);
    const ShownControl& ok = *by_id.at(IDOK);
    const ShownControl& cancel = *by_id.at(IDCANCEL);
    EXPECT_EQ(ok.text, "OK");
    EXPECT_EQ(ok.style & BS_TYPEMASK, static_cast<DWORD>(BS_DEFPUSHBUTTON));
    // Side by side, one row, centred, below the icon and the text.
    EXPECT_EQ(ok.rect.y, cancel.rect.y);
    EXPECT_EQ(cancel.rect.x - (ok.rect.x + ok.rect.cx), 4);
    EXPECT_LE(std::abs(ok.rect.x - (box.width - (cancel.rect.x + cancel.rect.cx))), 1);
    for (const int above : {20, 0xFFFF}) {
        EXPECT_GE(ok.rect.y, by_id.at(above)->rect.y + by_id.at(above)->rect.cy + 7);
    }
    // Every control inside the box, and the text wide enough for its one line.
    for (const ShownControl& control : box.controls) {
        EXPECT_LE(control.rect.x + control.rect.cx, box.width) << control.id;
        EXPECT_LE(control.rect.y + control.rect.cy, box.height) << control.id;
    }
    EXPECT_GE(HorizontalPixels(by_id.at(0xFFFF)->rect.cx), 30 * 5);
}

TEST_F(ScreenPicturesTest, APagesControlsLieOverItsSheetWhereThePageIs) {
    user.AddProgram("SHEET.EXE", ShowSheet);
    user.Start("SHEET", SW_SHOW);
    clock.RunUntil(kStart + 2'000'000);
    const ShownDialog sheet = ShownDialogFromView(Shown(2));
    EXPECT_EQ(sheet.caption, "Sheet");
    ASSERT_EQ(sheet.controls.size(), 2u);
    // On top, at the page's place plus its own.
    EXPECT_EQ(sheet.controls[0].id, 7);
    EXPECT_EQ(sheet.controls[0].rect.x, 15);
    EXPECT_EQ(sheet.controls[0].rect.y, 25);
    EXPECT_EQ(sheet.controls[1].id, 1);
}

TEST_F(ScreenPicturesTest, WritesTheFilesIntoAFolderItMakes) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("hvwsim-pictures-" + std::to_string(::getpid())) / "made";
    EXPECT_EQ(WriteScreenPictures(user.Windows().Screen(), folder), "");
    EXPECT_TRUE(std::filesystem::exists(folder / "001-12.500s-Remove Status Icon.png"));
    EXPECT_TRUE(std::filesystem::exists(folder / "002-12.500s-Status.png"));
    std::filesystem::remove_all(folder.parent_path());
}

}  // namespace
}  // namespace hvw::hvwsim
