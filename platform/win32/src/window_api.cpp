/*
 * Implements the Win32 calls for windows, focus, input state and dropped files on the calling
 * thread's Desktop. Where a handle is looked up and not found, the call fails with 0 or FALSE
 * instead of stopping. Text, enabling, activation and focus changes reach window procedures as
 * messages, while styles, rectangles and window longs are read and written straight in the Window
 * record. Child rectangles are relative to the parent, so screen positions are summed up the
 * parent chain.
 */
#include "win32/window_api.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "win32/calling_thread.h"
#include "win32/desktop.h"
#include "win32/process.h"
#include "win32/resource_styles.h"
#include "win32/ui_thread.h"
#include "window_calls.h"
#include "window_lifecycle.h"

using hvw::win32::CurrentUiThread;
using hvw::win32::TheDesktop;
using hvw::win32::Window;

namespace {

Window* Find(HWND hwnd) {
    return TheDesktop().Find(hwnd);
}

// Building a std::string from a null pointer is undefined, so null becomes an empty text here.
std::string Text(LPCSTR text) {
    return text ? std::string(text) : std::string();
}

}  // namespace

// The class is stored with the calling process's id, and CreateWindowRecord looks classes up with
// that same id. A class without a name or procedure is refused with 0.
ATOM RegisterClassA(const WNDCLASSA* lpWndClass) {
    if (!lpWndClass || !lpWndClass->lpszClassName || !lpWndClass->lpfnWndProc) {
        return 0;
    }
    return TheDesktop().RegisterClass({lpWndClass->lpszClassName, lpWndClass->lpfnWndProc,
                                       lpWndClass->style, lpWndClass->hInstance, lpWndClass->hIcon,
                                       Text(lpWndClass->lpszMenuName),
                                       hvw::win32::CallingProcess().Id()});
}

// The record holds edges, not sizes: X 10 and nWidth 200 give a right edge of 210. With WS_CHILD
// set, hMenu is taken as the control id instead of a menu.
HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X,
                     int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                     HINSTANCE hInstance, LPVOID lpParam) {
    return hvw::win32::CreateWindowRecord({dwExStyle, Text(lpClassName), Text(lpWindowName),
                                           dwStyle, RECT{X, Y, X + nWidth, Y + nHeight}, hWndParent,
                                           hMenu, hInstance, lpParam, std::nullopt});
}

BOOL DestroyWindow(HWND hWnd) {
    return hvw::win32::DestroyWindowRecord(hWnd) ? TRUE : FALSE;
}

// A window under destruction no longer counts, although its record stays findable until
// DestroyWindowRecord removes it.
BOOL IsWindow(HWND hWnd) {
    const Window* window = Find(hWnd);
    return window && !window->destroying ? TRUE : FALSE;
}

// Climbs to the top-level window and stops at the first hidden one on the way, so a visible
// control in a hidden dialog gives FALSE. An unknown handle, or a parent that can't be found,
// gives FALSE too.
BOOL IsWindowVisible(HWND hWnd) {
    for (const Window* window = Find(hWnd); window; window = Find(window->parent)) {
        if (!window->Visible()) {
            return FALSE;
        }
        if (!window->parent) {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL IsWindowEnabled(HWND hWnd) {
    const Window* window = Find(hWnd);
    return window && window->Enabled() ? TRUE : FALSE;
}

// The result tells whether the window was disabled before, not whether the call worked.
BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
    Window* window = Find(hWnd);
    if (!window) {
        return FALSE;
    }
    const BOOL was_disabled = window->Enabled() ? FALSE : TRUE;
    if (bEnable == !was_disabled) {
        return was_disabled;
    }
    if (bEnable) {
        window->style &= ~WS_DISABLED;
    } else {
        window->style |= WS_DISABLED;
        // The disabled style is already set here, so a WM_KILLFOCUS handler sees the window as
        // disabled. WM_ENABLE follows after the focus has gone.
        if (TheDesktop().Focus() == hWnd) {
            SetFocus(0);
        }
    }
    SendMessageA(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return was_disabled;
}

// Every command other than SW_HIDE simply shows the window. The result is the visibility it had
// before.
BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    return hvw::win32::ShowWindowRecord(hWnd, nCmdShow != SW_HIDE) ? TRUE : FALSE;
}

// The text travels as WM_SETTEXT so that a control or a replaced procedure can handle it its own
// way; StoreText is the route without a message.
BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString) {
    if (!Find(hWnd)) {
        return FALSE;
    }
    return SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) ? TRUE : FALSE;
}

