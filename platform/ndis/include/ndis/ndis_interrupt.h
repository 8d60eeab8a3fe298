#pragma once

// Interrupt connection. The record lives in the driver's adapter context; NDIS fills in the id.

#include "ndis/ndis_types.h"

struct NDIS_MINIPORT_INTERRUPT {
    NDIS_HANDLE Id;
};
using PNDIS_MINIPORT_INTERRUPT = NDIS_MINIPORT_INTERRUPT*;

// With `request_isr` NDIS calls the miniport's ISR for every interrupt on the line (required for
// a shared line); without it NDIS disables the adapter's interrupt with the miniport's disable
// handler and queues the deferred handler itself.
NDIS_STATUS NdisMRegisterInterrupt(PNDIS_MINIPORT_INTERRUPT interrupt,
                                   NDIS_HANDLE miniport_adapter_handle, UINT interrupt_vector,
                                   UINT interrupt_level, BOOLEAN request_isr,
                                   BOOLEAN shared_interrupt, NDIS_INTERRUPT_MODE interrupt_mode);
void NdisMDeregisterInterrupt(PNDIS_MINIPORT_INTERRUPT interrupt);
