/*
 * Gives the default answers to window messages: text and icons are kept in the desktop's window
 * record, while close, system command and context menu messages are turned into further calls. A
 * message it has no case for, or a handle with no window, gets 0.
 */
#include <cstring>

#include "menu_loop.h"
#include "win32/desktop.h"
#include "win32/menu_api.h"
#include "win32/window_api.h"
#include "window_calls.h"

using hvw::win32::TheDesktop;

LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    hvw::win32::Window* window = TheDesktop().Find(hWnd);
    if (!window) {
        return 0;
    }
    switch (Msg) {
        case WM_NCCREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            if (create && create->lpszName) {
                window->text = create->lpszName;
            }
            // TRUE lets the creation go on; 0 would refuse the window.
            return TRUE;
        }
        case WM_SETTEXT:
            window->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
            return TRUE;
        case WM_GETTEXT:
            return hvw::win32::CopyText(window->text, reinterpret_cast<char*>(lParam), wParam);
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(window->text.size());
        case WM_CLOSE:
            DestroyWindow(hWnd);
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits of a system command are the system's own, so they are masked off:
            // 0xF063 compares as 0xF060, SC_CLOSE.
            switch (wParam & 0xFFF0) {
                case SC_CLOSE:
                    // Sent rather than destroying here, so the window's own procedure can refuse
                    // to close.
                    SendMessageA(hWnd, WM_CLOSE, 0, 0);
                    break;
                case SC_MOUSEMENU:
                case SC_KEYMENU:
                    hvw::win32::RunMenuBar(hWnd);
                    break;
                default:
                    break;
            }
            return 0;
        case WM_SETICON: {
            HICON& slot = wParam == ICON_BIG ? window->big_icon : window->small_icon;
            const HICON previous = slot;
            slot = static_cast<HICON>(lParam);
            return static_cast<LRESULT>(previous);
        }
        case WM_CONTEXTMENU:
            if (window->parent) {
                return SendMessageA(window->parent, WM_CONTEXTMENU, wParam, lParam);
            }
            return 0;
        default:
            return 0;
    }
}
