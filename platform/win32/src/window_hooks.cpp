/*
 * Keeps the calling thread's creation hooks, newest first, which CreateWindowRecord runs before
 * the new window gets its first message.
 */
#include <algorithm>

#include "win32/dialog_api.h"
#include "win32/ui_thread.h"
#include "window_calls.h"

HHOOK SetWindowsHookExA(int idHook, HOOKPROC lpfn, HINSTANCE, DWORD) {
    if (idHook != WH_CBT || !lpfn) {
        return 0;
    }
    auto& hooks = hvw::win32::CurrentUiThread().CreationHooks();
    // One above the highest handle in use, so hooks 1 and 3 lead to 4 and no live handle is given
    // twice.
    HHOOK handle = 1;
    for (const auto& hook : hooks) {
        handle = std::max(handle, hook.first + 1);
    }
    hooks.insert(hooks.begin(), {handle, lpfn});
    return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hhk) {
    auto& hooks = hvw::win32::CurrentUiThread().CreationHooks();
    return std::erase_if(hooks, [&](const auto& hook) { return hook.first == hhk; }) ? TRUE : FALSE;
}

// The hooks run one after the other without asking each other.
LRESULT CallNextHookEx(HHOOK, int, WPARAM, LPARAM) {
    return 0;
}
