#pragma once

// The device calls: CreateFileA on a device's "\\.\NAME", DeviceIoControl with and without an
// OVERLAPPED structure, and GetOverlappedResult; CloseHandle closes a device file like any other
// handle. Every other path is a file of the machine's disk (win32/disk_file_api.h), or not
// found when the machine has none. Access,
// sharing, security attributes, attributes and the template are accepted and not checked, and
// FILE_FLAG_DELETE_ON_CLOSE means nothing for a device.
//
// A request a device pends is waited for when the call gave no OVERLAPPED or the file was not
// opened for overlapped I/O; otherwise the call answers FALSE with ERROR_IO_PENDING and the
// answer later fills the OVERLAPPED (win32/types.h: Internal the NT status, STATUS_PENDING while
// it runs; InternalHigh the bytes) and sets its event (or the file, when it names none). A
// request still pending when its file closes is dropped: its answer reaches nobody.

#include "win32/registry.h"  // GENERIC_READ and GENERIC_WRITE, which files take too
#include "win32/types.h"

inline constexpr DWORD FILE_SHARE_READ = 0x00000001;
inline constexpr DWORD FILE_SHARE_WRITE = 0x00000002;
inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
inline constexpr DWORD FILE_FLAG_OVERLAPPED = 0x40000000;
inline constexpr DWORD FILE_FLAG_DELETE_ON_CLOSE = 0x04000000;
inline constexpr DWORD MAX_PATH = 260;

// INVALID_HANDLE_VALUE on failure: ERROR_INVALID_PARAMETER without a name or with an unknown
// disposition, ERROR_FILENAME_EXCED_RANGE for MAX_PATH characters or more, ERROR_FILE_NOT_FOUND
// for a name no device has, or the error of the device's refusal. OPEN_ALWAYS and CREATE_ALWAYS
// leave ERROR_ALREADY_EXISTS, since a device always exists; the others ERROR_SUCCESS.
HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
// ERROR_INVALID_HANDLE for a handle that is no device file (or an OVERLAPPED event that is no
// event); ERROR_INVALID_PARAMETER with neither a bytes-returned place nor an OVERLAPPED. A
// failure's NT status becomes its error code as the system maps it, and a warning status (the
// answer did not fit) still reports the bytes returned.
BOOL DeviceIoControl(HANDLE hDevice, DWORD dwIoControlCode, LPVOID lpInBuffer, DWORD nInBufferSize,
                     LPVOID lpOutBuffer, DWORD nOutBufferSize, LPDWORD lpBytesReturned,
                     LPOVERLAPPED lpOverlapped);
// ERROR_IO_INCOMPLETE for a request still pending when bWait is FALSE; with bWait it waits on the
// OVERLAPPED's event, or on the file when there is none.
BOOL GetOverlappedResult(HANDLE hFile, LPOVERLAPPED lpOverlapped,
                         LPDWORD lpNumberOfBytesTransferred, BOOL bWait);
