#pragma once

// The media connect and disconnect indications: the media state NDIS was told, then the status
// and its completion.

#include "hvxwnds/adapter_context.h"

namespace hvxwnds {

void IndicateMediaConnect(AdapterContext& adapter);
void IndicateMediaDisconnect(AdapterContext& adapter);

}  // namespace hvxwnds
