#pragma once

// Starting and ending processes. A process runs one of the machine's programs (UserSide), found
// by the command line's first word as the system's search finds a program given without a path.
// Handles are not inherited, and the environment, current directory and creation flags are not
// kept: nothing in the machine reads them.

#include "win32/types.h"
#include "win32/window_messages.h"

inline constexpr DWORD STARTF_USESHOWWINDOW = 0x00000001;

inline constexpr DWORD PROCESS_QUERY_INFORMATION = 0x0400;

struct STARTUPINFOA {
    DWORD cb;
    LPSTR lpReserved;
    LPSTR lpDesktop;
    LPSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
};
using LPSTARTUPINFOA = STARTUPINFOA*;

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

// The new process runs once the caller waits. FALSE with ERROR_FILE_NOT_FOUND when the machine
// has no such program; ERROR_INVALID_PARAMETER without a command line, start-up information or
// a place for the process information.
BOOL CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine,
                    LPSECURITY_ATTRIBUTES lpProcessAttributes,
                    LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles,
                    DWORD dwCreationFlags, LPVOID lpEnvironment, LPCSTR lpCurrentDirectory,
                    LPSTARTUPINFOA lpStartupInfo, LPPROCESS_INFORMATION lpProcessInformation);
// Ends the calling process: its stack unwinds, then it ends as a return from its entry would.
[[noreturn]] void ExitProcess(UINT uExitCode);
DWORD GetCurrentProcessId();
// A handle to a running process; ERROR_INVALID_PARAMETER for an id that names none.
HANDLE OpenProcess(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwProcessId);
