#pragma once

// The adapter's registration with the HVXWIOC virtual device of Windows 9x, through which the
// utilities' requests reach the query handler there. Every failure is silent: the adapter then
// works without that path.

#include "hvxwnds/adapter_context.h"
#include "ndis/ndis.h"

namespace hvxwnds {

inline constexpr UINT kVxdNameCharacters = 4;

// The name the device lists the adapter under, from the name NDIS gives it: the four characters
// after an eight-character prefix when that name starts with '\', else its first four; fewer when
// the name ends sooner, and always terminated.
void VxdAdapterName(const NDIS_STRING& ndis_name, CHAR (&name)[kVxdNameCharacters + 1]);

// Answers the registration handle, 0 when any step fails.
ULONG RegisterWithVxd(AdapterContext& adapter, LPCSTR vendor_description,
                      W_QUERY_INFORMATION_HANDLER query_handler, NDIS_HANDLE adapter_handle);
// Nothing for handle 0.
void DeregisterFromVxd(ULONG registration);

}  // namespace hvxwnds
