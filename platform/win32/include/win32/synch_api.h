#pragma once

// Events, mutexes, waits and Sleep, on the machine's virtual clock. Names are shared by every
// process of the machine and compare case-sensitively; creating an object under a name that
// exists opens the existing one and leaves ERROR_ALREADY_EXISTS, a name held by an object of
// another type fails with ERROR_INVALID_HANDLE, and a create that made a new object leaves
// ERROR_SUCCESS. Access masks and security attributes are accepted and not checked.

#include "win32/types.h"

inline constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
inline constexpr DWORD WAIT_ABANDONED = 0x00000080;
inline constexpr DWORD WAIT_TIMEOUT = 0x00000102;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
inline constexpr DWORD INFINITE = 0xFFFFFFFF;

inline constexpr DWORD SYNCHRONIZE = 0x00100000;
inline constexpr DWORD EVENT_MODIFY_STATE = 0x0002;
inline constexpr DWORD EVENT_ALL_ACCESS = 0x001F0003;

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState,
                    LPCSTR lpName);
// ERROR_FILE_NOT_FOUND when no object has the name.
HANDLE OpenEventA(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCSTR lpName);
HANDLE OpenEventW(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCWSTR lpName);
BOOL SetEvent(HANDLE hEvent);
BOOL ResetEvent(HANDLE hEvent);

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCSTR lpName);
// FALSE with ERROR_NOT_OWNER when the calling thread does not own it.
BOOL ReleaseMutex(HANDLE hMutex);

// Processes, threads, events and mutexes can be waited for; a time-out counts virtual time.
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
// Lets the rest of the machine run for the given virtual time; Sleep(0) gives up the turn.
void Sleep(DWORD dwMilliseconds);
