#pragma once

// The HVXWIOC virtual device's services as a miniport calls them (device 0x0B0B): it keeps the
// adapters registered with it and passes the utilities' requests to their query handlers.

#include "ndis/ndis_miniport.h"
#include "vxd/vxd_call.h"

inline constexpr USHORT HVXWIOC_DEVICE_ID = 0x0B0B;
inline constexpr USHORT HVXWIOC_GET_VERSION_SERVICE = 0;
inline constexpr USHORT HVXWIOC_REGISTER_ADAPTER_SERVICE = 1;
inline constexpr USHORT HVXWIOC_DEREGISTER_ADAPTER_SERVICE = 2;

inline constexpr char HVXWIOC_FILE_NAME[] = "HVXWIOC.vxd";
inline constexpr ULONG HVXWIOC_VERSION = 0x0200;

ULONG HVXWIOC_Get_Version();
// The name is four characters and a NUL. The device may call `query_handler` with the context
// until the adapter is deregistered. Value: the registration handle, never 0.
VXD_RESULT HVXWIOC_Register_Adapter(void* adapter_context, LPCSTR adapter_name,
                                    LPCSTR vendor_description,
                                    W_QUERY_INFORMATION_HANDLER query_handler);
void HVXWIOC_Deregister_Adapter(ULONG registration_handle);
