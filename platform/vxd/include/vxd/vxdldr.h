#pragma once

// The virtual-device loader of Windows 9x as a driver calls it (device 0x0027).

#include "vxd/vxd_call.h"

inline constexpr USHORT VXDLDR_DEVICE_ID = 0x0027;
inline constexpr USHORT VXDLDR_GET_VERSION_SERVICE = 0;
inline constexpr USHORT VXDLDR_LOAD_DEVICE_SERVICE = 1;

// Run the device's initialisation once it is loaded.
inline constexpr ULONG VXDLDR_INIT_DEVICE = 1;

// Non-zero when the loader is present.
ULONG VXDLDR_Get_Version();
// Loads the device from its file, or finds it loaded already.
VXD_RESULT VXDLDR_LoadDevice(LPCSTR file_name, ULONG flags);
