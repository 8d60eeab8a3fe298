// The NDIS functions the driver calls, forwarded to the host it runs in.

#include <cstdarg>

#include "current_host.h"
#include "host_internal.h"

using hvw::ndis::CurrentHost;

// NDIS functions carry no host argument, so this and the others here ask CurrentHost(). They may
// be called only while a host is current, for example inside NdisHost::RunInDriver.
void NdisInitializeWrapper(PNDIS_HANDLE wrapper_handle, void*, void*, void*) {
    CurrentHost().InitializeWrapper(wrapper_handle);
}

void NdisTerminateWrapper(NDIS_HANDLE wrapper_handle, void*) {
    CurrentHost().TerminateWrapper(wrapper_handle);
}

// The characteristics length is passed on with the pointer, since the size of that structure
// depends on the NDIS version the driver was built for.
NDIS_STATUS NdisMRegisterMiniport(NDIS_HANDLE wrapper_handle,
                                  const NDIS_MINIPORT_CHARACTERISTICS* characteristics,
                                  UINT characteristics_length) {
    return CurrentHost().RegisterMiniport(wrapper_handle, characteristics, characteristics_length);
}

// Only the adapter context is kept. The hang-check interval, the attribute flags and the interface
// type are ignored.
void NdisMSetAttributesEx(NDIS_HANDLE miniport_adapter_handle, NDIS_MINIPORT_CONTEXT context, UINT,
                          ULONG, NDIS_INTERFACE_TYPE) {
    CurrentHost().SetAttributes(miniport_adapter_handle, context);
}

// By NDIS convention the caller owns the returned name and gives it back through NdisFreeString.
NDIS_STATUS NdisMQueryAdapterInstanceName(PNDIS_STRING adapter_instance_name,
                                          NDIS_HANDLE miniport_adapter_handle) {
    return CurrentHost().QueryAdapterName(adapter_instance_name, miniport_adapter_handle);
}

// Frees by MaximumLength, the size of the buffer, rather than Length, the part in use. A driver
// that shortens the string must therefore leave MaximumLength alone.
void NdisFreeString(NDIS_STRING string) {
    NdisFreeMemory(const_cast<WCHAR*>(string.Buffer), string.MaximumLength, 0);
}

void NdisMRegisterAdapterShutdownHandler(NDIS_HANDLE miniport_adapter_handle,
                                         void* shutdown_context, ADAPTER_SHUTDOWN_HANDLER handler) {
    CurrentHost().RegisterShutdownHandler(miniport_adapter_handle, shutdown_context, handler);
}

void NdisMDeregisterAdapterShutdownHandler(NDIS_HANDLE miniport_adapter_handle) {
    CurrentHost().DeregisterShutdownHandler(miniport_adapter_handle);
}

// The count must match the arguments that follow, as nothing else tells where they end, and each
// is read as a ULONG. They are gathered into a vector so that the host need not deal with a
// va_list.
void NdisWriteErrorLogEntry(NDIS_HANDLE handle, NDIS_ERROR_CODE error_code, ULONG number_of_values,
                            ...) {
    std::vector<ULONG> values;
    va_list arguments;
    va_start(arguments, number_of_values);
    for (ULONG i = 0; i < number_of_values; ++i) {
        values.push_back(va_arg(arguments, ULONG));
    }
    va_end(arguments);
    CurrentHost().WriteErrorLog(handle, error_code, std::move(values));
}

// Only the status code reaches the host; the status buffer and its size are ignored. The false
// marks an indication, as opposed to its completion.
void NdisMIndicateStatus(NDIS_HANDLE miniport_adapter_handle, NDIS_STATUS status, void*, UINT) {
    CurrentHost().IndicateStatus(miniport_adapter_handle, status, false);
}

// The completion has no status of its own, so success is passed and the true flag is what tells
// the two calls apart.
void NdisMIndicateStatusComplete(NDIS_HANDLE miniport_adapter_handle) {
    CurrentHost().IndicateStatus(miniport_adapter_handle, NDIS_STATUS_SUCCESS, true);
}

