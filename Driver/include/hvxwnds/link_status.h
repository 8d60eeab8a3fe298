#pragma once

// The link state from the controller's port status, and the debounced media indications a
// link-status frame leads to.

#include "hvxwnds/adapter_context.h"

namespace hvxwnds {

inline constexpr ULONG kLinkMediaConnected = 1;
inline constexpr ULONG kLinkMediaNotConnected = 2;

// FALSE (LINK_STATE_NONE, not connected) when the port status could not be read.
BOOLEAN HandleLinkStatus(AdapterContext& adapter, ULONG* media);
void HandleLinkStatusFrame(AdapterContext& adapter, USHORT code);

}  // namespace hvxwnds
