#pragma once

// What the common controls keep for property sheets in a process: the page handles with their
// records, and each open sheet's pages, current page, changed pages and buttons.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "win32/property_sheet_api.h"
#include "win32/resource_dialog.h"

namespace hvw::win32 {

// A page handle's record, with its own copies of the texts it names.
struct PageRecord {
    PROPSHEETPAGEA record{};
    std::string title;
    std::string header_title;
    std::string header_subtitle;
};

struct SizeInUnits {
    SHORT cx = 0;
    SHORT cy = 0;
};

struct SheetPage {
    HPROPSHEETPAGE handle = 0;
    HWND window = 0;  // made the first time the page is shown
};

struct SheetState {
    DWORD flags = 0;
    PFNPROPSHEETCALLBACK callback = nullptr;
    std::vector<SheetPage> pages;
    int current = -1;
    std::vector<HWND> changed;
    bool ended = false;
    LONG_PTR result = 0;  // the modal answer
    SizeInUnits page_size{};

    bool Wizard() const { return (flags & (PSH_WIZARD | PSH_WIZARD97)) != 0; }
};

struct PropertySheets {
    std::map<HPROPSHEETPAGE, PageRecord> pages;
    HPROPSHEETPAGE next_page = 0x00C10001;
    std::map<HWND, SheetState> sheets;
    // The sheet being made, until its window's first message names it.
    std::optional<SheetState> making;
};

// The calling process's records.
PropertySheets& SheetsOfProcess();
// Null for a window that is not an open sheet, or a handle that names no page.
SheetState* SheetOf(HWND sheet);
PageRecord* PageOf(HPROPSHEETPAGE page);
// The page's template: its own with PSP_DLGINDIRECT, else found in its module.
const DialogTemplate* TemplateOf(const PROPSHEETPAGEA& page);

// The sheet's template for pages of `page_size` dialog units.
DialogTemplate SheetTemplate(const PROPSHEETHEADERA& header, SizeInUnits page_size,
                             const std::string& caption);
// Where a page goes in the sheet, in the sheet's pixels.
RECT PageArea(HWND sheet, const SheetState& state);
LONG_PTR SheetProcedure(HWND sheet, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace hvw::win32
