#pragma once

// NDW32N50, the NDIS request library the firmware tool imports: platform probes, the adapter's
// registry information, open and close by adapter name, NDIS information requests that have
// completed when the call returns, and the library's own last error.

#include "ndis/ndis_types.h"
#include "win32/types.h"

using NDIS_OID = ULONG;

enum W32N_REQUEST_TYPE : ULONG {
    NdisRequestQueryInformation = 0,
    NdisRequestSetInformation = 1,
};

// NDIS's own request record: reserved bytes for the miniport's side, the direction, then one of
// the two directions' fields.
struct W32N_NDIS_REQUEST {
    UCHAR MacReserved[16];
    W32N_REQUEST_TYPE RequestType;
    union {
        struct {
            NDIS_OID Oid;
            PVOID InformationBuffer;
            UINT InformationBufferLength;
            UINT BytesWritten;
            UINT BytesNeeded;
        } QUERY_INFORMATION;
        struct {
            NDIS_OID Oid;
            PVOID InformationBuffer;
            UINT InformationBufferLength;
            UINT BytesRead;
            UINT BytesNeeded;
        } SET_INFORMATION;
    } DATA;
};

// What W32N_MakeNdisRequest takes: a field of the library's own, then the NDIS request.
struct W32nRequest {
    ULONG Reserved;
    W32N_NDIS_REQUEST NdisRequest;
};

// The adapter registry information record: the adapter's description from byte 0 and, on the
// NT family, the name of its NDIS device from W32N_DEVICE_NAME_OFFSET, each NUL-terminated.
inline constexpr DWORD W32N_ADAPTER_INFO_BYTES = 780;
inline constexpr DWORD W32N_DEVICE_NAME_OFFSET = 520;

inline constexpr LONG W32N_INVALID_HANDLE = -1;

// Last-error codes: a Win32 error code, with W32N_ERROR_FROM_KERNEL_PART added when the
// library's kernel part gave it rather than the loader.
inline constexpr DWORD W32N_ERROR_FROM_KERNEL_PART = 0x100;

// The number W32N_OSGetPlatformVersion takes for the major version of Windows.
inline constexpr DWORD W32N_VERSION_MAJOR = 2;

BOOL W32N_IsWindowsNT();
BOOL W32N_IsWindows95();
DWORD W32N_OSGetPlatformVersion(DWORD which);
// 0 when the record was filled; otherwise a Win32 error code, also the library's last error.
DWORD W32N_GetAdapterRegistryInfo(BYTE* record, LPCSTR class_subkey);
// "\Device\NAME" on the NT family, the class subkey name on Windows 95, 98 and ME.
LONG W32N_OpenAdapterA(LPCSTR adapter_name);
void W32N_CloseAdapter(LONG handle);
DWORD W32N_GetLastError();
// The final NDIS status; the request has completed when the call returns. `overlapped` is the
// caller's OVERLAPPED, its event signalled when the request completes.
NDIS_STATUS W32N_MakeNdisRequest(LONG handle, W32nRequest* request, LPOVERLAPPED overlapped,
                                 DWORD wait_for_completion);
