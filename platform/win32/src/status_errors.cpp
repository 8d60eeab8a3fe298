/*
 * Translates NT status codes into Win32 error codes through a fixed table searched from the top.
 */
#include "status_errors.h"

#include "ndis/object_namespace.h"
#include "win32/last_error.h"

namespace hvw::win32 {
namespace {

struct StatusError {
    DWORD status;
    LONG error;
};

constexpr DWORD kStatusUnsuccessful = 0xC0000001;
// The leading 8 marks a warning where the others have the C of an error. It means the data was cut
// short, so it maps to ERROR_MORE_DATA, while a buffer that is too small maps to
// ERROR_INSUFFICIENT_BUFFER.
constexpr DWORD kStatusBufferOverflow = 0x80000005;
constexpr DWORD kStatusInsufficientResources = 0xC000009A;
constexpr DWORD kStatusNotSupported = 0xC00000BB;

// The mapping cannot be reversed: a missing device and a missing object name both become
// ERROR_FILE_NOT_FOUND. The first match wins, so a second entry for the same status would have no
// effect.
constexpr StatusError kErrors[] = {
    {ndis::STATUS_SUCCESS, ERROR_SUCCESS},
    {kStatusUnsuccessful, ERROR_GEN_FAILURE},
    {kStatusBufferOverflow, ERROR_MORE_DATA},
    {ndis::STATUS_INVALID_HANDLE, ERROR_INVALID_HANDLE},
    {ndis::STATUS_INVALID_PARAMETER, ERROR_INVALID_PARAMETER},
    {ndis::STATUS_NO_SUCH_DEVICE, ERROR_FILE_NOT_FOUND},
    {ndis::STATUS_INVALID_DEVICE_REQUEST, ERROR_INVALID_FUNCTION},
    {ndis::STATUS_BUFFER_TOO_SMALL, ERROR_INSUFFICIENT_BUFFER},
    {ndis::STATUS_OBJECT_NAME_NOT_FOUND, ERROR_FILE_NOT_FOUND},
    {ndis::STATUS_OBJECT_NAME_COLLISION, ERROR_ALREADY_EXISTS},
    {kStatusInsufficientResources, ERROR_NO_SYSTEM_RESOURCES},
    {kStatusNotSupported, ERROR_NOT_SUPPORTED},
    {kStatusCancelled, ERROR_OPERATION_ABORTED},
};

}  // namespace

DWORD ErrorOfStatus(DWORD status) {
    for (const StatusError& entry : kErrors) {
        if (entry.status == status) {
            return static_cast<DWORD>(entry.error);
        }
    }
    // The general answer for a status without an entry, as Windows itself gives. It is not zero,
    // so an unknown status is never taken for success.
    return ERROR_MR_MID_NOT_FOUND;
}

}  // namespace hvw::win32
