#include "card_identity.h"
#include "hvxwnds/error_log.h"
#include "hvxwnds/interrupt.h"
#include "hvxwnds/miniport.h"
#include "hvxwnds/restart.h"
#include "hvxwnds/wep_key_cache.h"

namespace hvxwnds {
namespace {

constexpr ULONG kAttributeFlags = NDIS_ATTRIBUTE_NO_HALT_ON_SUSPEND |
                                  NDIS_ATTRIBUTE_SURPRISE_REMOVE_OK | NDIS_ATTRIBUTE_NOT_CO_NDIS;
constexpr UCHAR kConfigOptionValue = 0x41;
constexpr ULONG kHardwareModule = 4;
constexpr ULONG kLocationInterrupt = 0x10;
constexpr ULONG kLocationRestart = 0x11;

bool IsOurCard(const AdapterContext& adapter) {
    for (const CardIdentityByte& expected : kCardIdentityPattern) {
        if (READ_REGISTER_UCHAR(adapter.attribute_base + expected.attribute_offset) !=
            expected.value) {
            return false;
        }
    }
    WRITE_REGISTER_UCHAR(adapter.attribute_base + ATTRIBUTE_CONFIG_OPTION, kConfigOptionValue);
    return READ_REGISTER_UCHAR(adapter.attribute_base + ATTRIBUTE_CONFIG_OPTION) ==
           kConfigOptionValue;
}

NDIS_STATUS RegisterPorts(AdapterContext& adapter) {
    const NDIS_STATUS status = NdisMRegisterIoPortRange(
        &adapter.register_base, adapter.adapter_handle,
        static_cast<UINT>(adapter.register_physical.QuadPart), adapter.register_length);
    adapter.ports_registered = status == NDIS_STATUS_SUCCESS ? 1 : 0;
    return status;
}

NDIS_STATUS RegisterSpace(AdapterContext& adapter) {
    if (adapter.BusType != NdisInterfacePci) {
        return RegisterPorts(adapter);
    }
    if (adapter.access_mode == kAccessMemoryMapped) {
        const NDIS_STATUS status =
            NdisMMapIoSpace(&adapter.register_base, adapter.adapter_handle,
                            adapter.register_physical, adapter.register_length);
        adapter.registers_mapped = status == NDIS_STATUS_SUCCESS ? 1 : 0;
        return status;
    }
    NDIS_STATUS status = RegisterPorts(adapter);
    if (status != NDIS_STATUS_SUCCESS) {
        return status;
    }
    status = NdisMMapIoSpace(&adapter.attribute_base, adapter.adapter_handle,
                             adapter.attribute_physical, adapter.attribute_length);
    if (status != NDIS_STATUS_SUCCESS) {
        return status;
    }
    adapter.attribute_mapped = 1;
    return IsOurCard(adapter) ? NDIS_STATUS_SUCCESS : NDIS_ERROR_CODE_UNSUPPORTED_CONFIGURATION;
}

// The transmit IV starts from the adapter's handles: a different seed per adapter that is the
// same from run to run and gives nothing of the driver's memory away on the air.
void SeedTransmitIv(AdapterContext& adapter, NDIS_HANDLE configuration_handle) {
    const ULONG seed = adapter.adapter_handle | configuration_handle;
    adapter.tx_iv[0] = static_cast<UCHAR>(seed >> 16);
    adapter.tx_iv[1] = static_cast<UCHAR>(seed >> 8);
    adapter.tx_iv[2] = static_cast<UCHAR>(seed);
    adapter.tx_iv_counter = seed;
    adapter.tx_key_id_byte = static_cast<UCHAR>(adapter.default_key_index << 6);
    adapter.tx_frame_count = 0;
}

}  // namespace

NDIS_STATUS RegisterHardware(AdapterContext& adapter, NDIS_HANDLE configuration_handle) {
    NdisMSetAttributesEx(adapter.adapter_handle, &adapter, 0, kAttributeFlags,
                         static_cast<NDIS_INTERFACE_TYPE>(adapter.BusType));
    NDIS_STATUS status = RegisterSpace(adapter);
    if (status != NDIS_STATUS_SUCCESS) {
        return status;
    }
    const BOOLEAN shared = adapter.BusType != NdisInterfaceIsa ? TRUE : FALSE;
    status =
        NdisMRegisterInterrupt(&adapter.interrupt, adapter.adapter_handle, adapter.interrupt_vector,
                               adapter.interrupt_level, shared, shared,
                               static_cast<NDIS_INTERRUPT_MODE>(adapter.interrupt_mode));
    if (status != NDIS_STATUS_SUCCESS) {
        LogError(adapter.adapter_handle, NDIS_ERROR_CODE_INTERRUPT_CONNECT, kHardwareModule,
                 kLocationInterrupt);
        return status;
    }
    adapter.interrupt_registered = 1;
    if (Driver().ndis_minor_version == 0) {
        NdisMRegisterAdapterShutdownHandler(adapter.adapter_handle, &adapter, AdapterShutdown);
        adapter.shutdown_handler_registered = 1;
    }
    NdisMInitializeTimer(&adapter.periodic_timer, adapter.adapter_handle, PeriodicTimer, &adapter);
    adapter.timer_initialized = 1;
    InitWepKeyCache(*adapter.key_cache);
    SeedTransmitIv(adapter, configuration_handle);

    if (!RestartMac(adapter) && adapter.EnableRadio != 0) {
        LogError(adapter.adapter_handle, NDIS_ERROR_CODE_ADAPTER_NOT_FOUND, kHardwareModule,
                 kLocationRestart);
        return NDIS_STATUS_ADAPTER_NOT_FOUND;
    }
    DriverRecord& driver = Driver();
    adapter.next_adapter = driver.adapter_list;
    driver.adapter_list = &adapter;
    ++driver.adapter_count;
    adapter.in_adapter_list = 1;
    return NDIS_STATUS_SUCCESS;
}

}  // namespace hvxwnds
