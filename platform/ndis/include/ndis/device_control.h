#pragma once

// Device-control codes as drivers and CreateFile users both spell them, NDIS's own code for the
// statistics query its adapter devices answer, and how a request's NDIS status reaches the
// caller of a device.

#include "ndis/ndis_types.h"

inline constexpr ULONG METHOD_BUFFERED = 0;
inline constexpr ULONG METHOD_IN_DIRECT = 1;
inline constexpr ULONG METHOD_OUT_DIRECT = 2;
inline constexpr ULONG METHOD_NEITHER = 3;
inline constexpr ULONG FILE_ANY_ACCESS = 0;
inline constexpr ULONG FILE_DEVICE_PHYSICAL_NETCARD = 0x00000017;

constexpr ULONG CTL_CODE(ULONG device_type, ULONG function, ULONG method, ULONG access) {
    return device_type << 16 | access << 14 | function << 2 | method;
}

// Input: the 4-byte OID. Output: the caller's buffer, mapped as it is (direct I/O), so whatever
// it holds on entry reaches the miniport.
inline constexpr ULONG IOCTL_NDIS_QUERY_GLOBAL_STATS =
    CTL_CODE(FILE_DEVICE_PHYSICAL_NETCARD, 0, METHOD_OUT_DIRECT, FILE_ANY_ACCESS);

namespace hvw::ndis {

// A miniport's answer as the caller of a device sees it: the buffer-size failures become
// STATUS_BUFFER_TOO_SMALL, every other status (NDIS's are NT status values) passes as it is.
NTSTATUS DeviceStatusOf(NDIS_STATUS status);

}  // namespace hvw::ndis
