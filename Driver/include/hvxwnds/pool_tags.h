#pragma once

// Pool tags of the driver's allocations: four characters, the first in the low byte.

#include "win32/types.h"

namespace hvxwnds {

constexpr ULONG PoolTag(const char (&text)[5]) {
    return static_cast<ULONG>(static_cast<unsigned char>(text[0])) |
           static_cast<ULONG>(static_cast<unsigned char>(text[1])) << 8 |
           static_cast<ULONG>(static_cast<unsigned char>(text[2])) << 16 |
           static_cast<ULONG>(static_cast<unsigned char>(text[3])) << 24;
}

inline constexpr ULONG kAdapterTag = PoolTag("Z2AD");
inline constexpr ULONG kKeyCacheTag = PoolTag("Z2WP");
inline constexpr ULONG kRequestTextTag = PoolTag("Z2ID");  // texts the requests replace
inline constexpr ULONG kParameterTag = PoolTag("PARM");    // also the reader's error-log module

}  // namespace hvxwnds
