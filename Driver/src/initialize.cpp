#include <cstring>
#include <new>
#include <optional>

#include "card_identity.h"
#include "hvxwnds/error_log.h"
#include "hvxwnds/miniport.h"
#include "hvxwnds/parameters.h"
#include "hvxwnds/pool_tags.h"
#include "little_endian.h"
#include "mac_registers.h"

namespace hvxwnds {
namespace {

constexpr UCHAR kBusIsa = NdisInterfaceIsa;
constexpr UCHAR kBusPci = NdisInterfacePci;
constexpr UCHAR kBusPcmcia = NdisInterfacePcMcia;

constexpr UINT kResourceListBytes = 104;
constexpr UINT kResourceHeaderBytes = 8;
constexpr UINT kDescriptorBytes = sizeof(CM_PARTIAL_RESOURCE_DESCRIPTOR);
constexpr ULONG kPciHeaderBytes = 256;
constexpr ULONG kPciBar2 = 0x18;
constexpr ULONG kPciBar3 = 0x1C;
constexpr ULONG kPciInterruptLine = 0x3C;
constexpr ULONG kBarAddressMask = ~0xFu;

constexpr ULONG kInitializeModule = 6;
constexpr ULONG kLocationNoMemory = 0x300;
constexpr ULONG kLocationPortLength = 0x1800;
constexpr ULONG kLocationMemoryWindow = 0x80;
constexpr ULONG kLocationUnknownBus = 0x1900;
constexpr ULONG kDefaultLookahead = 1500;

// The result of one resource step: continue, or fail initialisation with this status.
using Outcome = std::optional<NDIS_STATUS>;

void ChooseAccessMode(AdapterContext& adapter) {
    adapter.card.access_mode = kAccessIoPorts;
    if (adapter.card.BusType != kBusPci) {
        return;
    }
    adapter.card.access_mode = kAccessMemoryMapped;
    UCHAR identity[4] = {};
    const ULONG read =
        NdisReadPciSlotInformation(adapter.adapter_handle, adapter.card.SlotNumber, 0, identity, 4);
    adapter.card.pci_identity = LoadLe32(identity);
    if (read == 4 && IsBridgePciIdentity(adapter.card.pci_identity)) {
        adapter.card.access_mode = kAccessBridge;
    }
}

Outcome TakeDescriptor(AdapterContext& adapter, const CM_PARTIAL_RESOURCE_DESCRIPTOR& d) {
    const bool pci = adapter.card.BusType == kBusPci;
    switch (d.Type) {
        case CmResourceTypePort:
            if (!pci) {
                adapter.card.register_physical = d.u.Port.Start;
                adapter.card.register_length = d.u.Port.Length;
                if (d.u.Port.Length != REG_FILE_PORTS) {
                    LogError(adapter.adapter_handle, NDIS_ERROR_CODE_RECEIVE_SPACE_SMALL,
                             d.u.Port.Length, kInitializeModule, kLocationPortLength);
                    return NDIS_ERROR_CODE_UNSUPPORTED_CONFIGURATION;
                }
            } else if (adapter.card.access_mode == kAccessBridge &&
                       d.u.Port.Length == REG_FILE_PORTS) {
                adapter.card.register_physical = d.u.Port.Start;
                adapter.card.register_length = d.u.Port.Length;
            }
            break;
        case CmResourceTypeInterrupt:
            adapter.card.interrupt_vector = d.u.Interrupt.Vector;
            adapter.card.interrupt_level = d.u.Interrupt.Level;
            adapter.card.interrupt_mode = d.Flags & CM_RESOURCE_INTERRUPT_LATCHED;
            break;
        case CmResourceTypeMemory:
            if (!pci) {
                break;
            }
            if (adapter.card.access_mode == kAccessBridge) {
                adapter.card.attribute_physical = d.u.Memory.Start;
                adapter.card.attribute_length = ATTRIBUTE_MEMORY_BYTES;
            } else if (d.u.Memory.Start.QuadPart != 0 &&
                       d.u.Memory.Length >= REG_FILE_WINDOW_BYTES) {
                adapter.card.register_physical = d.u.Memory.Start;
                adapter.card.register_length = d.u.Memory.Length;
            } else {
                LogError(adapter.adapter_handle, NDIS_ERROR_CODE_INVALID_VALUE_FROM_ADAPTER,
                         d.u.Memory.Length, kInitializeModule, kLocationMemoryWindow);
                return NDIS_STATUS_RESOURCE_CONFLICT;
            }
            break;
        default:
            break;
    }
    return std::nullopt;
}

Outcome TakeResourceList(AdapterContext& adapter, const UCHAR* list, UINT size) {
    ULONG count = 0;
    std::memcpy(&count, list + 4, sizeof count);
    const ULONG room =
        size > kResourceHeaderBytes ? (size - kResourceHeaderBytes) / kDescriptorBytes : 0;
    for (ULONG i = 0; i < count && i < room; ++i) {
        CM_PARTIAL_RESOURCE_DESCRIPTOR descriptor;
        std::memcpy(&descriptor, list + kResourceHeaderBytes + i * kDescriptorBytes,
                    kDescriptorBytes);
        if (Outcome failed = TakeDescriptor(adapter, descriptor)) {
            return failed;
        }
    }
    return std::nullopt;
}

Outcome TakePciHeader(AdapterContext& adapter) {
    UCHAR header[kPciHeaderBytes] = {};
    if (NdisReadPciSlotInformation(adapter.adapter_handle, adapter.card.SlotNumber, 0, header,
                                   kPciHeaderBytes) != kPciHeaderBytes) {
        return NDIS_STATUS_FAILURE;
    }
    adapter.card.attribute_physical.QuadPart = LoadLe32(header + kPciBar2) & kBarAddressMask;
    adapter.card.attribute_length = ATTRIBUTE_MEMORY_BYTES;
    adapter.card.register_physical.QuadPart = LoadLe32(header + kPciBar3) & kBarAddressMask;
    adapter.card.register_length = REG_FILE_PORTS;
    adapter.card.interrupt_vector = adapter.card.interrupt_level = header[kPciInterruptLine];
    adapter.card.interrupt_mode = NdisInterruptLevelSensitive;
    return std::nullopt;
}

Outcome TakeRegistryResources(AdapterContext& adapter) {
    if (ReadParameterTable(adapter.adapter_handle, adapter.configuration_handle, adapter,
                           kResourceTable) != NDIS_STATUS_SUCCESS) {
        return NDIS_ERROR_CODE_UNSUPPORTED_CONFIGURATION;
    }
    adapter.card.interrupt_vector = adapter.card.interrupt_level = adapter.card.InterruptNumber;
    adapter.card.interrupt_mode = NdisInterruptLevelSensitive;
    adapter.card.register_physical.QuadPart = adapter.card.IoBaseAddress;
    adapter.card.register_length =
        adapter.card.BusType == kBusPci ? REG_FILE_WINDOW_BYTES : REG_FILE_PORTS;
    return std::nullopt;
}

Outcome FindResources(AdapterContext& adapter) {
    alignas(8) UCHAR list[kResourceListBytes] = {};
    UINT size = sizeof list;
    NDIS_STATUS status = NDIS_STATUS_FAILURE;
    NdisMQueryAdapterResources(&status, adapter.configuration_handle,
                               reinterpret_cast<NDIS_RESOURCE_LIST*>(list), &size);
    if (status == NDIS_STATUS_SUCCESS) {
        return TakeResourceList(adapter, list, size);
    }
    if (adapter.card.BusType != kBusIsa && adapter.card.BusType != kBusPci &&
        adapter.card.BusType != kBusPcmcia) {
        LogError(adapter.adapter_handle, NDIS_ERROR_CODE_UNSUPPORTED_CONFIGURATION,
                 kInitializeModule, kLocationUnknownBus);
        return NDIS_ERROR_CODE_UNSUPPORTED_CONFIGURATION;
    }
    return adapter.card.access_mode == kAccessBridge ? TakePciHeader(adapter)
                                                     : TakeRegistryResources(adapter);
}

bool AllocateZeroed(void** memory, UINT length, ULONG tag, NDIS_STATUS* status) {
    *status = NdisAllocateMemoryWithTag(memory, length, tag);
    if (*status != NDIS_STATUS_SUCCESS) {
        return false;
    }
    NdisZeroMemory(*memory, length);
    return true;
}

}  // namespace

NDIS_STATUS MiniportInitialize(PNDIS_STATUS, PUINT selected_medium_index, PNDIS_MEDIUM medium_array,
                               UINT medium_array_size, NDIS_HANDLE adapter_handle,
                               NDIS_HANDLE configuration_handle) {
    UINT medium = 0;
    while (medium < medium_array_size && medium_array[medium] != NdisMedium802_3) {
        ++medium;
    }
    if (medium == medium_array_size) {
        return NDIS_STATUS_UNSUPPORTED_MEDIA;
    }
    *selected_medium_index = medium;

    void* memory = nullptr;
    NDIS_STATUS status = NDIS_STATUS_FAILURE;
    if (!AllocateZeroed(&memory, sizeof(AdapterContext), kAdapterTag, &status)) {
        LogError(adapter_handle, NDIS_ERROR_CODE_OUT_OF_RESOURCES, kInitializeModule,
                 kLocationNoMemory);
        return status;
    }
    AdapterContext& adapter = *new (memory) AdapterContext{};
    adapter.adapter_handle = adapter_handle;
    adapter.configuration_handle = configuration_handle;

    void* key_cache = nullptr;
    if (!AllocateZeroed(&key_cache, kKeyCacheBytes, kKeyCacheTag, &status)) {
        LogError(adapter_handle, NDIS_ERROR_CODE_OUT_OF_RESOURCES, kInitializeModule,
                 kLocationNoMemory);
        MiniportHalt(&adapter);
        return status;
    }
    adapter.keys.key_cache = new (key_cache) WepKeyCache;

    ReadParameterTable(adapter_handle, configuration_handle, adapter, kBusTable);
    ChooseAccessMode(adapter);
    if (const Outcome failed = FindResources(adapter)) {
        MiniportHalt(&adapter);
        return *failed;
    }
    status = ReadStationParameters(adapter);
    if (status != NDIS_STATUS_SUCCESS) {
        MiniportHalt(&adapter);
        return status;
    }
    adapter.receive.current_lookahead = kDefaultLookahead;
    if (RegisterHardware(adapter, configuration_handle) != NDIS_STATUS_SUCCESS) {
        MiniportHalt(&adapter);
        return NDIS_STATUS_FAILURE;
    }
    return NDIS_STATUS_SUCCESS;
}

}  // namespace hvxwnds
