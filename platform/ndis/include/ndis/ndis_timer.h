#pragma once

// Miniport timers on the machine's virtual clock. The record lives in the driver's adapter
// context; NDIS fills in the id.

#include "ndis/ndis_types.h"

using PNDIS_TIMER_FUNCTION = void (*)(void* system_specific1, void* function_context,
                                      void* system_specific2, void* system_specific3);

struct NDIS_MINIPORT_TIMER {
    NDIS_HANDLE Id;
};
using PNDIS_MINIPORT_TIMER = NDIS_MINIPORT_TIMER*;

void NdisMInitializeTimer(PNDIS_MINIPORT_TIMER timer, NDIS_HANDLE miniport_adapter_handle,
                          PNDIS_TIMER_FUNCTION function, void* function_context);
void NdisMSetTimer(PNDIS_MINIPORT_TIMER timer, UINT milliseconds);
void NdisMSetPeriodicTimer(PNDIS_MINIPORT_TIMER timer, UINT milliseconds);
// `cancelled` is TRUE when the timer was still queued.
void NdisMCancelTimer(PNDIS_MINIPORT_TIMER timer, PBOOLEAN cancelled);

// Passes virtual time; allowed only where the miniport may wait (halt).
void NdisMSleep(ULONG microseconds);
