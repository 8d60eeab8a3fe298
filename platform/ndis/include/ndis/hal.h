#pragma once

// Port and register routines of the hardware abstraction layer, and the processor stall.
// Addresses are the 32-bit port numbers and mapped addresses that NDIS handed out.

#include "win32/types.h"

UCHAR READ_PORT_UCHAR(ULONG port);
USHORT READ_PORT_USHORT(ULONG port);
void WRITE_PORT_UCHAR(ULONG port, UCHAR value);
void WRITE_PORT_USHORT(ULONG port, USHORT value);
void READ_PORT_BUFFER_USHORT(ULONG port, USHORT* buffer, ULONG count);
void WRITE_PORT_BUFFER_USHORT(ULONG port, const USHORT* buffer, ULONG count);

UCHAR READ_REGISTER_UCHAR(ULONG address);
USHORT READ_REGISTER_USHORT(ULONG address);
void WRITE_REGISTER_UCHAR(ULONG address, UCHAR value);
void WRITE_REGISTER_USHORT(ULONG address, USHORT value);

// Busy-waits: the virtual clock moves on and whatever falls due meanwhile happens.
void KeStallExecutionProcessor(ULONG microseconds);