// Valid only after the driver's reset handler has pended. Without a pending reset the host
// complains and records no completion.
void NdisMResetComplete(NDIS_HANDLE miniport_adapter_handle, NDIS_STATUS status,
                        BOOLEAN addressing_reset) {
    CurrentHost().ResetComplete(miniport_adapter_handle, status, addressing_reset);
}

// The buffer size goes in as the room available and comes out as the room needed, also when the
// call fails with NDIS_STATUS_RESOURCES. The result is returned through the status pointer.
void NdisMQueryAdapterResources(PNDIS_STATUS status, NDIS_HANDLE wrapper_configuration_context,
                                PNDIS_RESOURCE_LIST resource_list, PUINT buffer_size) {
    *status =
        CurrentHost().QueryResources(wrapper_configuration_context, resource_list, buffer_size);
}

// Returns what the device reports as read, or 0 if the adapter is unknown or its slot is empty.
// The unnamed ULONG is the slot number.
ULONG NdisReadPciSlotInformation(NDIS_HANDLE miniport_adapter_handle, ULONG, ULONG offset,
                                 void* buffer, ULONG length) {
    return CurrentHost().ReadPci(miniport_adapter_handle, offset, buffer, length);
}

// A result shorter than the length asked for is the only sign of failure, since there is no
// status.
ULONG NdisWritePciSlotInformation(NDIS_HANDLE miniport_adapter_handle, ULONG, ULONG offset,
                                  const void* buffer, ULONG length) {
    return CurrentHost().WritePci(miniport_adapter_handle, offset, buffer, length);
}

// The port offset receives the first port on success and 0 on failure, so the status has to be
// checked before the offset is used.
NDIS_STATUS NdisMRegisterIoPortRange(PULONG port_offset, NDIS_HANDLE miniport_adapter_handle,
                                     UINT initial_port, UINT number_of_ports) {
    return CurrentHost().RegisterPorts(port_offset, miniport_adapter_handle, initial_port,
                                       number_of_ports);
}

// The unnamed last argument is the port offset from registration. It is not needed, because the
// first port and the count identify the range.
void NdisMDeregisterIoPortRange(NDIS_HANDLE miniport_adapter_handle, UINT initial_port,
                                UINT number_of_ports, ULONG) {
    CurrentHost().DeregisterPorts(miniport_adapter_handle, initial_port, number_of_ports);
}

// Physical addresses are signed in NDIS and unsigned in the host, hence the cast. The address
// written back is a 32-bit number for the memory routines, not a pointer to dereference.
NDIS_STATUS NdisMMapIoSpace(PULONG virtual_address, NDIS_HANDLE miniport_adapter_handle,
                            NDIS_PHYSICAL_ADDRESS physical_address, UINT length) {
    return CurrentHost().MapIoSpace(virtual_address, miniport_adapter_handle,
                                    static_cast<ULONGLONG>(physical_address.QuadPart), length);
}

// The length must be the one given to NdisMMapIoSpace, or the window stays mapped and a complaint
// is recorded.
void NdisMUnmapIoSpace(NDIS_HANDLE miniport_adapter_handle, ULONG virtual_address, UINT length) {
    CurrentHost().UnmapIoSpace(miniport_adapter_handle, virtual_address, length);
}

// The unnamed UINT is the interrupt level. The vector alone is enough when the resources come from
// the bus, because BusResources reports the same line for both.
NDIS_STATUS NdisMRegisterInterrupt(PNDIS_MINIPORT_INTERRUPT interrupt,
                                   NDIS_HANDLE miniport_adapter_handle, UINT interrupt_vector, UINT,
                                   BOOLEAN request_isr, BOOLEAN shared_interrupt,
                                   NDIS_INTERRUPT_MODE interrupt_mode) {
    return CurrentHost().RegisterInterrupt(interrupt, miniport_adapter_handle, interrupt_vector,
                                           request_isr, shared_interrupt, interrupt_mode);
}

// There is no adapter handle here, so the host has only the interrupt structure to go by. It must
// be the one that was registered.
void NdisMDeregisterInterrupt(PNDIS_MINIPORT_INTERRUPT interrupt) {
    CurrentHost().DeregisterInterrupt(interrupt);
}

