/*
 * Answers the Win32 service calls from the calling machine's ServiceTable. A caller opens the
 * manager, uses that handle to open a service, queries it and closes both. Manager and service
 * handles share one table and differ only in the service name, which is empty for the manager.
 * Requested access is stored on opening and tested when the handle is used.
 */
#include "win32/service_api.h"

#include <string_view>

#include "win32/last_error.h"
#include "win32/shell_side.h"

namespace {

hvw::win32::ServiceTable& Services() {
    return hvw::win32::CallingShell().Services();
}

// The zero serves both as a null SC_HANDLE and as FALSE, so handle and BOOL functions can return
// it alike.
SC_HANDLE Fail(DWORD error) {
    SetLastError(error);
    return 0;
}

}  // namespace

SC_HANDLE OpenSCManagerA(LPCSTR lpMachineName, LPCSTR lpDatabaseName, DWORD dwDesiredAccess) {
    hvw::win32::ServiceTable& services = Services();
    // Tested before the arguments, so a system without a service manager gives the same error
    // whatever was passed.
    if (!services.HasManager()) {
        return Fail(ERROR_CALL_NOT_IMPLEMENTED);
    }
    // Null and an empty string both mean the local machine. Any other name fails as unreachable.
    if (lpMachineName != nullptr && *lpMachineName != '\0') {
        return Fail(RPC_S_SERVER_UNAVAILABLE);
    }
    if (lpDatabaseName != nullptr && std::string_view(lpDatabaseName) != "ServicesActive") {
        return Fail(ERROR_INVALID_NAME);
    }
    return services.Open({.service = {}, .access = dwDesiredAccess});
}

SC_HANDLE OpenServiceA(SC_HANDLE hSCManager, LPCSTR lpServiceName, DWORD dwDesiredAccess) {
    hvw::win32::ServiceTable& services = Services();
    const auto* manager = services.FindHandle(hSCManager);
    // A service handle is refused here as well, since its service name is not empty.
    if (manager == nullptr || !manager->service.empty()) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    if (lpServiceName == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    if ((manager->access & SC_MANAGER_CONNECT) == 0) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    const hvw::win32::ServiceRecord* service = services.Find(lpServiceName);
    if (service == nullptr) {
        return Fail(ERROR_SERVICE_DOES_NOT_EXIST);
    }
    // Stores the name as the record spells it, not as the caller typed it.
    return services.Open({.service = service->name, .access = dwDesiredAccess});
}

BOOL QueryServiceStatus(SC_HANDLE hService, LPSERVICE_STATUS lpServiceStatus) {
    hvw::win32::ServiceTable& services = Services();
    const auto* handle = services.FindHandle(hService);
    if (handle == nullptr || handle->service.empty()) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    if ((handle->access & SERVICE_QUERY_STATUS) == 0) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    if (lpServiceStatus == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    // Dereferenced without a check because the handle's name came from an existing record, so a
    // service must stay in the table while handles to it are open. Accepted controls are reported
    // only while it runs: a stopped service shows 0 even if its record lists some.
    const hvw::win32::ServiceRecord& service = *services.Find(handle->service);
    *lpServiceStatus = {
        .dwServiceType = service.type,
        .dwCurrentState = service.state,
        .dwControlsAccepted = service.state == SERVICE_RUNNING ? service.controls_accepted : 0,
        .dwWin32ExitCode = 0,
        .dwServiceSpecificExitCode = 0,
        .dwCheckPoint = 0,
        .dwWaitHint = 0};
    return TRUE;
}

BOOL CloseServiceHandle(SC_HANDLE hSCObject) {
    // Closing removes the handle, so a second close of the same value fails with
    // ERROR_INVALID_HANDLE.
    if (!Services().Close(hSCObject)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
