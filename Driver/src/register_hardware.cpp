/*
 * Brings a configured adapter into operation. RegisterHardware claims the register space and the
 * interrupt, prepares the timer, key cache and transmit IV, and then starts the card through
 * RestartMac. Only an adapter that gets through all of this is put on the driver's list. An error
 * return undoes nothing here; the flags in adapter.registrations record which steps had completed.
 */
#include "card_identity.h"
#include "hvxwnds/error_log.h"
#include "hvxwnds/interrupt.h"
#include "hvxwnds/miniport.h"
#include "hvxwnds/requests.h"
#include "hvxwnds/restart.h"
#include "hvxwnds/vxd_registration.h"
#include "hvxwnds/wep_key_cache.h"

namespace hvxwnds {
namespace {

constexpr ULONG kAttributeFlags = NDIS_ATTRIBUTE_NO_HALT_ON_SUSPEND |
                                  NDIS_ATTRIBUTE_SURPRISE_REMOVE_OK | NDIS_ATTRIBUTE_NOT_CO_NDIS;
constexpr UCHAR kConfigOptionValue = 0x41;
constexpr ULONG kHardwareModule = 4;
constexpr ULONG kLocationInterrupt = 0x10;
constexpr ULONG kLocationRestart = 0x11;

// Compares every byte of the identity pattern with attribute memory and stops at the first
// difference. The check also changes the card: after a full match it writes the configuration
// option register, and the value must read back unchanged. Attribute memory has to be mapped
// before the call.
bool IsOurCard(const AdapterContext& adapter) {
    for (const CardIdentityByte& expected : kCardIdentityPattern) {
        if (READ_REGISTER_UCHAR(adapter.card.attribute_base + expected.attribute_offset) !=
            expected.value) {
            return false;
        }
    }
    WRITE_REGISTER_UCHAR(adapter.card.attribute_base + ATTRIBUTE_CONFIG_OPTION, kConfigOptionValue);
    return READ_REGISTER_UCHAR(adapter.card.attribute_base + ATTRIBUTE_CONFIG_OPTION) ==
           kConfigOptionValue;
}

NDIS_STATUS RegisterPorts(AdapterContext& adapter) {
    const NDIS_STATUS status = NdisMRegisterIoPortRange(
        &adapter.card.register_base, adapter.adapter_handle,
        static_cast<UINT>(adapter.card.register_physical.QuadPart), adapter.card.register_length);
    adapter.registrations.ports_registered = status == NDIS_STATUS_SUCCESS ? 1 : 0;
    return status;
}

// Chooses one of three ways to reach the registers. A bus other than PCI needs just the port
// range, and a memory-mapped PCI card just the register mapping. Other PCI cards need the port
// range and an attribute mapping as well, since their identity is read from attribute memory.
NDIS_STATUS RegisterSpace(AdapterContext& adapter) {
    if (adapter.card.BusType != NdisInterfacePci) {
        return RegisterPorts(adapter);
    }
    if (adapter.card.access_mode == kAccessMemoryMapped) {
        const NDIS_STATUS status =
            NdisMMapIoSpace(&adapter.card.register_base, adapter.adapter_handle,
                            adapter.card.register_physical, adapter.card.register_length);
        adapter.registrations.registers_mapped = status == NDIS_STATUS_SUCCESS ? 1 : 0;
        return status;
    }
    NDIS_STATUS status = RegisterPorts(adapter);
    if (status != NDIS_STATUS_SUCCESS) {
        return status;
    }
    status = NdisMMapIoSpace(&adapter.card.attribute_base, adapter.adapter_handle,
                             adapter.card.attribute_physical, adapter.card.attribute_length);
    if (status != NDIS_STATUS_SUCCESS) {
        return status;
    }
    // Recorded before the identity check, so the mapping is still known to exist when the card
    // turns out to be a different one.
    adapter.registrations.attribute_mapped = 1;
    return IsOurCard(adapter) ? NDIS_STATUS_SUCCESS : NDIS_ERROR_CODE_UNSUPPORTED_CONFIGURATION;
}

// The transmit IV starts from the adapter's handles: a different seed per adapter that is the
// same from run to run and gives nothing of the driver's memory away on the air.
void SeedTransmitIv(AdapterContext& adapter, NDIS_HANDLE configuration_handle) {
    const ULONG seed = adapter.adapter_handle | configuration_handle;
    adapter.transmit.tx_iv[0] = static_cast<UCHAR>(seed >> 16);
    adapter.transmit.tx_iv[1] = static_cast<UCHAR>(seed >> 8);
    adapter.transmit.tx_iv[2] = static_cast<UCHAR>(seed);
    adapter.transmit.tx_iv_counter = seed;
    // WEP carries the key index in the top two bits of the byte after the IV, so index 2 becomes
    // 0x80.
    adapter.transmit.tx_key_id_byte = static_cast<UCHAR>(adapter.keys.default_key_index << 6);
    adapter.transmit.tx_frame_count = 0;
}

}  // namespace

NDIS_STATUS RegisterHardware(AdapterContext& adapter, NDIS_HANDLE configuration_handle) {
    // NDIS requires the attributes to be set before a miniport claims ports, memory or an
    // interrupt, so this call stays first.
    NdisMSetAttributesEx(adapter.adapter_handle, &adapter, 0, kAttributeFlags,
                         static_cast<NDIS_INTERFACE_TYPE>(adapter.card.BusType));
    NDIS_STATUS status = RegisterSpace(adapter);
    if (status != NDIS_STATUS_SUCCESS) {
        return status;
    }
    // An interrupt line is treated as shared on every bus but ISA. The flag is passed twice
    // because NDIS wants the ISR called for each interrupt when the line is shared: the ISR has to
    // tell whether its own card raised it.
    const BOOLEAN shared = adapter.card.BusType != NdisInterfaceIsa ? TRUE : FALSE;
    status = NdisMRegisterInterrupt(&adapter.registrations.interrupt, adapter.adapter_handle,
                                    adapter.card.interrupt_vector, adapter.card.interrupt_level,
                                    shared, shared,
                                    static_cast<NDIS_INTERRUPT_MODE>(adapter.card.interrupt_mode));
    if (status != NDIS_STATUS_SUCCESS) {
        LogError(adapter.adapter_handle, NDIS_ERROR_CODE_INTERRUPT_CONNECT, kHardwareModule,
                 kLocationInterrupt);
        return status;
    }
    adapter.registrations.interrupt_registered = 1;
    // An NDIS 5.1 miniport can name its shutdown handler in its characteristics; with minor
    // version 0 it has to be registered for each adapter.
    if (Driver().ndis_minor_version == 0) {
        NdisMRegisterAdapterShutdownHandler(adapter.adapter_handle, &adapter, AdapterShutdown);
        adapter.registrations.shutdown_handler_registered = 1;
    }
    // RestartMac below starts this timer, so it must be initialised first.
    NdisMInitializeTimer(&adapter.link.periodic_timer, adapter.adapter_handle, PeriodicTimer,
                         &adapter);
    adapter.registrations.timer_initialized = 1;
    InitWepKeyCache(*adapter.keys.key_cache);
    SeedTransmitIv(adapter, configuration_handle);

    // RestartMac also returns FALSE when the radio is switched off by configuration. That is a
    // valid way to load, so only a failure with the radio enabled is logged and returned.
    if (!RestartMac(adapter) && adapter.station.EnableRadio != 0) {
        LogError(adapter.adapter_handle, NDIS_ERROR_CODE_ADAPTER_NOT_FOUND, kHardwareModule,
                 kLocationRestart);
        return NDIS_STATUS_ADAPTER_NOT_FOUND;
    }
    DriverRecord& driver = Driver();
    // The adapter goes in at the head of the list, and only now, so a failed start leaves the list
    // and its count untouched.
    adapter.next_adapter = driver.adapter_list;
    driver.adapter_list = &adapter;
    ++driver.adapter_count;
    adapter.registrations.in_adapter_list = 1;
    if (adapter.station.RunningWin9X != 0) {
        adapter.registrations.vxd_registration =
            RegisterWithVxd(adapter, reinterpret_cast<LPCSTR>(adapter.station.VendorDesc.text),
                            MiniportQueryInformation, adapter.adapter_handle);
    }
    return NDIS_STATUS_SUCCESS;
}

}  // namespace hvxwnds
