#pragma once

// The interrupt service routine, the deferred handler with its event loop, and the periodic
// timer routine.

#include "hvxwnds/adapter_context.h"

namespace hvxwnds {

// Passes of the event loop in one deferred run; a controller that keeps raising events beyond
// them is left for the next interrupt.
inline constexpr UINT kEventLoopPassLimit = 256;

void MiniportIsr(PBOOLEAN recognized, PBOOLEAN queue_handle_interrupt,
                 NDIS_MINIPORT_CONTEXT context);
void HandleInterrupt(NDIS_MINIPORT_CONTEXT context);
void PeriodicTimer(void* system_specific1, void* context, void* system_specific2,
                   void* system_specific3);

}  // namespace hvxwnds
