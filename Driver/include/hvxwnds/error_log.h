#pragma once

// Error-log entries with every value passed as the 32-bit number the log expects.

#include "ndis/ndis.h"

namespace hvxwnds {

template <typename... Values>
void LogError(NDIS_HANDLE handle, NDIS_ERROR_CODE code, Values... values) {
    NdisWriteErrorLogEntry(handle, code, static_cast<ULONG>(sizeof...(Values)),
                           static_cast<ULONG>(values)...);
}

}  // namespace hvxwnds
