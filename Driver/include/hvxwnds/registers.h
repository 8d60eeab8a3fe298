#pragma once

// The controller's register file in the adapter's access mode: register r is the I/O port at
// base + r (modes 0 and 1) or the memory word at base + 2r (mode 2).

#include "hvxwnds/adapter_context.h"

namespace hvxwnds {

USHORT ReadRegister(const AdapterContext& adapter, USHORT reg);
void WriteRegister(const AdapterContext& adapter, USHORT reg, USHORT value);
UCHAR ReadRegister8(const AdapterContext& adapter, USHORT reg);
void WriteRegister8(const AdapterContext& adapter, USHORT reg, UCHAR value);

// Little-endian words through a data register.
void ReadDataWords(const AdapterContext& adapter, USHORT reg, UCHAR* bytes, ULONG words);
void WriteDataWords(const AdapterContext& adapter, USHORT reg, const UCHAR* bytes, ULONG words);

// True once the register space is registered or mapped, so registers may be touched.
bool RegistersReachable(const AdapterContext& adapter);

}  // namespace hvxwnds
