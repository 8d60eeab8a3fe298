#pragma once

// The controller's auxiliary port onto card memory: opening and closing it, and reading and
// writing card memory by address in the adapter's access mode.

#include "hvxwnds/adapter_context.h"

namespace hvxwnds {

// TRUE when the port ends in the state asked for.
BOOLEAN SetAuxPort(AdapterContext& adapter, BOOLEAN open);
// `words` 16-bit words at `address` (bit 31: the second window). Memory has no failure of its
// own to report: both answer TRUE.
BOOLEAN ReadAux(AdapterContext& adapter, UCHAR* destination, ULONG address, ULONG words);
BOOLEAN WriteAux(AdapterContext& adapter, const UCHAR* source, ULONG address, ULONG words);

}  // namespace hvxwnds
