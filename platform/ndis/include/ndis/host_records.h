#pragma once

// What the NDIS host saw the driver do, for tests and hvwsim to inspect.

#include <cstdint>
#include <string>
#include <vector>

#include "ndis/ndis_types.h"

namespace hvw::ndis {

struct ErrorLogEntry {
    NDIS_HANDLE handle = 0;  // adapter handle, or the wrapper handle
    NDIS_ERROR_CODE code = 0;
    std::vector<ULONG> values;
    friend bool operator==(const ErrorLogEntry&, const ErrorLogEntry&) = default;
};

// Equal when adapter, status and kind agree, whenever they came.
struct StatusIndication {
    NDIS_HANDLE adapter = 0;
    NDIS_STATUS status = 0;
    bool complete = false;   // NdisMIndicateStatusComplete rather than a status
    std::uint64_t time = 0;  // virtual microseconds
    friend bool operator==(const StatusIndication& a, const StatusIndication& b) {
        return a.adapter == b.adapter && a.status == b.status && a.complete == b.complete;
    }
};

struct ResetCompletion {
    NDIS_HANDLE adapter = 0;
    NDIS_STATUS status = 0;
    bool addressing_reset = false;
    friend bool operator==(const ResetCompletion&, const ResetCompletion&) = default;
};

// Something the driver took from NDIS and has not given back.
struct LiveAllocation {
    ULONG tag = 0;                     // pool memory
    UINT length = 0;                   // bytes; descriptors for a packet or buffer pool
    std::string what = "pool memory";  // or "packet pool", "packet", "buffer pool", "buffer"
};

// One broken rule of the miniport interface, as a verifier would report it.
struct Violation {
    NDIS_HANDLE adapter = 0;
    std::string what;
};

}  // namespace hvw::ndis
