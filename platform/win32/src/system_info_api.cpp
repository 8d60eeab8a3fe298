/*
 * Answers the version and the millisecond tick count from the simulated machine's own state.
 */
#include "win32/system_info_api.h"

#include "win32/calling_thread.h"
#include "win32/user_side.h"

DWORD GetVersion() {
    return hvw::win32::GetVersionValue(hvw::win32::CallingUserSide().Version());
}

DWORD GetTickCount() {
    return static_cast<DWORD>(hvw::win32::CallingUserSide().Clock().Now() / 1000);
}
