#pragma once

// Rate bytes (500 kbit/s units, bit 7 basic) and the rate masks of the station parameters.

#include "info_frames.h"
#include "ndis/ndis.h"

namespace hvxwnds {

constexpr USHORT RateMaskBit(UCHAR rate_byte) {
    switch (rate_byte & 0x7F) {
        case 2:
            return 1;
        case 4:
            return 2;
        case 11:
            return 4;
        case 22:
            return 8;
        default:
            return 0;
    }
}

// The mask of a scan entry's rates up to the first 0 byte; only the basic ones when asked.
constexpr USHORT ScanEntryRateMask(const UCHAR* entry, bool basic_only) {
    USHORT mask = 0;
    for (UINT i = 0; i < SCAN_ENTRY_RATES_BYTES && entry[SCAN_ENTRY_RATES + i] != 0; ++i) {
        const UCHAR rate = entry[SCAN_ENTRY_RATES + i];
        if (!basic_only || (rate & RATE_BASIC) != 0) {
            mask |= RateMaskBit(rate);
        }
    }
    return mask;
}

}  // namespace hvxwnds
