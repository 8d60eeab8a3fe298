#pragma once

// The interrupt service routine, the deferred handler and the periodic timer routine.

#include "hvxwnds/adapter_context.h"

namespace hvxwnds {

void MiniportIsr(PBOOLEAN recognized, PBOOLEAN queue_handle_interrupt,
                 NDIS_MINIPORT_CONTEXT context);
void HandleInterrupt(NDIS_MINIPORT_CONTEXT context);
void PeriodicTimer(void* system_specific1, void* context, void* system_specific2,
                   void* system_specific3);

}  // namespace hvxwnds
