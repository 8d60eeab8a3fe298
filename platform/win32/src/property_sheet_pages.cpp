// Page handles: the records the sheet will use, copied when the handle is made.

#include <cstring>

#include "property_sheet_state.h"
#include "win32/calling_thread.h"
#include "win32/process.h"
#include "win32/resource_api.h"

namespace hvw::win32 {
namespace {

// Resource ids fit in 16 bits, so a value below 0x10000, null included, is no address to read
// from.
bool IsText(LPCSTR text) {
    return reinterpret_cast<std::uintptr_t>(text) >= 0x10000;
}

// A text the record names, kept; an id (or null) stays as it is.
LPCSTR Kept(LPCSTR text, std::string& copy) {
    if (!IsText(text)) {
        return text;
    }
    // The result points into `copy`, which must stay unchanged and in place as long as the record
    // is used.
    copy = text;
    return copy.c_str();
}

}  // namespace

// Kept per process, so a sheet or page handle means something only in the process that made it.
PropertySheets& SheetsOfProcess() {
    return CallingProcess().State<PropertySheets>();
}

// The pointer is good until the sheet's entry is erased at WM_DESTROY; look it up again after
// calling page code.
SheetState* SheetOf(HWND sheet) {
    auto& sheets = SheetsOfProcess().sheets;
    const auto found = sheets.find(sheet);
    return found == sheets.end() ? nullptr : &found->second;
}

PageRecord* PageOf(HPROPSHEETPAGE page) {
    auto& pages = SheetsOfProcess().pages;
    const auto found = pages.find(page);
    return found == pages.end() ? nullptr : &found->second;
}

const DialogTemplate* TemplateOf(const PROPSHEETPAGEA& page) {
    // Such a page brings its template in memory; any other names a dialog resource, and null comes
    // back when that is not found.
    if (page.dwFlags & PSP_DLGINDIRECT) {
        return page.pResource;
    }
    const HRSRC found =
        FindResourceA(page.hInstance, page.pszTemplate, MAKEINTRESOURCEA(RT_DIALOG));
    return found == 0 ? nullptr
                      : static_cast<const DialogTemplate*>(
                            LockResource(LoadResource(page.hInstance, found)));
}

}  // namespace hvw::win32

using hvw::win32::PageRecord;

HPROPSHEETPAGE CreatePropertySheetPageA(const PROPSHEETPAGEA* page) {
    if (page == nullptr || page->dwSize < PROPSHEETPAGEA_V1_SIZE) {
        return 0;
    }
    auto& sheets = hvw::win32::SheetsOfProcess();
    const HPROPSHEETPAGE handle = sheets.next_page++;
    // Filled in place inside the map, because the record's text pointers will lead into the
    // strings stored beside it and a later move could break them.
    PageRecord& kept = sheets.pages[handle];
    kept.record = *page;
    // A first-layout record has no header titles; what follows it is the caller's, not ours.
    if (page->dwSize < PROPSHEETPAGEA_V2_SIZE) {
        kept.record.pszHeaderTitle = nullptr;
        kept.record.pszHeaderSubTitle = nullptr;
    }
    kept.record.pszTitle = hvw::win32::Kept(kept.record.pszTitle, kept.title);
    kept.record.pszHeaderTitle = hvw::win32::Kept(kept.record.pszHeaderTitle, kept.header_title);
    kept.record.pszHeaderSubTitle =
        hvw::win32::Kept(kept.record.pszHeaderSubTitle, kept.header_subtitle);
    if ((kept.record.dwFlags & PSP_USECALLBACK) && kept.record.pfnCallback != nullptr) {
        // Comes after the texts are copied, so the callback sees the finished record.
        // PSPCB_RELEASE in DestroyPropertySheetPage is its counterpart.
        kept.record.pfnCallback(0, PSPCB_ADDREF, &kept.record);
    }
    return handle;
}

BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page) {
    auto& pages = hvw::win32::SheetsOfProcess().pages;
    const auto found = pages.find(page);
    if (found == pages.end()) {
        return FALSE;
    }
    PROPSHEETPAGEA& record = found->second.record;
    if ((record.dwFlags & PSP_USECALLBACK) && record.pfnCallback != nullptr) {
        // The record must still exist while the callback reads it, so the erase follows.
        record.pfnCallback(0, PSPCB_RELEASE, &record);
    }
    // Looked up again by handle, since the callback may have changed the map and left `found`
    // stale.
    hvw::win32::SheetsOfProcess().pages.erase(page);
    return TRUE;
}
