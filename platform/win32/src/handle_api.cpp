/*
 * Closes a handle of the calling process, setting ERROR_INVALID_HANDLE when its table refuses.
 */
#include "win32/handle_api.h"

#include "win32/calling_thread.h"
#include "win32/last_error.h"
#include "win32/process.h"

BOOL CloseHandle(HANDLE hObject) {
    if (!hvw::win32::CallingProcess().Handles().Close(hObject)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
