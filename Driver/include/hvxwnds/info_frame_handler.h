#pragma once

// What the driver makes of the controller's information frames: tallies, scan and host-scan
// results, link status.

#include "hvxwnds/adapter_context.h"

namespace hvxwnds {

// `frame` holds `length` bytes read from the start of the frame's buffer; types it does not
// know, and frames too short for their type, are ignored.
void HandleInfoFrame(AdapterContext& adapter, const UCHAR* frame, ULONG length);

}  // namespace hvxwnds
