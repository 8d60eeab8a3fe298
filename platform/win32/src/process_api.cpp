/*
 * Carries the Win32 process calls over to the calling thread's process and user side. Starting or
 * opening a process enters it in the caller's own handle table. ExitProcess tears nothing down
 * itself: it throws, and the process's entry catches.
 */
#include "win32/process_api.h"

#include "platform_fault.h"
#include "process_exit.h"
#include "win32/calling_thread.h"
#include "win32/last_error.h"
#include "win32/process.h"
#include "win32/thread.h"
#include "win32/user_side.h"

BOOL CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine,
                    LPSECURITY_ATTRIBUTES /*lpProcessAttributes*/,
                    LPSECURITY_ATTRIBUTES /*lpThreadAttributes*/, BOOL /*bInheritHandles*/,
                    DWORD /*dwCreationFlags*/, LPVOID /*lpEnvironment*/,
                    LPCSTR /*lpCurrentDirectory*/, LPSTARTUPINFOA lpStartupInfo,
                    LPPROCESS_INFORMATION lpProcessInformation) {
    if ((lpCommandLine == nullptr && lpApplicationName == nullptr) || lpStartupInfo == nullptr ||
        lpProcessInformation == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    hvw::win32::UserSide& user = hvw::win32::CallingUserSide();
    if (user.ShuttingDown()) {
        SetLastError(ERROR_SHUTDOWN_IN_PROGRESS);
        return FALSE;
    }
    // wShowWindow counts only under its flag, as a caller may leave it unset otherwise.
    const WORD show = (lpStartupInfo->dwFlags & STARTF_USESHOWWINDOW) != 0
                          ? lpStartupInfo->wShowWindow
                          : SW_SHOWDEFAULT;
    // The command line wins when both names are given; the application name goes along separately,
    // empty when absent.
    const auto process = user.Start(lpCommandLine ? lpCommandLine : lpApplicationName, show,
                                    lpApplicationName ? lpApplicationName : "");
    if (!process) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    hvw::win32::HandleTable& handles = hvw::win32::CallingProcess().Handles();
    // The process and its main thread get separate handles, so the caller closes each on its own.
    lpProcessInformation->hProcess = handles.Add(process);
    lpProcessInformation->hThread = handles.Add(process->MainThreadObject());
    lpProcessInformation->dwProcessId = process->Id();
    lpProcessInformation->dwThreadId = process->MainThread().Id();
    return TRUE;
}

void ExitProcess(UINT uExitCode) {
    // The throw needs the entry's handler further up the same stack, so a thread that does not run
    // the entry stops the run instead.
    if (!hvw::win32::CallingThread().RunsEntry()) {
        hvw::win32::PlatformFault("ExitProcess outside a program's code");
    }
    throw hvw::win32::ProcessExit{uExitCode};
}

DWORD GetCurrentProcessId() {
    return hvw::win32::CallingProcess().Id();
}

HANDLE OpenProcess(DWORD /*dwDesiredAccess*/, BOOL /*bInheritHandle*/, DWORD dwProcessId) {
    const auto process = hvw::win32::CallingUserSide().FindRunning(dwProcessId);
    if (!process) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return hvw::win32::CallingProcess().Handles().Add(process);
}
