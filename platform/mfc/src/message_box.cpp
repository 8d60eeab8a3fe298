/*
 * Loads texts by id and shows them in message boxes. The program's own resources are searched
 * before the built-in prompts, so a program can reword a prompt by defining its id. The id form of
 * AfxMessageBox loads the text and hands over to the text form, which chooses the owner and the
 * icon.
 */
#include "mfc/message_box.h"

#include <string>

#include "mfc/class_library_strings.h"
#include "mfc/module_state.h"
#include "mfc/win_app.h"
#include "mfc/wnd.h"
#include "win32/resource_api.h"

namespace {

bool FindOwnString(UINT id, CString& result) {
    for (const hvw::win32::StringEntry& entry : hvw::mfc::ClassLibraryStrings()) {
        if (entry.id == id) {
            result = entry.text.c_str();
            return true;
        }
    }
    return false;
}

}  // namespace

BOOL AfxLoadString(UINT id, CString& result) {
    char buffer[256];
    const int length = LoadStringA(AfxGetResourceHandle(), id, buffer, sizeof buffer);
    // Zero means a missing or an empty string; both go on to the built-in prompts.
    if (length > 0) {
        result = buffer;
        return TRUE;
    }
    // The class library's own prompts are compiled into every program that links it.
    if (FindOwnString(id, result)) {
        return TRUE;
    }
    result.Empty();
    return FALSE;
}

BOOL CString::LoadString(UINT id) {
    return AfxLoadString(id, *this);
}

void AfxFormatString1(CString& result, UINT id, LPCSTR first) {
    CString pattern;
    AfxLoadString(id, pattern);
    std::string text(pattern.View());
    for (std::size_t at = text.find("%1"); at != std::string::npos; at = text.find("%1", at)) {
        text.replace(at, 2, first);
        // Steps past the inserted text, so a "%1" inside it is not replaced again, which would
        // never end. In "Type at most %1 characters." the insert is at 13, and with "20" the
        // search resumes at 15.
        at += std::char_traits<char>::length(first);
    }
    result = text.c_str();
}

int AfxMessageBox(LPCSTR text, UINT type, UINT) {
    CWinApp* app = AfxGetApp();
    if (app != nullptr) {
        app->EnableModeless(FALSE);
    }
    HWND top_level = 0;
    const HWND owner = CWnd::GetSafeOwner(nullptr, &top_level);
    // A box with no icon asked for gets the exclamation mark, except with the abort-retry-ignore
    // and retry-cancel buttons.
    if ((type & MB_ICONMASK) == 0) {
        const UINT buttons = type & MB_TYPEMASK;
        if (buttons != MB_ABORTRETRYIGNORE && buttons != MB_RETRYCANCEL) {
            type |= MB_ICONEXCLAMATION;
        }
    }
    const int answer = MessageBoxA(
        owner, text, app != nullptr ? static_cast<LPCSTR>(app->m_pszAppName) : nullptr, type);
    if (top_level != 0) {
        EnableWindow(top_level, TRUE);
    }
    if (app != nullptr) {
        app->EnableModeless(TRUE);
    }
    return answer;
}

int AfxMessageBox(UINT prompt_id, UINT type, UINT help_id) {
    CString prompt;
    AfxLoadString(prompt_id, prompt);
    // A help id of -1 means the prompt's own id.
    return AfxMessageBox(prompt, type, help_id == UINT(-1) ? prompt_id : help_id);
}