// Has to come before the other timer calls: it writes the Id by which they find the timer. Using a
// timer without it is a complaint and has no other effect on the clock.
void NdisMInitializeTimer(PNDIS_MINIPORT_TIMER timer, NDIS_HANDLE miniport_adapter_handle,
                          PNDIS_TIMER_FUNCTION function, void* function_context) {
    CurrentHost().InitializeTimer(timer, miniport_adapter_handle, function, function_context);
}

// Fires once. Calling it on an armed timer, periodic or not, moves the due time and ends any
// repetition.
void NdisMSetTimer(PNDIS_MINIPORT_TIMER timer, UINT milliseconds) {
    CurrentHost().SetTimer(timer, milliseconds, false);
}

// The first expiry comes one period from now, not at once. A period of 0 is taken as one-shot,
// because zero is how the host marks a timer that does not repeat.
void NdisMSetPeriodicTimer(PNDIS_MINIPORT_TIMER timer, UINT milliseconds) {
    CurrentHost().SetTimer(timer, milliseconds, true);
}

// The result is FALSE for an uninitialised timer too, along with a complaint.
void NdisMCancelTimer(PNDIS_MINIPORT_TIMER timer, PBOOLEAN cancelled) {
    CurrentHost().CancelTimer(timer, cancelled);
}

// Takes microseconds, unlike the timer calls, which take milliseconds.
void NdisMSleep(ULONG microseconds) {
    CurrentHost().Stall(microseconds);
}

// The result comes back in two parts, the status and the pointer, and the tag goes to the
// allocator with the request.
NDIS_STATUS NdisAllocateMemoryWithTag(void** virtual_address, UINT length, ULONG tag) {
    return CurrentHost().Memory().Allocate(virtual_address, length, tag);
}

// The caller has to remember the length it allocated, as it is passed along with the address. The
// memory flags are ignored.
void NdisFreeMemory(void* virtual_address, UINT length, UINT) {
    CurrentHost().Memory().Free(virtual_address, length);
}

// Takes the configuration context given to the initialise handler, not an adapter handle. Each
// opened handle must be closed again, or HeldResources lists an open configuration.
void NdisOpenConfiguration(PNDIS_STATUS status, PNDIS_HANDLE configuration_handle,
                           NDIS_HANDLE wrapper_configuration_context) {
    CurrentHost().OpenConfiguration(status, configuration_handle, wrapper_configuration_context);
}

void NdisReadConfiguration(PNDIS_STATUS status, PNDIS_CONFIGURATION_PARAMETER* parameter_value,
                           NDIS_HANDLE configuration_handle, const NDIS_STRING* keyword,
                           NDIS_PARAMETER_TYPE parameter_type) {
    *parameter_value = nullptr;
    // The parameter was nulled first, so a handle that is not open leaves a null pointer and
    // NDIS_STATUS_FAILURE rather than a stale value.
    hvw::ndis::Configuration* configuration = CurrentHost().FindConfiguration(configuration_handle);
    *status = configuration ? configuration->Read(*keyword, parameter_type, parameter_value)
                            : NDIS_STATUS_FAILURE;
}

void NdisReadNetworkAddress(PNDIS_STATUS status, void** network_address,
                            PUINT network_address_length, NDIS_HANDLE configuration_handle) {
    *network_address = nullptr;
    *network_address_length = 0;
    // As in NdisReadConfiguration, the outputs are cleared before the lookup: an unknown handle
    // gives no address, length 0 and a failure status.
    hvw::ndis::Configuration* configuration = CurrentHost().FindConfiguration(configuration_handle);
    *status = configuration
                  ? configuration->ReadNetworkAddress(network_address, network_address_length)
                  : NDIS_STATUS_FAILURE;
}

// After this the handle is no longer meant for the two read functions above.
void NdisCloseConfiguration(NDIS_HANDLE configuration_handle) {
    CurrentHost().CloseConfiguration(configuration_handle);
}

// The pointer belongs to whichever host is current at the time of the call, so it should be
// fetched anew under another host.
void* HvwDriverGlobals() {
    return CurrentHost().DriverGlobals();
}
