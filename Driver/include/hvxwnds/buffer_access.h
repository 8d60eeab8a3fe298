#pragma once

// The two buffer access paths into the controller's buffers and records.

#include "hvxwnds/adapter_context.h"

namespace hvxwnds {

BOOLEAN WriteBap(AdapterContext& adapter, USHORT buffer_id, USHORT offset, const UCHAR* data,
                 ULONG length);
BOOLEAN ReadBap(AdapterContext& adapter, USHORT buffer_id, USHORT offset, UCHAR* destination,
                ULONG length);

}  // namespace hvxwnds
