/*
 * Announces the adapter to a helper VxD under a short name taken from its NDIS instance name. The
 * loader is checked first, then the device is loaded and its version compared, and only then is
 * the adapter registered. Each failure yields 0, which deregistration accepts as nothing to undo.
 */
#include "hvxwnds/vxd_registration.h"

#include "vxd/hvxwioc_services.h"
#include "vxd/vxdldr.h"

namespace hvxwnds {
namespace {

constexpr UINT kNdisNamePrefix = 8;  // "\DEVICE\"

}  // namespace

// Lengths are in bytes and characters take two, so \DEVICE\0001 has 12 characters and yields 0001.
// Only each character's low byte is kept, and a name that ends within the prefix yields an empty
// string.
void VxdAdapterName(const NDIS_STRING& ndis_name, CHAR (&name)[kVxdNameCharacters + 1]) {
    const UINT bytes =
        ndis_name.Length < ndis_name.MaximumLength ? ndis_name.Length : ndis_name.MaximumLength;
    const UINT characters = ndis_name.Buffer ? bytes / 2 : 0;
    const UINT first = characters > 0 && ndis_name.Buffer[0] == u'\\' ? kNdisNamePrefix : 0;
    UINT count = 0;
    for (UINT i = first; i < characters && count < kVxdNameCharacters; ++i) {
        name[count++] = static_cast<CHAR>(ndis_name.Buffer[i] & 0xFF);
    }
    name[count] = 0;
}

ULONG RegisterWithVxd(AdapterContext& adapter, LPCSTR vendor_description,
                      W_QUERY_INFORMATION_HANDLER query_handler, NDIS_HANDLE adapter_handle) {
    NDIS_STRING ndis_name{0, 0, nullptr};
    if (NdisMQueryAdapterInstanceName(&ndis_name, adapter_handle) != NDIS_STATUS_SUCCESS) {
        return 0;
    }
    CHAR name[kVxdNameCharacters + 1];
    VxdAdapterName(ndis_name, name);
    // Freed before the checks below, so their early returns cannot leak it.
    NdisFreeString(ndis_name);

    if (VXDLDR_Get_Version() == 0) {
        return 0;
    }
    if (VXDLDR_LoadDevice(HVXWIOC_FILE_NAME, VXDLDR_INIT_DEVICE).Failed) {
        return 0;
    }
    if (HVXWIOC_Get_Version() != HVXWIOC_VERSION) {
        return 0;
    }
    const VXD_RESULT registration = HVXWIOC_Register_Adapter(
        &adapter, name, vendor_description ? vendor_description : "", query_handler);
    return registration.Failed ? 0 : registration.Value;
}

void DeregisterFromVxd(ULONG registration) {
    if (registration != 0) {
        HVXWIOC_Deregister_Adapter(registration);
    }
}

}  // namespace hvxwnds
