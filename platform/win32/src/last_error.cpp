/*
 * Keeps the last error code per thread, so threads do not overwrite each other's.
 */
#include "win32/last_error.h"

#include "context/thread_context.h"

DWORD GetLastError() {
    return hvw::context::CurrentThread().thread.last_error;
}

void SetLastError(DWORD dwErrCode) {
    hvw::context::CurrentThread().thread.last_error = dwErrCode;
}
