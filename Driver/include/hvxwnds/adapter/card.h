#pragma once

// The adapter record's facts about the card: how it sits on the bus and how its registers are
// reached, the resources it was given, and what its firmware told the last configuration.

#include "hvxwnds/adapter/mac_address.h"
#include "ndis/ndis.h"
#include "request_records.h"

namespace hvxwnds {

// Register access mode of an adapter.
inline constexpr ULONG kAccessIoPorts = 0;       // registers in I/O space
inline constexpr ULONG kAccessBridge = 1;        // I/O registers, attribute memory in PCI memory
inline constexpr ULONG kAccessMemoryMapped = 2;  // registers in PCI memory

inline constexpr UINT kFirmwareIdTextBytes = 34;  // at most 33 characters and a NUL

struct CardFacts {
    // The bus table's values, and the access mode they lead to.
    UCHAR BusType;
    ULONG SlotNumber;
    ULONG access_mode;
    ULONG pci_identity;

    // Resources: from NDIS, the bridge's PCI header, or the resource table's values.
    ULONG InterruptNumber;
    ULONG IoBaseAddress;
    // Controller registers: I/O ports or a memory window; the attribute memory of a bridge.
    NDIS_PHYSICAL_ADDRESS register_physical;
    ULONG register_length;
    ULONG register_base;  // the port or mapped address the HAL routines take
    NDIS_PHYSICAL_ADDRESS attribute_physical;
    ULONG attribute_length;
    ULONG attribute_base;
    ULONG interrupt_vector;
    ULONG interrupt_level;
    ULONG interrupt_mode;

    // Firmware facts, refreshed at every configuration.
    USHORT download_buffer_page;
    USHORT download_buffer_offset;
    USHORT download_buffer_length;
    UCHAR download_buffer_known;  // RID_DOWNLOAD_BUFFER was read once: the three above hold
    USHORT primary_firmware_level;
    USHORT station_firmware_level;
    ULONG FirmwareVersionCode;  // build << 24, major << 16, minor << 8, variant
    UCHAR firmware_id_text[kFirmwareIdTextBytes];
    UCHAR wep_capable;
    UCHAR regulatory_domain;
    USHORT channel_mask;
    UCHAR phy_type;

    // The card's identity, which stored key texts are bound to.
    UCHAR permanent_mac_address[kMacAddressBytes];
    UCHAR NicSerialNumber[NIC_SERIAL_NUMBER_BYTES];
};

}  // namespace hvxwnds
