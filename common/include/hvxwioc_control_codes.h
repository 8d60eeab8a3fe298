#pragma once

// The HVXWIOC virtual device of Windows 9x as user programs reach it: its name after "\\.\" and
// its control codes (device type 0x0B0B, buffered, any access). Requests go to it as NDIS's
// statistics query, on a handle bound to one adapter.

#include <cstdint>

inline constexpr char HVXWIOC_DEVICE_NAME[] = "HVXWIOC";

// Input: the adapter name with its NUL. Output: 32-bit, non-zero when the handle is now bound.
inline constexpr std::uint32_t IOCTL_MAC_OPEN_ADAPTER = 0x0B0B000C;
// Ends the handle's binding; no input, no output.
inline constexpr std::uint32_t IOCTL_MAC_CLOSE_ADAPTER = 0x0B0B0010;
// No input. Output: pairs of NUL-terminated texts (adapter name, description), then an empty one.
inline constexpr std::uint32_t IOCTL_MAC_ENUM_ADAPTERS = 0x0B0B0014;
