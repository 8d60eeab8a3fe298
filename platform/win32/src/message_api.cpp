/*
 * Implements the Win32 message calls over the UiThread queues. Sending goes through SendTo, while
 * posting puts a message in the queue of the thread that owns the window. The usual loop takes
 * messages with GetMessageA, lets TranslateMessage add characters for key presses, and hands each
 * one to its window or timer procedure with DispatchMessageA. Timers are likewise kept by the
 * thread of their window.
 */
#include <optional>

#include "keyboard_layout.h"
#include "win32/desktop.h"
#include "win32/ui_thread.h"
#include "win32/window_api.h"
#include "window_calls.h"

using hvw::win32::CurrentUiThread;
using hvw::win32::MessageFilter;
using hvw::win32::TheDesktop;

UINT RegisterWindowMessageA(LPCSTR lpString) {
    if (!lpString || !*lpString) {
        return 0;
    }
    return TheDesktop().RegisterMessage(lpString);
}

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (hWnd != HWND_BROADCAST) {
        return hvw::win32::SendTo(hWnd, Msg, wParam, lParam);
    }
    // Every top-level window, one after the other; the call returns when all have handled it.
    for (HWND target : TheDesktop().TopLevelWindows()) {
        // A handler that ran earlier in this loop may have destroyed a window that is still in the
        // list.
        if (IsWindow(target)) {
            hvw::win32::SendTo(target, Msg, wParam, lParam);
        }
    }
    return 0;
}

BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    hvw::win32::Desktop& desktop = TheDesktop();
    if (hWnd == HWND_BROADCAST) {
        for (HWND target : desktop.TopLevelWindows()) {
            desktop.Find(target)->thread->Post(MSG{target, Msg, wParam, lParam, 0, {}});
        }
        return TRUE;
    }
    // With no window the message goes to the calling thread's own queue, and the loop there sees
    // it with a window of 0.
    if (!hWnd) {
        CurrentUiThread().Post(MSG{0, Msg, wParam, lParam, 0, {}});
        return TRUE;
    }
    const hvw::win32::Window* window = desktop.Find(hWnd);
    if (!window) {
        return FALSE;
    }
    window->thread->Post(MSG{hWnd, Msg, wParam, lParam, 0, {}});
    return TRUE;
}

void PostQuitMessage(int nExitCode) {
    CurrentUiThread().PostQuit(nExitCode);
}

BOOL GetMessageA(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    const MessageFilter filter{hWnd, wMsgFilterMin, wMsgFilterMax};
    hvw::win32::UiThread& thread = CurrentUiThread();
    for (;;) {
        thread.WaitForMessage(filter);
        // A wait can end without a message that fits the filter, so the thread goes back to
        // waiting until Take returns one.
        if (std::optional<MSG> message = thread.Take(filter, true)) {
            *lpMsg = *message;
            // WM_QUIT is still copied out, but FALSE ends the caller's loop.
            return message->message == WM_QUIT ? FALSE : TRUE;
        }
    }
}

BOOL PeekMessageA(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
    hvw::win32::UiThread& thread = CurrentUiThread();
    // Done even when nothing in the queue fits, so a thread that only polls still answers messages
    // sent to it.
    thread.HandleSentMessages();
    const std::optional<MSG> message = thread.Take(
        MessageFilter{hWnd, wMsgFilterMin, wMsgFilterMax}, (wRemoveMsg & PM_REMOVE) != 0);
    if (!message) {
        return FALSE;
    }
    *lpMsg = *message;
    return TRUE;
}

BOOL TranslateMessage(const MSG* lpMsg) {
    if (!lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN)) {
        return FALSE;
    }
    hvw::win32::UiThread& thread = CurrentUiThread();
    const bool shift = (thread.KeyState(VK_SHIFT) & 0x8000) != 0;
    const bool control = (thread.KeyState(VK_CONTROL) & 0x8000) != 0;
    const std::optional<char> typed =
        hvw::win32::CharacterOfKey(static_cast<int>(lpMsg->wParam), shift, control);
    if (!typed) {
        return FALSE;
    }
    // Placed at the front of the queue so that the character arrives before messages already
    // waiting, such as the release of the same key. The cast to BYTE keeps characters above 127
    // from turning negative: 0xE9 arrives as 233.
    thread.PostFirst(MSG{lpMsg->hwnd, WM_CHAR, static_cast<BYTE>(*typed), lpMsg->lParam, 0, {}});
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* lpMsg) {
    if (!lpMsg || (!lpMsg->hwnd && lpMsg->message != WM_TIMER)) {
        return 0;
    }
    // For a timer with a procedure, lParam holds its address. It is called directly and the window
    // procedure never sees the message.
    if (lpMsg->message == WM_TIMER && lpMsg->lParam) {
        const auto procedure = reinterpret_cast<TIMERPROC>(lpMsg->lParam);
        procedure(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, lpMsg->time);
        return 0;
    }
    return hvw::win32::CallWindow(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

BOOL WaitMessage() {
    CurrentUiThread().WaitForMessage(MessageFilter{});
    return TRUE;
}

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
    if (hWnd) {
        const hvw::win32::Window* window = TheDesktop().Find(hWnd);
        if (!window) {
            return 0;
        }
        // The timer belongs to the thread that owns the window, which need not be the caller.
        return window->thread->SetTimer(hWnd, nIDEvent, uElapse, lpTimerFunc);
    }
    return CurrentUiThread().SetTimer(0, nIDEvent, uElapse, lpTimerFunc);
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
    const hvw::win32::Window* window = hWnd ? TheDesktop().Find(hWnd) : nullptr;
    // Picks the thread by the same rule as SetTimer; a window that no longer exists falls back to
    // the calling thread.
    hvw::win32::UiThread& thread = window ? *window->thread : CurrentUiThread();
    return thread.KillTimer(hWnd, uIDEvent) ? TRUE : FALSE;
}
