// Combo boxes, list boxes, list views and tab controls.

#include <algorithm>

#include "classic_look.h"
#include "control_painters.h"
#include "win32/resource_styles.h"

namespace hvw::hvwsim {
namespace {

// Grey ink marks a disabled control. Entries, header titles, list view cells, tab titles and the
// combo field all take their colour from here, so a change shows in each of them.
Ink PlainInk(const ShownControl& control) {
    return Ink{control.enabled ? look::kText : look::kGrayText, false};
}

// The sign test has to come before the cast: -1 cast to size_t becomes the largest index. A
// negative selection therefore matches no entry, and neither does one past the end.
bool IsSelected(const ShownControl& control, std::size_t index) {
    return control.selection >= 0 && static_cast<std::size_t>(control.selection) == index;
}

// One entry a line from the top; the selected one white on the selection colour.
void PaintEntries(Canvas& canvas, const ShownControl& control, const PixelRect& inside) {
    for (std::size_t i = 0; i < control.items.size(); ++i) {
        // Lines are 13 pixels high, so the third entry (i = 2) starts 26 pixels below inside.top.
        const int top = inside.top + static_cast<int>(i) * kLineHeight;
        const PixelRect line{inside.left, top, inside.right, top + kLineHeight};
        const bool selected = IsSelected(control, i);
        if (selected) {
            // The bar spans the full width, margin included, and has to be filled before the text,
            // which it would otherwise cover.
            canvas.Fill(line, look::kSelection);
        }
        // Selection wins over the disabled state: a selected entry in a disabled control still
        // gets the selected ink, not grey.
        const Ink ink = selected ? Ink{look::kSelectedText, false} : PlainInk(control);
        canvas.Lines({Plain(control.items[i])},
                     {line.left + look::kTextMargin, line.top, line.right, line.bottom},
                     Align::Left, ink);
    }
}

// The closed part of a combo box: the field with its text and, unless it is a simple combo
// box, the button that drops the list.
void PaintComboField(Canvas& canvas, const ShownControl& control, const PixelRect& field,
                     bool with_button) {
    canvas.SunkenEdge(field);
    // Fill, button and text all work from this inset rectangle, which keeps them off the sunken
    // edge just drawn.
    PixelRect inside = field.Inset(2);
    canvas.Fill(inside, control.enabled ? look::kWindow : look::kFace);
    if (with_button) {
        const PixelRect button{inside.right - look::kScrollBarWidth, inside.top, inside.right,
                               inside.bottom};
        PaintArrowButton(canvas, button, Arrow::Down, control.enabled);
        // The button uses the full inner height at the right; moving the right edge in afterwards
        // keeps the text from running under it.
        inside.right = button.left;
    }
    // A negative selection, or one past the last item, falls back to the control's own text. The
    // range check also guards the index on the next line.
    const bool has_selection = control.selection >= 0 &&
                               static_cast<std::size_t>(control.selection) < control.items.size();
    const std::string& shown = has_selection ? control.items[control.selection] : control.text;
    // Centres a single line by integer division: with 17 pixels inside, (17 - 13) / 2 puts the
    // text 2 pixels down.
    const int top = inside.top + (inside.Height() - kLineHeight) / 2;
    canvas.Lines({Plain(shown)},
                 {inside.left + look::kTextMargin, top, inside.right, inside.bottom}, Align::Left,
                 PlainInk(control));
}

// Later columns use the same indent as the header titles, so their text lines up under the title;
// the first column has its own margin.
int ColumnTextIndent(std::size_t column) {
    return column == 0 ? look::kTextMargin : look::kTabPadding;
}

// Column headers as raised cells, and an empty one for the rest of the width.
void PaintHeader(Canvas& canvas, const ShownControl& control, const PixelRect& header) {
    // x is the running left edge. Columns 100 and 60 wide in a header starting at 2 give cells
    // 2-102 and 102-162.
    int x = header.left;
    for (const ShownColumn& column : control.columns) {
        const PixelRect cell{x, header.top, x + column.width, header.bottom};
        canvas.Fill(cell, look::kFace);
        canvas.RaisedEdge(cell);
        canvas.Lines({Plain(column.title)},
                     {cell.left + look::kTabPadding, cell.top + 2, cell.right - 2, cell.bottom},
                     Align::Left, PlainInk(control));
        x = cell.right;
    }
    // Columns that reach or pass the right edge leave nothing to fill. With 160 pixels of columns
    // in a header 200 wide, the blank cell takes the last 40.
    if (x < header.right) {
        const PixelRect rest{x, header.top, header.right, header.bottom};
        canvas.Fill(rest, look::kFace);
        canvas.RaisedEdge(rest);
    }
}

// Walks the cells from left to right, moving x by the column widths in report view. In the other
// views the first cell takes the whole line and ends the row. A row without cells draws nothing.
void PaintListViewRow(Canvas& canvas, const ShownControl& control, std::size_t index,
                      const PixelRect& line, bool report) {
    const std::vector<std::string>& cells = control.rows[index];
    int x = line.left;
    for (std::size_t column = 0; column < cells.size(); ++column) {
        // This test also guards the column index on the next line. With two columns and four
        // cells, the third cell runs to the line's right edge and the fourth is not drawn.
        const bool last = !report || column >= control.columns.size();
        const int right = last ? line.right : x + control.columns[column].width;
        const TextLine text = Plain(cells[column]);
        const int text_left = x + ColumnTextIndent(column);
        Ink ink = PlainInk(control);
        // The highlight covers just the first cell's text and a pixel on each side, not the whole
        // row. Text 20 wide at 10 is backed from 9 to 31, or less if the column ends sooner.
        if (column == 0 && IsSelected(control, index)) {
            canvas.Fill({text_left - 1, line.top, std::min(right, text_left + TextWidth(text) + 1),
                         line.bottom},
                        look::kSelection);
            ink = Ink{look::kSelectedText, false};
        }
        canvas.Lines({text}, {text_left, line.top, right - 1, line.bottom}, Align::Left, ink);
        if (last) {
            return;
        }
        x = right;
    }
}

// A tab: rounded at its top corners, lit from the top left, open at its foot.
void PaintTab(Canvas& canvas, const ShownControl& control, const PixelRect& tab,
              const TextLine& title) {
    // The fill hides what was drawn beneath, which the selected tab relies on to cover its
    // neighbours' edges and the body's top line.
    canvas.Fill(tab, look::kFace);
    canvas.HorizontalLine(tab.left + 2, tab.right - 2, tab.top, look::kHighlight);
    canvas.VerticalLine(tab.left, tab.top + 2, tab.bottom, look::kHighlight);
    // The top line starts two pixels in and the left line two pixels down; this single point joins
    // them diagonally and makes the corner look round.
    canvas.Point(tab.left + 1, tab.top + 1, look::kHighlight);
    canvas.VerticalLine(tab.right - 2, tab.top + 1, tab.bottom, look::kShadow);
    canvas.VerticalLine(tab.right - 1, tab.top + 2, tab.bottom, look::kDarkShadow);
    canvas.Lines({title}, {tab.left + look::kTabPadding, tab.top + 3, tab.right - 2, tab.bottom},
                 Align::Left, PlainInk(control));
}

}  // namespace

void PaintComboBox(Canvas& canvas, const ShownControl& control, const PixelRect& rect) {
    // The low two bits are a number, not flags: CBS_DROPDOWNLIST is 3 and contains the bit of
    // CBS_SIMPLE (1), so the masked value must be compared as a whole.
    if ((control.style & 0x3) != CBS_SIMPLE) {
        PaintComboField(canvas, control, rect, true);
        return;
    }
    // A simple combo box keeps its list open: the field takes the fixed closed height, and the
    // list gets whatever is left of the rectangle.
    const PixelRect field{rect.left, rect.top, rect.right, rect.top + look::kClosedComboHeight};
    PaintComboField(canvas, control, field, false);
    const PixelRect list{rect.left, field.bottom, rect.right, rect.bottom};
    canvas.SunkenEdge(list);
    canvas.Fill(list.Inset(2), look::kWindow);
    PaintEntries(canvas, control, list.Inset(2));
}

void PaintListBox(Canvas& canvas, const ShownControl& control, const PixelRect& rect) {
    PixelRect inside = PaintBorder(canvas, control, rect);
    canvas.Fill(inside, look::kWindow);
    // Eight entries need 104 pixels, so they overflow an inside height of 100 but fit exactly in
    // 104.
    const bool overflows = static_cast<int>(control.items.size()) * kLineHeight > inside.Height();
    // WS_VSCROLL alone shows no bar while the entries fit. LBS_DISABLENOSCROLL keeps the bar in
    // that case, and it is then drawn disabled.
    if ((control.style & WS_VSCROLL) != 0 &&
        (overflows || (control.style & LBS_DISABLENOSCROLL) != 0)) {
        const PixelRect bar{inside.right - look::kScrollBarWidth, inside.top, inside.right,
                            inside.bottom};
        PaintScrollBarIn(canvas, bar, true, control.enabled && overflows);
        // Narrowed before the entries are painted, so that the selection bar stops at the scroll
        // bar instead of covering it.
        inside.right = bar.left;
    }
    PaintEntries(canvas, control, inside);
}

void PaintListView(Canvas& canvas, const ShownControl& control, const PixelRect& rect) {
    const PixelRect inside = PaintBorder(canvas, control, rect);
    canvas.Fill(inside, look::kWindow);
    // Compared as a number for the same reason as the combo type: LVS_LIST is 3 and would pass a
    // test for the LVS_REPORT bit (1).
    const bool report = (control.style & 0x3) == LVS_REPORT;
    int top = inside.top;
    if (report && (control.style & LVS_NOCOLUMNHEADER) == 0) {
        PaintHeader(canvas, control, {inside.left, top, inside.right, top + look::kHeaderHeight});
        top += look::kHeaderHeight;
    }
    // Icon and list views are stacked one row a line as well; they differ from report view in
    // having no header and showing just the first cell.
    for (std::size_t i = 0; i < control.rows.size(); ++i) {
        const int row_top = top + static_cast<int>(i) * look::kListViewRowHeight;
        PaintListViewRow(canvas, control, i,
                         {inside.left, row_top, inside.right, row_top + look::kListViewRowHeight},
                         report);
    }
}

// Tabs side by side along the top; the selected one (the first when none is) stands out two
// pixels each way and opens into the body below, so it is drawn last.
void PaintTabControl(Canvas& canvas, const ShownControl& control, const PixelRect& rect) {
    canvas.Fill(rect, look::kFace);
    // Leaves two pixels above the row for the selected tab to rise into.
    const int row_top = rect.top + 2;
    const PixelRect body{rect.left, row_top + look::kTabHeight, rect.right, rect.bottom};
    canvas.Bevel(body, look::kHighlight, look::kDarkShadow);
    canvas.Bevel(body.Inset(1), look::kFace, look::kShadow);
    // Only a negative selection falls back to the first tab. One past the end matches no tab, so
    // they all stay in the unselected form.
    const std::size_t selected =
        control.selection >= 0 ? static_cast<std::size_t>(control.selection) : 0;
    // Positions are worked out once, before painting, because the two passes below visit the tabs
    // in a different order from the one they are laid out in.
    std::vector<PixelRect> tabs;
    int x = rect.left + 2;
    for (const std::string& item : control.items) {
        const int width = TextWidth(WithMnemonic(item)) + 2 * look::kTabPadding;
        tabs.push_back({x, row_top, x + width, body.top});
        x += width;
    }
    for (std::size_t pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            // Pass 0 skips the selected tab and pass 1 skips all the others.
            if ((i == selected) != (pass == 1)) {
                continue;
            }
            const PixelRect& at = tabs[i];
            // The selected tab reaches one pixel below body.top to wipe out the body's highlight
            // line there, which makes it look open. The first tab starts at rect.left + 2, so
            // widening it by two still stays within the control.
            PaintTab(
                canvas, control,
                i == selected ? PixelRect{at.left - 2, rect.top, at.right + 2, body.top + 1} : at,
                WithMnemonic(control.items[i]));
        }
    }
}

}  // namespace hvw::hvwsim
