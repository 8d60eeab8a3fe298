#pragma once

// The record write the IBSS chains share: an address (BSSID) as three data words.

#include "hvxwnds/adapter_context.h"
#include "hvxwnds/records.h"
#include "little_endian.h"

namespace hvxwnds {

inline BOOLEAN WriteAddressRecord(AdapterContext& adapter, USHORT rid, const UCHAR* address) {
    const USHORT words[] = {LoadLe16(address), LoadLe16(address + 2), LoadLe16(address + 4)};
    return WriteWordsRecord(adapter, rid, words, 3);
}

}  // namespace hvxwnds