int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
    if (!Find(hWnd) || !lpString || nMaxCount <= 0) {
        return 0;
    }
    return static_cast<int>(SendMessageA(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount),
                                         reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLengthA(HWND hWnd) {
    return Find(hWnd) ? static_cast<int>(SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

// Looks at direct children only, not at deeper ones. When two share an id, the first in the
// children list wins, unless it is already being destroyed.
HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
    const Window* dialog = Find(hDlg);
    if (!dialog) {
        return 0;
    }
    for (HWND child : dialog->children) {
        const Window* window = Find(child);
        if (window && !window->destroying && window->id == nIDDlgItem) {
            return child;
        }
    }
    return 0;
}

// For a window without a parent the result is 0, whatever its id field holds.
int GetDlgCtrlID(HWND hWnd) {
    const Window* window = Find(hWnd);
    return window && window->parent ? window->id : 0;
}

// A top-level window answers with its owner, so a non-zero result does not prove that the window
// is a child.
HWND GetParent(HWND hWnd) {
    const Window* window = Find(hWnd);
    if (!window) {
        return 0;
    }
    return window->parent ? window->parent : window->owner;
}

// Climbs from hWnd, so descendants at any depth count. The test starts at the parent, which means
// a window is not its own child.
BOOL IsChild(HWND hWndParent, HWND hWnd) {
    for (const Window* window = Find(hWnd); window && window->parent;
         window = Find(window->parent)) {
        if (window->parent == hWndParent) {
            return TRUE;
        }
    }
    return FALSE;
}

HWND GetDesktopWindow() {
    return HWND_DESKTOP;
}

LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex) {
    const Window* window = Find(hWnd);
    if (!window) {
        return 0;
    }
    switch (nIndex) {
        case GWL_WNDPROC:
            return reinterpret_cast<LONG_PTR>(window->procedure);
        case GWL_ID:
            return window->id;
        case GWL_STYLE:
            // The cast to LONG keeps the sign: a style with the top bit set, 0x80000000, comes
            // back negative rather than as a large positive number.
            return static_cast<LONG>(window->style);
        case GWL_EXSTYLE:
            return static_cast<LONG>(window->ex_style);
        case GWL_HWNDPARENT:
            return static_cast<LONG_PTR>(window->parent ? window->parent : window->owner);
        default: {
            // Indexes without a field of their own live in the longs map and read as 0 until
            // something is stored.
            const auto found = window->longs.find(nIndex);
            return found == window->longs.end() ? 0 : found->second;
        }
    }
}

// The old value is read before the switch overwrites it. Style changes made here touch the record
// alone: setting WS_VISIBLE this way sends no WM_SHOWWINDOW and records nothing on the screen,
// unlike ShowWindow.
LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    Window* window = Find(hWnd);
    if (!window) {
        return 0;
    }
    const LONG_PTR previous = GetWindowLongPtrA(hWnd, nIndex);
    switch (nIndex) {
        case GWL_WNDPROC:
            window->procedure = reinterpret_cast<WNDPROC>(dwNewLong);
            break;
        case GWL_ID:
            window->id = static_cast<int>(dwNewLong);
            break;
        case GWL_STYLE:
            window->style = static_cast<DWORD>(dwNewLong);
            break;
        case GWL_EXSTYLE:
            window->ex_style = static_cast<DWORD>(dwNewLong);
            break;
        default:
            window->longs[nIndex] = dwNewLong;
            break;
    }
    return previous;
}

// The value is cut to a LONG, so on a 64-bit build a procedure address needs the LongPtr call.
LONG GetWindowLongA(HWND hWnd, int nIndex) {
    return static_cast<LONG>(GetWindowLongPtrA(hWnd, nIndex));
}

LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong) {
    return static_cast<LONG>(SetWindowLongPtrA(hWnd, nIndex, dwNewLong));
}

LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return lpPrevWndFunc ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}

HWND FindWindowA(LPCSTR lpClassName, LPCSTR lpWindowName) {
    return TheDesktop().FindTopLevel(lpClassName, lpWindowName);
}

// Adds up the parents' corners: a child at left 10 in a parent at left 100 ends up at 110. The
// right edge moves by the parent's left as well, which keeps the width. The caller's rectangle is
// written on success only.
BOOL GetWindowRect(HWND hWnd, RECT* lpRect) {
    const Window* window = Find(hWnd);
    if (!window || !lpRect) {
        return FALSE;
    }
    RECT rect = window->rect;
    for (const Window* parent = Find(window->parent); parent; parent = Find(parent->parent)) {
        rect.left += parent->rect.left;
        rect.right += parent->rect.left;
        rect.top += parent->rect.top;
        rect.bottom += parent->rect.top;
    }
    *lpRect = rect;
    return TRUE;
}

// No frame or caption is taken off, so the client area is as large as the window: a window from
// 10,20 to 110,70 gives 0,0,100,50.
BOOL GetClientRect(HWND hWnd, RECT* lpRect) {
    const Window* window = Find(hWnd);
    if (!window || !lpRect) {
        return FALSE;
    }
    *lpRect =
        RECT{0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top};
    return TRUE;
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL) {
    return SetWindowPos(hWnd, 0, X, Y, nWidth, nHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The insert-after handle is ignored, so the call does not reorder windows.
BOOL SetWindowPos(HWND hWnd, HWND, int X, int Y, int cx, int cy, UINT uFlags) {
    Window* window = Find(hWnd);
    if (!window) {
        return FALSE;
    }
    RECT& rect = window->rect;
    // A move carries the old size along, and a resize keeps the top left corner. From 0,0,100,80,
    // X 50 and Y 0 with SWP_NOSIZE give 50,0,150,80.
    if (!(uFlags & SWP_NOMOVE)) {
        const LONG width = rect.right - rect.left;
        const LONG height = rect.bottom - rect.top;
        rect = RECT{X, Y, X + width, Y + height};
    }
    if (!(uFlags & SWP_NOSIZE)) {
        rect.right = rect.left + cx;
        rect.bottom = rect.top + cy;
    }
    // Shown or hidden only once the rectangle is set, so handlers that run from here see the new
    // place.
    if (uFlags & SWP_SHOWWINDOW) {
        ShowWindow(hWnd, SW_SHOW);
    }
    if (uFlags & SWP_HIDEWINDOW) {
        ShowWindow(hWnd, SW_HIDE);
    }
    return TRUE;
}

// The client area starts at the window's own corner, so its screen position is the whole offset:
// in a window at 100,50 the point 5,5 becomes 105,55. ScreenToClient undoes exactly this.
BOOL ClientToScreen(HWND hWnd, POINT* lpPoint) {
    RECT rect;
    if (!lpPoint || !GetWindowRect(hWnd, &rect)) {
        return FALSE;
    }
    lpPoint->x += rect.left;
    lpPoint->y += rect.top;
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, POINT* lpPoint) {
    RECT rect;
    if (!lpPoint || !GetWindowRect(hWnd, &rect)) {
        return FALSE;
    }
    lpPoint->x -= rect.left;
    lpPoint->y -= rect.top;
    return TRUE;
}

BOOL SetForegroundWindow(HWND hWnd) {
    if (!Find(hWnd)) {
        return FALSE;
    }
    TheDesktop().SetForeground(hWnd);
    return TRUE;
}

HWND GetForegroundWindow() {
    return TheDesktop().Foreground();
}

HWND GetActiveWindow() {
    return CurrentUiThread().Active();
}

// Activation belongs to the calling thread. The old window hears of it before the thread's active
// window changes, the new one after. An unknown handle changes nothing and still returns the
// active window.
HWND SetActiveWindow(HWND hWnd) {
    const HWND previous = CurrentUiThread().Active();
    if (previous == hWnd || !Find(hWnd)) {
        return previous;
    }
    if (previous && Find(previous)) {
        SendMessageA(previous, WM_ACTIVATE, WA_INACTIVE, static_cast<LPARAM>(hWnd));
    }
    CurrentUiThread().SetActive(hWnd);
    SendMessageA(hWnd, WM_ACTIVATE, WA_ACTIVE, static_cast<LPARAM>(previous));
    return previous;
}

// Focus belongs to the desktop, so a window of another thread can lose it here. Zero takes the
// focus away without giving it to another window; an unknown handle returns 0 and leaves it alone.
HWND SetFocus(HWND hWnd) {
    hvw::win32::Desktop& desktop = TheDesktop();
    const HWND previous = desktop.Focus();
    if (hWnd == previous) {
        return previous;
    }
    if (hWnd && !Find(hWnd)) {
        return 0;
    }
    // Changed before the messages go out, so a WM_KILLFOCUS handler already finds the new focus.
    // If that handler moves the focus on, the test further down keeps a late WM_SETFOCUS from the
    // window that lost it.
    desktop.SetFocusWindow(hWnd);
    if (previous && Find(previous)) {
        SendMessageA(previous, WM_KILLFOCUS, hWnd, 0);
    }
    if (hWnd && desktop.Focus() == hWnd) {
        SendMessageA(hWnd, WM_SETFOCUS, previous, 0);
    }
    return previous;
}

// A thread sees the focus only while one of its own windows has it; for others the result is 0.
HWND GetFocus() {
    hvw::win32::Desktop& desktop = TheDesktop();
    const Window* focus = desktop.Find(desktop.Focus());
    return focus && focus->thread == &CurrentUiThread() ? desktop.Focus() : 0;
}

// Nothing is painted here or in InvalidateRect; both just report whether the window exists.
BOOL UpdateWindow(HWND hWnd) {
    return Find(hWnd) ? TRUE : FALSE;
}

BOOL InvalidateRect(HWND hWnd, const RECT*, BOOL) {
    return Find(hWnd) ? TRUE : FALSE;
}

SHORT GetKeyState(int nVirtKey) {
    return CurrentUiThread().KeyState(nVirtKey);
}

// Asks the desktop for the key, where GetKeyState asks the calling thread. The high bit means
// held, which makes the SHORT negative, so callers may test for a value below zero.
SHORT GetAsyncKeyState(int vKey) {
    return TheDesktop().KeyHeld(vKey) ? static_cast<SHORT>(0x8000) : 0;
}

BOOL GetCursorPos(POINT* lpPoint) {
    if (!lpPoint) {
        return FALSE;
    }
    *lpPoint = TheDesktop().Cursor();
    return TRUE;
}

int GetSystemMetrics(int nIndex) {
    const hvw::win32::Desktop& desktop = TheDesktop();
    switch (nIndex) {
        case SM_CXSCREEN:
            return desktop.ScreenWidth();
        case SM_CYSCREEN:
            return desktop.ScreenHeight();
        case SM_CXICON:
        case SM_CYICON:
            return 32;
        case SM_CXSMICON:
        case SM_CYSMICON:
            return 16;
        default:
            return 0;
    }
}

void DragAcceptFiles(HWND hWnd, BOOL fAccept) {
    if (Window* window = Find(hWnd)) {
        window->ex_style = fAccept ? (window->ex_style | WS_EX_ACCEPTFILES)
                                   : (window->ex_style & ~WS_EX_ACCEPTFILES);
    }
}

// One call serves three questions: index 0xFFFFFFFF gives the number of files, a null buffer the
// length of a name, and otherwise the name is copied. The length leaves out the terminator:
// "a.txt" gives 5 and needs a cch of 6.
UINT DragQueryFileA(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch) {
    const std::vector<std::string>* files = TheDesktop().FindDrop(hDrop);
    if (!files) {
        return 0;
    }
    if (iFile == 0xFFFFFFFF) {
        return static_cast<UINT>(files->size());
    }
    if (iFile >= files->size()) {
        return 0;
    }
    const std::string& file = (*files)[iFile];
    if (!lpszFile) {
        return static_cast<UINT>(file.size());
    }
    return static_cast<UINT>(hvw::win32::CopyText(file, lpszFile, cch));
}

void DragFinish(HDROP hDrop) {
    TheDesktop().FinishDrop(hDrop);
}
