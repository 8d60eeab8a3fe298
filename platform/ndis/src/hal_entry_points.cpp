// The HAL routines the driver calls, forwarded to the host it runs in.

#include "current_host.h"
#include "host_internal.h"

using hvw::ndis::CurrentHost;

// The driver names no adapter here, so the port number alone has to lead to the right card among
// those AddAdapter attached.
UCHAR READ_PORT_UCHAR(ULONG port) {
    return CurrentHost().Io().ReadPort8(port);
}
USHORT READ_PORT_USHORT(ULONG port) {
    return CurrentHost().Io().ReadPort16(port);
}
void WRITE_PORT_UCHAR(ULONG port, UCHAR value) {
    CurrentHost().Io().WritePort8(port, value);
}
void WRITE_PORT_USHORT(ULONG port, USHORT value) {
    CurrentHost().Io().WritePort16(port, value);
}

// The count is in 16-bit words, not bytes: a count of 3 fills 6 bytes of the buffer.
void READ_PORT_BUFFER_USHORT(ULONG port, USHORT* buffer, ULONG count) {
    CurrentHost().Io().ReadPortWords(port, buffer, count);
}

void WRITE_PORT_BUFFER_USHORT(ULONG port, const USHORT* buffer, ULONG count) {
    CurrentHost().Io().WritePortWords(port, buffer, count);
}

// The address is a plain number that is never dereferenced here; MapIoSpace gives the driver such
// numbers for its register window.
UCHAR READ_REGISTER_UCHAR(ULONG address) {
    return CurrentHost().Io().ReadMemory8(address);
}
USHORT READ_REGISTER_USHORT(ULONG address) {
    return CurrentHost().Io().ReadMemory16(address);
}
void WRITE_REGISTER_UCHAR(ULONG address, UCHAR value) {
    CurrentHost().Io().WriteMemory8(address, value);
}
void WRITE_REGISTER_USHORT(ULONG address, USHORT value) {
    CurrentHost().Io().WriteMemory16(address, value);
}

// The wait goes through the host's scheduler rather than a busy loop.
void KeStallExecutionProcessor(ULONG microseconds) {
    CurrentHost().Stall(microseconds);
}
