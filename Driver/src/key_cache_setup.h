#pragma once

#include "hvxwnds/adapter_context.h"

namespace hvxwnds {

// Prepares the data-path key cache for the WEP engine.
void SetUpDataPathKeyCache(AdapterContext& adapter);

}  // namespace hvxwnds
