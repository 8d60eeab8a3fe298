/*
 * Delivers messages to windows and gives controls helpers for parent notices and text. SendTo
 * compares the window's thread with the caller's: on the same thread it calls the procedure
 * directly, otherwise it hands over a SentMessage and waits for the result. A missing window is no
 * error here but gives 0, an empty text or no change.
 */
#include "window_calls.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "win32/ui_thread.h"
#include "win32/window_messages.h"

namespace hvw::win32 {

Desktop& TheDesktop() {
    return CallingDesktop();
}

LRESULT CallWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const Window* window = TheDesktop().Find(hwnd);
    if (!window || !window->procedure) {
        return 0;
    }
    return window->procedure(hwnd, message, wParam, lParam);
}

LRESULT SendTo(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Desktop& desktop = TheDesktop();
    const Window* window = desktop.Find(hwnd);
    if (!window) {
        return 0;
    }
    UiThread& self = CurrentUiThread();
    if (window->thread == &self) {
        return CallWindow(hwnd, message, wParam, lParam);
    }
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = hwnd;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    // The data is copied into the message and lParam redirected to that copy. The copy points into
    // sent->data, which therefore must not be resized afterwards.
    if (message == WM_COPYDATA && lParam) {
        const auto* original = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        const auto* bytes = static_cast<const BYTE*>(original->lpData);
        sent->data.assign(bytes, bytes + (bytes ? original->cbData : 0));
        sent->copy = COPYDATASTRUCT{original->dwData, original->cbData,
                                    sent->data.empty() ? nullptr : sent->data.data()};
        sent->lParam = reinterpret_cast<LPARAM>(&sent->copy);
    }
    window->thread->Receive(sent);
    // While it waits, the sender still handles what others send it, as Windows does.
    while (!sent->done) {
        self.HandleSentMessages();
        // Handling a message can itself wait, and the reply may arrive meanwhile, so done is
        // tested again before blocking.
        if (!sent->done) {
            desktop.WaitUntil([&] { return sent->done || self.HasSentMessages(); }, std::nullopt);
        }
    }
    return sent->result;
}

LRESULT NotifyParentCommand(HWND control, WORD code) {
    const Window* window = TheDesktop().Find(control);
    if (!window || !window->parent) {
        return 0;
    }
    // The id goes in the low word and the code in the high one: id 5 with code 1 gives 0x00010005.
    return SendTo(window->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(window->id), code),
                  static_cast<LPARAM>(control));
}

LRESULT NotifyParent(HWND control, UINT code, NMHDR& header) {
    const Window* window = TheDesktop().Find(control);
    if (!window || !window->parent) {
        return 0;
    }
    header.hwndFrom = control;
    header.idFrom = static_cast<UINT_PTR>(window->id);
    header.code = code;
    return SendTo(window->parent, WM_NOTIFY, static_cast<WPARAM>(window->id),
                  reinterpret_cast<LPARAM>(&header));
}

// The terminator takes one byte of the buffer: "Hello" with size 4 leaves "Hel" and returns 3.
LRESULT CopyText(const std::string& text, char* buffer, std::size_t size) {
    if (!buffer || size == 0) {
        return 0;
    }
    const std::size_t count = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<LRESULT>(count);
}

void StoreText(HWND hwnd, std::string text) {
    if (Window* window = TheDesktop().Find(hwnd)) {
        window->text = std::move(text);
    }
}

// The reference points into the window's record, so it must not be kept past a call that may
// destroy the window.
const std::string& TextOf(HWND hwnd) {
    static const std::string kNone;
    const Window* window = TheDesktop().Find(hwnd);
    return window ? window->text : kNone;
}

}  // namespace hvw::win32
