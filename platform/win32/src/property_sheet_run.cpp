// PropertySheetA: the sheet made from its header, then left to the caller's loop (modeless) or
// run until it closes (modal).

#include <algorithm>
#include <string>

#include "property_sheet_state.h"
#include "win32/dialog_api.h"
#include "win32/dialog_command_ids.h"
#include "win32/resource_styles.h"
#include "win32/window_api.h"

namespace hvw::win32 {
namespace {

// Climbs from a child window through its parents to the first window without WS_CHILD, because
// disabling only a child control would leave the rest of its top-level window usable. A null
// handle comes back as null.
HWND RootOwner(HWND hwnd) {
    for (HWND above = GetParent(hwnd); hwnd != 0 && (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD);
         above = GetParent(hwnd)) {
        hwnd = above;
    }
    return hwnd;
}

std::string Caption(const PROPSHEETHEADERA& header) {
    // A value below 0x10000 is a resource identifier or null, not a pointer to text, so it must
    // not be read as a string. The caption then starts out empty.
    std::string caption =
        reinterpret_cast<std::uintptr_t>(header.pszCaption) >= 0x10000 ? header.pszCaption : "";
    if (header.dwFlags & PSH_PROPTITLE) {
        caption += " Properties";
    }
    return caption;
}

LONG_PTR RunModal(HWND sheet, HWND owner) {
    // An owner that was already disabled is left that way at the end, so nested modal windows do
    // not enable it too early.
    const bool enable_owner = owner != 0 && IsWindowEnabled(owner);
    if (enable_owner) {
        EnableWindow(owner, FALSE);
    }
    MSG message{};
    // The record is looked up again on each turn because a dispatched message can close the sheet,
    // and a pointer kept from before would then dangle.
    while (SheetOf(sheet) != nullptr && !SheetOf(sheet)->ended) {
        if (!GetMessageA(&message, 0, 0, 0)) {
            // WM_QUIT was meant for the whole thread, so it is posted again for the loop outside
            // this one.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (!SendMessageA(sheet, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(&message))) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    // The answer lives in the sheet's record, so it is read before DestroyWindow. A sheet whose
    // record has already gone answers -1.
    const LONG_PTR result = SheetOf(sheet) != nullptr ? SheetOf(sheet)->result : -1;
    if (enable_owner) {
        // The owner is enabled before the sheet is destroyed, since Windows would otherwise have
        // to activate some other window.
        EnableWindow(owner, TRUE);
    }
    DestroyWindow(sheet);
    return result;
}

}  // namespace
}  // namespace hvw::win32

using hvw::win32::SheetState;

LONG_PTR PropertySheetA(const PROPSHEETHEADERA* header) {
    if (header == nullptr || header->dwSize < PROPSHEETHEADERA_V1_SIZE) {
        return -1;
    }
    SheetState state;
    state.flags = header->dwFlags;
    state.callback = (header->dwFlags & PSH_USECALLBACK) ? header->pfnCallback : nullptr;
    for (UINT i = 0; i < header->nPages; ++i) {
        const HPROPSHEETPAGE page = (header->dwFlags & PSH_PROPSHEETPAGE)
                                        ? CreatePropertySheetPageA(&header->ppsp[i])
                                        : header->phpage[i];
        // A handle without a record is skipped, so the sheet can hold fewer pages than nPages.
        const hvw::win32::PageRecord* kept = hvw::win32::PageOf(page);
        if (kept == nullptr) {
            continue;
        }
        state.pages.push_back({page, 0});
        if (const hvw::win32::DialogTemplate* dialog = hvw::win32::TemplateOf(kept->record)) {
            // Width and height grow separately: pages of 200x100 and 150x180 units give an area of
            // 200x180.
            state.page_size.cx = std::max(state.page_size.cx, dialog->rect.cx);
            state.page_size.cy = std::max(state.page_size.cy, dialog->rect.cy);
        }
    }
    hvw::win32::DialogTemplate sheet_template =
        hvw::win32::SheetTemplate(*header, state.page_size, hvw::win32::Caption(*header));
    if (state.callback != nullptr) {
        // The callback gets the template while it can still be changed. Its window argument is 0
        // because no window exists yet.
        state.callback(0, PSCB_PRECREATE, reinterpret_cast<LPARAM>(&sheet_template));
    }
    // The state is moved away on the next line, so the handles are copied for the failure path
    // below.
    const std::vector<hvw::win32::SheetPage> pages = state.pages;
    hvw::win32::SheetsOfProcess().making = std::move(state);
    const HWND sheet =
        CreateDialogIndirectParamA(header->hInstance, &sheet_template, header->hwndParent,
                                   &hvw::win32::SheetProcedure, reinterpret_cast<LPARAM>(header));
    // Emptied whether or not creation worked, so that a later sheet cannot take over this one's
    // state.
    hvw::win32::SheetsOfProcess().making.reset();
    if (sheet == 0 || hvw::win32::SheetOf(sheet) == nullptr) {
        if (sheet != 0) {
            DestroyWindow(sheet);
        } else {
            for (const hvw::win32::SheetPage& page : pages) {
                DestroyPropertySheetPage(page.handle);
            }
        }
        return -1;
    }
    ShowWindow(sheet, SW_SHOW);
    if (header->dwFlags & PSH_MODELESS) {
        return static_cast<LONG_PTR>(sheet);
    }
    return hvw::win32::RunModal(sheet, hvw::win32::RootOwner(header->hwndParent));
}
