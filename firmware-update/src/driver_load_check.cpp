/*
 * Probes the driver by opening an adapter name and turns the resulting error code into a message,
 * or into none when the code shows a working installation. It returns TRUE whatever the code.
 */
#include <cstdio>

#include "romsmith/card_adapter.h"
#include "romsmith/card_messages.h"
#include "win32/message_box_api.h"

namespace romsmith {
namespace {

constexpr DWORD kNoRights = 5;
constexpr DWORD kFileNotFound = 2;
constexpr DWORD kWorkingInstallation = 6;  // in the low 8 bits

}  // namespace

// The probe name opens no adapter; what matters is why.
BOOL CheckDriverLoad() {
    const LONG handle = W32N_OpenAdapterA("Check for VXD...");
    if (handle != W32N_INVALID_HANDLE) {
        W32N_CloseAdapter(handle);
    }
    const DWORD code = W32N_GetLastError();
    if (code == kNoRights) {
        MessageBoxA(0, kNoRightsText, kStartupErrorCaption, MB_OK | MB_ICONERROR);
    } else if (code == kFileNotFound) {
        MessageBoxA(0, kFileNotFoundText, kStartupErrorCaption, MB_OK | MB_ICONERROR);
    } else if ((code & 0xFF) != kWorkingInstallation) {
        // Only the low byte was compared just above: 0x10006 passes as working, while 0x10005
        // matches neither whole-code test and is shown here in full.
        char text[40];
        std::snprintf(text, sizeof text, "W32N error code: %X", static_cast<unsigned>(code));
        MessageBoxA(0, text, kLoadFailedCaption, MB_OK | MB_ICONERROR);
    }
    return TRUE;
}

}  // namespace romsmith
