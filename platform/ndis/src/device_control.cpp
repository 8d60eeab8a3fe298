/*
 * Turns an NDIS status into the NTSTATUS for device callers, folding both length errors into one.
 */
#include "ndis/device_control.h"

#include "ndis/object_namespace.h"

namespace hvw::ndis {

NTSTATUS DeviceStatusOf(NDIS_STATUS status) {
    if (status == NDIS_STATUS_BUFFER_TOO_SHORT || status == NDIS_STATUS_INVALID_LENGTH) {
        return STATUS_BUFFER_TOO_SMALL;
    }
    return status;
}

}  // namespace hvw::ndis
