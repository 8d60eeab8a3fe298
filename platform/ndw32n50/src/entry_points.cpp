// The library's exports: each acts on the calling process's load of the library.

#include "ndw32n50/request_library.h"
#include "win32/calling_thread.h"
#include "win32/process.h"

namespace {

// The state is the RequestLibrary that make_state in ModuleDefinitionFor builds, so handles and
// last error are kept apart per process.
hvw::ndw32n50::RequestLibrary& Library() {
    return hvw::win32::CallingProcess().ModuleState<hvw::ndw32n50::RequestLibrary>();
}

}  // namespace

BOOL W32N_IsWindowsNT() {
    return Library().IsWindowsNt();
}

BOOL W32N_IsWindows95() {
    return Library().IsWindows95();
}

DWORD W32N_OSGetPlatformVersion(DWORD which) {
    return Library().PlatformVersion(which);
}

DWORD W32N_GetAdapterRegistryInfo(BYTE* record, LPCSTR class_subkey) {
    // A null pointer cannot become a string_view, so it is passed as an empty text, which the
    // method refuses with ERROR_FILE_NOT_FOUND.
    return Library().GetAdapterRegistryInfo(record, class_subkey != nullptr ? class_subkey : "");
}

LONG W32N_OpenAdapterA(LPCSTR adapter_name) {
    // An empty name still loads the kernel part first, then matches no adapter.
    return Library().OpenAdapter(adapter_name != nullptr ? adapter_name : "");
}

void W32N_CloseAdapter(LONG handle) {
    Library().CloseAdapter(handle);
}

DWORD W32N_GetLastError() {
    return Library().LastError();
}

NDIS_STATUS W32N_MakeNdisRequest(LONG handle, W32nRequest* request, LPOVERLAPPED overlapped,
                                 DWORD) {
    // This failure leaves the last error as it was. The fourth argument is ignored.
    if (request == nullptr) {
        return NDIS_STATUS_FAILURE;
    }
    return Library().MakeRequest(handle, *request, overlapped);
}
