#include "key_cache_setup.h"

namespace hvxwnds {

// The block is zeroed, which is all it needs until the WEP engine's InitWepKeyCache fills in the
// CRC-32 table and the empty key-schedule cache here.
void SetUpDataPathKeyCache(AdapterContext& adapter) {
    NdisZeroMemory(adapter.key_cache, kKeyCacheBytes);
}

}  // namespace hvxwnds
