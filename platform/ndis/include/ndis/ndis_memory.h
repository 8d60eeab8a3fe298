#pragma once

// Pool memory with tags. Tags are four characters, the first in the low byte.

#include <cstring>

#include "ndis/ndis_types.h"

NDIS_STATUS NdisAllocateMemoryWithTag(void** virtual_address, UINT length, ULONG tag);
void NdisFreeMemory(void* virtual_address, UINT length, UINT memory_flags);

inline void NdisZeroMemory(void* destination, ULONG length) {
    std::memset(destination, 0, length);
}
inline void NdisMoveMemory(void* destination, const void* source, ULONG length) {
    std::memmove(destination, source, length);
}
inline ULONG NdisEqualMemory(const void* a, const void* b, ULONG length) {
    return std::memcmp(a, b, length) == 0 ? 1 : 0;
}
