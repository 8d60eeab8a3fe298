/*
 * Draws dialogs and checks the pictures by their pixels. Dialogs come from the two resource
 * modules or from small fixtures; they are drawn, encoded as PNG and read back through Pillow, so
 * most checks see what an independent reader sees. The rectangles reported with each picture tell
 * where to look, and counts or extents of a colour there tell what was drawn. Many tests draw two
 * versions that differ in one property and compare them.
 */
#include "dialog_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "classic_look.h"
#include "dialog_units.h"
#include "hvxwres/hvxwres_module.h"
#include "hvxwres/resource_ids.h"
#include "pil_decoder.h"
#include "pixel_font.h"
#include "png_writer.h"
#include "romsmith_resources/resource_ids.h"
#include "romsmith_resources/romsmith_module.h"
#include "shown_dialog.h"
#include "win32/resource_script.h"

namespace hvw::hvwsim {
namespace {

using win32::DialogTemplate;
using win32::ResourceModule;

// Built at the first call and kept for the whole run, so references to its dialogs and icons stay
// valid between tests.
const ResourceModule& Hvxwres() {
    static const ResourceModule module = hvxwres::BuildHvxwresModule();
    return module;
}

const ResourceModule& Romsmith() {
    static const ResourceModule module = romsmith::resources::BuildRomsmithModule();
    return module;
}

// A dialog that is not found is reported and replaced by an empty one, so the test carries on
// without following a null pointer.
ShownDialog Shown(const ResourceModule& module, WORD dialog) {
    const DialogTemplate* found = module.FindDialog(dialog);
    EXPECT_NE(found, nullptr) << module.FileName() << " dialog " << dialog;
    return found != nullptr ? ShownDialogFromTemplate(*found, module) : ShownDialog{};
}

// A dialog of our own holding just the controls a test looks at.
ShownDialog Fixture(std::vector<win32::DialogItem> items) {
    // The module has a name but no resources, so a fixture cannot show an icon or a menu bar from
    // it.
    const ResourceModule none("NONE.DLL");
    return ShownDialogFromTemplate(win32::Dialog(0, 0, 200, 120)
                                       .Style(DS_MODALFRAME | WS_POPUP | WS_CAPTION)
                                       .Caption("Fixture")
                                       .Items(std::move(items)),
                                   none);
}

// Returns a reference into the dialog, so a test can set a control's state in place. An unknown id
// is reported and yields the first control, which means the dialog must have at least one.
ShownControl& Control(ShownDialog& dialog, int id) {
    for (ShownControl& control : dialog.controls) {
        if (control.id == id) {
            return control;
        }
    }
    ADD_FAILURE() << "no control " << id;
    return dialog.controls.front();
}

// Looks among the controls that were drawn, so a hidden one is reported as a failure. The
// rectangle is in pixels of the whole picture, frame included, and fits the image without
// shifting.
PixelRect Placed(const DialogPicture& picture, int id) {
    for (const PlacedControl& placed : picture.controls) {
        if (placed.id == id) {
            return placed.rect;
        }
    }
    ADD_FAILURE() << "control " << id << " was not drawn";
    return {};
}

// The pictures' PNG files as Pillow reads them back.
std::vector<RgbImage> ThroughPillow(const std::vector<DialogPicture>& pictures) {
    std::vector<std::vector<std::uint8_t>> pngs;
    for (const DialogPicture& picture : pictures) {
        // All pictures go to Pillow in one call, and the results are matched to them by position.
        pngs.push_back(EncodePng(picture.image));
    }
    const testing::PilRun run = testing::DecodeWithPil(pngs);
    EXPECT_EQ(run.failure, "");
    std::vector<RgbImage> images;
    for (const testing::DecodedPng& file : run.files) {
        EXPECT_EQ(file.chunks, "ok");
        images.push_back(file.image);
    }
    // What Pillow could not read stands as a blank of the right size, so the checks that follow
    // fail instead of reading past the end.
    images.resize(pictures.size());
    // Comparing sizes also catches the empty images that resize has just added.
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (images[i].Width() != pictures[i].image.Width() ||
            images[i].Height() != pictures[i].image.Height()) {
            images[i] = RgbImage(pictures[i].image.Width(), pictures[i].image.Height(), Colour{});
        }
    }
    return images;
}

// Counts exact matches of one colour. The area is first cut to the image, so a rectangle that
// reaches past the edge gives a smaller count instead of reading outside; right and bottom are not
// part of it.
int Count(const RgbImage& image, const PixelRect& area, Colour colour) {
    int count = 0;
    const PixelRect inside = area.Intersect(image.Bounds());
    for (int y = inside.top; y < inside.bottom; ++y) {
        for (int x = inside.left; x < inside.right; ++x) {
            count += image.At(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

// The smallest rectangle holding every pixel of the colour in the area.
PixelRect Extent(const RgbImage& image, const PixelRect& area, Colour colour) {
    // Starts inside out, with left at the area's right edge and right at its left, so the first
    // match sets all four sides. A single pixel at (3,4) gives (3,4)-(4,5). With no match the
    // inverted rectangle comes back.
    PixelRect extent{area.right, area.bottom, area.left, area.top};
    const PixelRect inside = area.Intersect(image.Bounds());
    for (int y = inside.top; y < inside.bottom; ++y) {
        for (int x = inside.left; x < inside.right; ++x) {
            if (image.At(x, y) == colour) {
                extent = {std::min(extent.left, x), std::min(extent.top, y),
                          std::max(extent.right, x + 1), std::max(extent.bottom, y + 1)};
            }
        }
    }
    return extent;
}

std::string Describe(const PixelRect& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

// Goes through both modules instead of a list of dialogs, so a new dialog is drawn and checked
// without being named here. The client area is compared with the template's size alone, which
// keeps frame and caption out of that check.
TEST(DialogPictures, EveryDialogOfHvxwresAndRomsmithDrawsWithEachControlInsideIt) {
    std::vector<DialogPicture> pictures;
    std::vector<std::string> names;
    for (const ResourceModule* module : {&Hvxwres(), &Romsmith()}) {
        for (const auto& [name, dialog] : module->Dialogs()) {
            names.push_back(module->FileName() + " dialog " + std::to_string(name.Ordinal()));
            pictures.push_back(DrawDialog(ShownDialogFromTemplate(dialog, *module)));
            // Valid until the next push_back, which may move the pictures; it is not used beyond
            // this turn of the loop.
            const DialogPicture& picture = pictures.back();
            EXPECT_TRUE(picture.image.Bounds().Contains(picture.client)) << names.back();
            EXPECT_EQ(picture.client.Width(), HorizontalPixels(dialog.rect.cx)) << names.back();
            EXPECT_EQ(picture.client.Height(), VerticalPixels(dialog.rect.cy)) << names.back();
            for (const PlacedControl& placed : picture.controls) {
                EXPECT_TRUE(picture.client.Contains(placed.rect))
                    << names.back() << ": control " << placed.id << " at " << Describe(placed.rect)
                    << " outside the client area " << Describe(picture.client);
            }
        }
    }
    // The number of dialogs in both modules together. It has to change when one is added or
    // removed, and it keeps the test from passing on modules that list nothing.
    ASSERT_EQ(pictures.size(), 22u);
    const std::vector<RgbImage> decoded = ThroughPillow(pictures);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // Compares whole images, so a single pixel changed on the way through PNG fails the
        // dialog.
        EXPECT_TRUE(decoded[i] == pictures[i].image) << names[i] << " read back otherwise";
    }
}

// 212 by 188 units are 318 by 306 pixels; the frames add what a person sees around them.
TEST(DialogPictures, AreTheSizeTheDialogFontMakesThem) {
    struct Case {
        const ResourceModule& module;
        WORD dialog;
        int width;
        int height;
    };
    // Each size is written as the client area plus what surrounds it. The flash dialog's height is
    // 358 for the client area, 22 for caption and frame, 19 for the menu bar and 3 at the bottom,
    // 402 in all.
    const std::vector<Case> cases = {
        // A property page in its tab.
        {Hvxwres(), hvxwres::IDD_CONFIG_PAGE, 318 + 8, 306 + 24 + 4},
        // Caption and frame.
        {Romsmith(), romsmith::resources::IDD_ABOUTBOX, 350 + 6, 125 + 22 + 3},
        // And a menu bar.
        {Romsmith(), romsmith::resources::IDD_UPDATEFLASH_DIALOG, 372 + 6, 358 + 22 + 19 + 3},
        // A frame alone.
        {Romsmith(), romsmith::resources::IDD_PROGRESS, 369 + 6, 119 + 6},
    };
    std::vector<DialogPicture> pictures;
    for (const Case& c : cases) {
        pictures.push_back(DrawDialog(Shown(c.module, c.dialog)));
    }
    const std::vector<RgbImage> decoded = ThroughPillow(pictures);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(decoded[i].Width(), cases[i].width) << "dialog " << cases[i].dialog;
        EXPECT_EQ(decoded[i].Height(), cases[i].height) << "dialog " << cases[i].dialog;
    }
}

// The tray's Remove Status Icon box: a check box, a default OK and a plain Cancel.
TEST(DialogPictures, ShowACheckMarkOnlyWhenCheckedAndFrameTheDefaultButton) {
    ShownDialog unchecked = Shown(Hvxwres(), hvxwres::IDD_TRAY_REMOVE_ICON);
    // A copy with nothing but the check state changed, so the two pictures have the same layout
    // and rectangles from one fit the other.
    ShownDialog checked = unchecked;
    Control(checked, hvxwres::IDC_TRAY_REMOVE_STARTUP).check = CheckState::Checked;
    const std::vector<DialogPicture> pictures = {DrawDialog(unchecked), DrawDialog(checked)};
    const std::vector<RgbImage> decoded = ThroughPillow(pictures);

    // The box is the square at the check box's left, centred up and down; the mark is inside
    // its sunken edge.
    const PixelRect box_row = Placed(pictures[1], hvxwres::IDC_TRAY_REMOVE_STARTUP);
    const int box_top = box_row.top + (box_row.Height() - look::kCheckBoxSize) / 2;
    // Leaves out two pixels on each side, which is the width of the sunken edge.
    const PixelRect inside{box_row.left + 2, box_top + 2, box_row.left + look::kCheckBoxSize - 2,
                           box_top + look::kCheckBoxSize - 2};
    // Unchecked, the whole inside has the window colour, with no trace of a mark.
    EXPECT_EQ(Count(decoded[0], inside, look::kWindow), inside.Width() * inside.Height());
    EXPECT_GE(Count(decoded[1], inside, look::kText), 15);
    // Mark and background together fill the inside, so no third colour has slipped in.
    EXPECT_EQ(Count(decoded[1], inside, look::kText) + Count(decoded[1], inside, look::kWindow),
              inside.Width() * inside.Height());

    for (const RgbImage& image : decoded) {
        const PixelRect ok = Placed(pictures[0], IDOK);
        // The number of pixels in a one-pixel ring, with the four corners counted once: a button
        // of 50 by 20 has 2 * 70 - 4 = 136.
        const int ring = 2 * (ok.Width() + ok.Height()) - 4;
        // Taking away the count for the button drawn in by one pixel leaves the outermost ring, so
        // the black of the label does not disturb the result.
        EXPECT_EQ(Count(image, ok, look::kText) - Count(image, ok.Inset(1), look::kText), ring)
            << "the default button's outer ring is black all round";
        const PixelRect cancel = Placed(pictures[0], IDCANCEL);
        // One row high and one pixel short of the right end, hence the width less one.
        EXPECT_EQ(Count(image, {cancel.left, cancel.top, cancel.right - 1, cancel.top + 1},
                        look::kHighlight),
                  cancel.Width() - 1)
            << "a plain button's top edge is lit";
    }
}

// The picture with and without the '&' differs by the underline alone: one short line below
// the first letter.
TEST(DialogPictures, UnderlineTheMnemonicBelowItsLetter) {
    ShownDialog marked = Shown(Hvxwres(), hvxwres::IDD_TRAY_REMOVE_ICON);
    ShownDialog plain = marked;
    ShownControl& check_box = Control(plain, hvxwres::IDC_TRAY_REMOVE_STARTUP);
    // Makes sure that the text starts with the mark, so that erasing one character removes the '&'
    // and leaves the letter.
    ASSERT_EQ(check_box.text.substr(0, 2), "&A");
    check_box.text.erase(0, 1);
    const std::vector<DialogPicture> pictures = {DrawDialog(marked), DrawDialog(plain)};
    const std::vector<RgbImage> decoded = ThroughPillow(pictures);
    ASSERT_EQ(decoded[0].Width(), decoded[1].Width());
    ASSERT_EQ(decoded[0].Height(), decoded[1].Height());

    // Starts inside out like Extent, and grows to hold each pixel in which the two pictures
    // differ.
    PixelRect changed{decoded[0].Width(), decoded[0].Height(), 0, 0};
    for (int y = 0; y < decoded[0].Height(); ++y) {
        for (int x = 0; x < decoded[0].Width(); ++x) {
            if (!(decoded[0].At(x, y) == decoded[1].At(x, y))) {
                // Wherever the pictures differ, the one with the mark must have the text colour:
                // the underline adds ink and moves nothing.
                EXPECT_EQ(decoded[0].At(x, y), look::kText);
                changed = {std::min(changed.left, x), std::min(changed.top, y),
                           std::max(changed.right, x + 1), std::max(changed.bottom, y + 1)};
            }
        }
    }
    // One row of four pixels is the whole difference between the pictures.
    EXPECT_EQ(changed.Height(), 1);
    EXPECT_EQ(changed.Width(), 4);
    const PixelRect row = Placed(pictures[0], hvxwres::IDC_TRAY_REMOVE_STARTUP);
    const int text_left = row.left + look::kCheckBoxSize + look::kMarkTextGap;
    // The first letter's ink, looked for in the five pixels where the text begins. It is taken
    // from the picture without the underline, which would otherwise count as part of the letter.
    const PixelRect letter =
        Extent(decoded[1], {text_left, row.top, text_left + 5, row.bottom}, look::kText);
    EXPECT_EQ(changed.left, letter.left);
    // bottom is one past the last row of ink, so bottom - 1 is the letter's lowest row and the
    // underline has to lie beneath it.
    EXPECT_GT(changed.top, letter.bottom - 1) << "the underline is below the letter";
}

// Draws the same text three times in a rectangle much wider than the text, so that left, centred
// and right placement are clearly apart.
TEST(DialogPictures, PutTextInkInsideItsRectangleAsAligned) {
    constexpr int kId = 100;
    const auto aligned_left = [](const PixelRect& ink, const PixelRect& rect) {
        return ink.left - rect.left <= 1;
    };
    const auto aligned_right = [](const PixelRect& ink, const PixelRect& rect) {
        return rect.right - ink.right <= 2;
    };
    const auto centred = [](const PixelRect& ink, const PixelRect& rect) {
        // Compares twice the centres, which avoids halves; a difference of 4 is two pixels. Ink
        // from 40 to 80 in a rectangle from 30 to 94 gives 120 against 124 and just passes.
        return std::abs((ink.left + ink.right) - (rect.left + rect.right)) <= 4;
    };
    struct Case {
        const char* name;
        DWORD style;
        std::function<bool(const PixelRect&, const PixelRect&)> placed_right;
    };
    const std::vector<Case> cases = {
        {"SS_LEFT", SS_LEFT, aligned_left},
        {"SS_CENTER", SS_CENTER, centred},
        {"SS_RIGHT", SS_RIGHT, aligned_right},
    };
    std::vector<DialogPicture> pictures;
    for (const Case& c : cases) {
        pictures.push_back(DrawDialog(
            Fixture({win32::Item(kStaticClassAtom, "Ink here", kId, c.style, 20, 20, 120, 8)})));
    }
    const std::vector<RgbImage> decoded = ThroughPillow(pictures);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const PixelRect rect = Placed(pictures[i], kId);
        // Searches the whole client area and not just the control's rectangle, so ink that strays
        // outside is found by the check that follows.
        const PixelRect ink = Extent(decoded[i], pictures[i].client, look::kText);
        EXPECT_TRUE(rect.Contains(ink))
            << cases[i].name << ": ink at " << Describe(ink) << " outside " << Describe(rect);
        // Rules out a text that is missing or cut down to a few letters, which could still lie
        // inside the rectangle.
        EXPECT_GT(ink.Width(), 30) << cases[i].name;
        EXPECT_TRUE(cases[i].placed_right(ink, rect))
            << cases[i].name << ": ink at " << Describe(ink) << " in " << Describe(rect);
    }
}

// Enabled, a control's text is black; disabled, it is gray pressed into the face, no black.
TEST(DialogPictures, GreyTheTextOfDisabledControls) {
    constexpr int kId = 100;
    struct Case {
        const char* name;
        win32::DialogItem item;
        // Where the text is, from where the control was drawn.
        std::function<PixelRect(const PixelRect&)> text_area;
    };
    const auto beside_mark = [](const PixelRect& r) {
        // Starts to the right of the box or circle, whose own black and white pixels would
        // otherwise be counted as text.
        return PixelRect{r.left + look::kCheckBoxSize + 1, r.top, r.right, r.bottom};
    };
    const std::vector<Case> cases = {
        {"push button", win32::PushButton("&Continue", kId, 20, 20, 60, 14),
         [](const PixelRect& r) { return r.Inset(3); }},
        {"check box", win32::AutoCheckBox("&Verify", kId, 20, 20, 80, 10), beside_mark},
        {"radio button", win32::AutoRadioButton("&Hex digits", kId, 20, 20, 80, 10), beside_mark},
        {"group box", win32::GroupBox("&State", kId, 20, 20, 100, 40),
         [](const PixelRect& r) {
             // The label sits in the top line of the frame; the area covers the five letters of
             // "State" and leaves out the rest of the border.
             const int label = r.left + look::kGroupLabelIndent;
             return PixelRect{label, r.top, label + 5 * kGlyphAdvance, r.top + kLineHeight};
         }},
        {"static text", win32::LText("&Channel:", kId, 20, 20, 80, 8),
         [](const PixelRect& r) { return r; }},
    };
    std::vector<DialogPicture> pictures;
    for (const Case& c : cases) {
        ShownDialog enabled = Fixture({c.item});
        // The two versions differ in the enabled flag alone. They are pushed as a pair, so case i
        // has its enabled picture at 2 * i and its disabled one at 2 * i + 1.
        ShownDialog disabled = enabled;
        disabled.controls.front().enabled = false;
        pictures.push_back(DrawDialog(enabled));
        pictures.push_back(DrawDialog(disabled));
    }
    const std::vector<RgbImage> decoded = ThroughPillow(pictures);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // One area serves both pictures, as disabling a control does not move it.
        const PixelRect area = cases[i].text_area(Placed(pictures[2 * i], kId));
        EXPECT_GT(Count(decoded[2 * i], area, look::kText), 10) << cases[i].name;
        EXPECT_EQ(Count(decoded[2 * i + 1], area, look::kText), 0) << cases[i].name;
        EXPECT_GT(Count(decoded[2 * i + 1], area, look::kGrayText), 10) << cases[i].name;
        // The pressed look takes two colours, gray for the letters and a light one beside them,
        // and both have to be there.
        EXPECT_GT(Count(decoded[2 * i + 1], area, look::kHighlight), 10) << cases[i].name;
    }
}

// The state the windowing layer fills in: selections, a position, tabs, a list view's rows.
TEST(DialogPictures, ShowTheStateOfListsBarsAndTabs) {
    // Consecutive ids from 100 on, by which the controls are found again in the dialog and in its
    // pictures.
    enum : int { kList = 100, kCombo, kBar, kTabs, kView };
    ShownDialog dialog = Fixture({
        win32::ListBox(kList, 5, 5, 80, 40),
        win32::ComboBox(kCombo, 100, 5, 80, 60, CBS_DROPDOWNLIST | WS_VSCROLL)
            .Entries({"Off", "On"}),
        win32::Control("", kBar, PROGRESS_CLASS, WS_BORDER | PBS_SMOOTH, 5, 55, 100, 10),
        win32::Control("", kTabs, WC_TABCONTROL, 0, 5, 70, 150, 30),
        win32::Control("", kView, WC_LISTVIEW, LVS_REPORT | WS_BORDER, 100, 20, 95, 30),
    });
    // The first dialog stays as the template makes it and serves as the empty picture; the copy
    // gets the state that a template cannot hold.
    ShownDialog filled = dialog;
    Control(filled, kList).items = {"one", "two", "three"};
    // Selections count from 0, so 1 is the second entry here and in the combo box and tabs below.
    Control(filled, kList).selection = 1;
    Control(filled, kCombo).selection = 1;
    Control(filled, kBar).position = 50;
    Control(filled, kTabs).items = {"First", "Second"};
    Control(filled, kTabs).selection = 1;
    Control(filled, kView).columns = {{"Name", 60}, {"Size", 40}};
    Control(filled, kView).rows = {{"a.hex", "12"}, {"b.pda", "3"}};
    Control(filled, kView).selection = 0;
    const std::vector<DialogPicture> pictures = {DrawDialog(dialog), DrawDialog(filled)};
    const std::vector<RgbImage> decoded = ThroughPillow(pictures);
    const RgbImage& before = decoded[0];
    const RgbImage& after = decoded[1];

    // The second line of the list is the selected one.
    const PixelRect list = Placed(pictures[1], kList).Inset(2);
    // The list's lines are kLineHeight apart, so the second runs from one line height to two below
    // the inner top edge.
    const PixelRect second{list.left, list.top + kLineHeight, list.right,
                           list.top + 2 * kLineHeight};
    EXPECT_EQ(Count(after, {list.left, list.top, list.right, second.top}, look::kSelection), 0);
    // More than half rather than all of the line, because the letters on it have a colour of their
    // own.
    EXPECT_GT(Count(after, second, look::kSelection), second.Width() * second.Height() / 2);
    EXPECT_GT(Count(after, second, look::kSelectedText), 10);
    // The third entry, below the selection, is drawn in the ordinary text colour.
    EXPECT_GT(Count(after, {list.left, second.bottom, list.right, list.bottom}, look::kText), 10);

    // The combo box shows its selected entry; with none selected its field is empty.
    const PixelRect combo = Placed(pictures[1], kCombo);
    // The template's height of 60 units does not count here: the closed box is drawn at a fixed
    // height.
    EXPECT_EQ(combo.Height(), look::kClosedComboHeight);
    // Leaves out the edge and, at the right, the drop-down button, whose arrow would count as
    // text.
    const PixelRect field{combo.left + 2, combo.top + 2, combo.right - 2 - look::kScrollBarWidth,
                          combo.bottom - 2};
    EXPECT_EQ(Count(before, field, look::kText), 0);
    EXPECT_GT(Count(after, field, look::kText), 10);

    // Half the bar is filled.
    const PixelRect bar = Placed(pictures[1], kBar).Inset(3);
    const int middle = bar.left + bar.Width() / 2;
    EXPECT_EQ(Count(before, bar, look::kSelection), 0);
    // Position 50 in the default range of 0 to 100 fills up to the middle. One pixel on either
    // side of it is left unchecked, so rounding does not matter.
    EXPECT_EQ(Count(after, {bar.left, bar.top, middle - 1, bar.bottom}, look::kSelection),
              (middle - 1 - bar.left) * bar.Height());
    EXPECT_EQ(Count(after, {middle + 1, bar.top, bar.right, bar.bottom}, look::kSelection), 0);

    // Only the selected tab, the second, reaches the top row.
    const PixelRect tabs = Placed(pictures[1], kTabs);
    // Looks at the topmost pixel row alone; its lit part begins where the selected tab does.
    const PixelRect lit =
        Extent(after, {tabs.left, tabs.top, tabs.right, tabs.top + 1}, look::kHighlight);
    // The selected tab has to start to the right of a first tab wide enough for the five letters
    // of "First" at 5 pixels each.
    EXPECT_GT(lit.left, tabs.left + 5 * 5);
    EXPECT_GT(Count(after, {tabs.left, tabs.top, lit.left, tabs.top + 18}, look::kText), 10)
        << "the first tab's title";

    // The header holds the column titles; the first row's first cell is selected.
    const PixelRect view = Placed(pictures[1], kView).Inset(2);
    const PixelRect header{view.left, view.top, view.right, view.top + look::kHeaderHeight};
    // The columns are 60 and 40 pixels wide, so they cover 0 to 60 and 60 to 100 from the left;
    // two pixels off each side give 2 to 58 and 62 to 98.
    for (const PixelRect& title :
         {PixelRect{header.left + 2, header.top + 2, header.left + 58, header.bottom - 2},
          PixelRect{header.left + 62, header.top + 2, header.left + 98, header.bottom - 2}}) {
        EXPECT_EQ(Count(before, title, look::kText), 0);
        EXPECT_GT(Count(after, title, look::kText), 10);
    }
    // The first row begins right below the header, and the 60 pixels are the first column's width.
    const PixelRect first_row{view.left, header.bottom, view.left + 60,
                              header.bottom + look::kListViewRowHeight};
    EXPECT_GT(Count(after, first_row, look::kSelection), 20);
    EXPECT_GT(Count(after, first_row, look::kSelectedText), 10);
    // The second row is not selected, so its text has the ordinary colour.
    EXPECT_GT(Count(after,
                    {view.left, first_row.bottom, view.right,
                     first_row.bottom + look::kListViewRowHeight},
                    look::kText),
              10);
}

// Romsmith's About box shows its program icon, the 16-pixel picture doubled, pixel for pixel,
// and its main dialog leaves its hidden controls out.
TEST(DialogPictures, DrawIconsFromTheirRecordsAndLeaveHiddenControlsOut) {
    const DialogPicture about = DrawDialog(Shown(Romsmith(), romsmith::resources::IDD_ABOUTBOX));
    const DialogPicture main =
        DrawDialog(Shown(Romsmith(), romsmith::resources::IDD_UPDATEFLASH_DIALOG));
    const std::vector<RgbImage> decoded = ThroughPillow({about, main});

    const win32::IconGroup* icon = Romsmith().FindIcon(romsmith::resources::IDR_MAINFRAME);
    ASSERT_NE(icon, nullptr);
    // The stored 16-pixel picture is the reference, from which the loop below works out the
    // doubled one itself.
    const win32::Picture* small = icon->ImageOfSize(16, 16);
    ASSERT_NE(small, nullptr);
    // Found by its kind, since the test needs just the one icon in the box and not its id.
    const auto placed =
        std::find_if(about.controls.begin(), about.controls.end(),
                     [](const PlacedControl& c) { return c.kind == ControlKind::Icon; });
    ASSERT_NE(placed, about.controls.end());
    EXPECT_EQ(placed->rect.Width(), 32);
    EXPECT_EQ(placed->rect.Height(), 32);
    int painted = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Halving the coordinates maps each block of two by two drawn pixels to one stored
            // pixel: 0 and 1 both read index 0, 30 and 31 both read 15.
            const auto colour = win32::PaletteColour(small->rows[y / 2][x / 2]);
            const Colour seen = decoded[0].At(placed->rect.left + x, placed->rect.top + y);
            // A stored pixel without a colour is transparent, so the dialog's face must show
            // through.
            const Colour expected =
                colour ? Colour{colour->red, colour->green, colour->blue} : look::kFace;
            EXPECT_EQ(seen, expected) << "icon pixel " << x << "," << y;
            painted += colour ? 1 : 0;
        }
    }
    // Keeps the comparison from passing on an icon that is transparent nearly everywhere.
    EXPECT_GT(painted, 100);

    // The hidden control must be missing from the drawn ones; the pixels where it would have been
    // are checked below.
    for (const PlacedControl& control : main.controls) {
        EXPECT_NE(control.id, romsmith::resources::IDC_CLOSE_ADAPTER);
    }
    const win32::DialogItem* item = Romsmith()
                                        .FindDialog(romsmith::resources::IDD_UPDATEFLASH_DIALOG)
                                        ->FindItem(romsmith::resources::IDC_CLOSE_ADAPTER);
    ASSERT_NE(item, nullptr);
    // The template places the control relative to the client area, so its rectangle is shifted by
    // the client area's corner to fit the picture.
    const PixelRect hidden_at = DialogRectPixels(item->rect);
    const PixelRect hidden{hidden_at.left + main.client.left, hidden_at.top + main.client.top,
                           hidden_at.right + main.client.left, hidden_at.bottom + main.client.top};
    // The whole rectangle has the face colour, so neither this control nor another one left ink
    // there.
    EXPECT_EQ(Count(decoded[1], hidden, look::kFace), hidden.Width() * hidden.Height());
}

}  // namespace
}  // namespace hvw::hvwsim
