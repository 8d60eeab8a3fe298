#pragma once

// The desktop's own ways into windows, shared by the window calls and the controls: calling a
// window's procedure on this thread, sending across threads, notifying a control's parent.

#include <string>

#include "win32/desktop.h"
#include "win32/window_types.h"

namespace hvw::win32 {

// The calling thread's desktop; stops the run when the thread has none.
Desktop& TheDesktop();

// Runs the window's procedure on the calling thread; 0 for a window that does not exist.
LRESULT CallWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// SendMessage to one window: in-thread a call, across threads a wait on the receiver.
LRESULT SendTo(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// WM_COMMAND to the control's parent with the control's id and the notice code.
LRESULT NotifyParentCommand(HWND control, WORD code);
// WM_NOTIFY to the control's parent; `header` heads the record, its fields filled in here.
LRESULT NotifyParent(HWND control, UINT code, NMHDR& header);

// A control's state of type T, made on first use; throws for a window of another kind.
template <typename T>
T& StateOf(HWND hwnd) {
    Window* window = TheDesktop().Find(hwnd);
    if (!window->control) {
        window->control = std::make_unique<T>();
    }
    return dynamic_cast<T&>(*window->control);
}

// Copies a text into a caller's buffer of `size` bytes, NUL-terminated and cut to fit; the
// number of characters copied.
LRESULT CopyText(const std::string& text, char* buffer, std::size_t size);

// Sets a window's text without a message, for controls that keep their text in the window.
void StoreText(HWND hwnd, std::string text);
const std::string& TextOf(HWND hwnd);

}  // namespace hvw::win32
