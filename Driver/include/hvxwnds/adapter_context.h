#pragma once

// The driver's state: one DriverRecord per loaded driver, one AdapterContext per adapter.

#include "hvxwnds/wep_key_cache.h"
#include "ndis/ndis.h"

namespace hvxwnds {

// Register access mode of an adapter.
inline constexpr ULONG kAccessIoPorts = 0;       // registers in I/O space
inline constexpr ULONG kAccessBridge = 1;        // I/O registers, attribute memory in PCI memory
inline constexpr ULONG kAccessMemoryMapped = 2;  // registers in PCI memory

inline constexpr ULONG kMediaConnected = 0;
inline constexpr ULONG kMediaDisconnected = 1;

inline constexpr USHORT LINK_STATE_NONE = 0;
inline constexpr USHORT LINK_STATE_CONNECTED = 1;
inline constexpr USHORT LINK_STATE_SEARCHING = 4;
inline constexpr USHORT LINK_STATE_NOT_CONNECTED = 5;
inline constexpr USHORT LINK_STATE_NO_INTERRUPTS = 6;

inline constexpr ULONG kKeyCacheBytes = kWepKeyCacheSize;
inline constexpr ULONG kKeyTextWorkAreaBytes = 348;
inline constexpr UINT kMacAddressBytes = 6;
inline constexpr UINT kSerialNumberBytes = 12;
inline constexpr UINT kFirmwareIdTextBytes = 34;  // at most 33 characters and a NUL
inline constexpr UINT kTallyCount = 44;
inline constexpr UINT kMulticastCapacity = 32;
inline constexpr UINT kKeySlotCount = 4;
inline constexpr UINT kKeySlotBytes = 15;
inline constexpr UINT kTxBufferCount = 3;

// One controller transmit buffer on the free or the used list.
struct TxBuffer {
    TxBuffer* next;
    TxBuffer* previous;
    USHORT fid;
};

struct TxBufferList {
    TxBuffer* head;
    TxBuffer* tail;
};

// A default WEP key; present once a key record was written for the slot.
struct KeySlot {
    UCHAR key[kKeySlotBytes];
    UCHAR present;
};

// A text the parameter reader allocated: length in characters (8-bit texts) or bytes (UTF-16
// texts), capacity in bytes.
struct CountedText {
    USHORT length;
    USHORT capacity;
    UCHAR* text;
};

struct AdapterContext;

struct DriverRecord {
    NDIS_HANDLE wrapper_handle;
    AdapterContext* adapter_list;  // newest first
    ULONG adapter_count;
    USHORT ndis_major_version;
    USHORT ndis_minor_version;  // 1, or 0 after the fall-back to NDIS 5.0
};

// The loaded driver's record.
DriverRecord& Driver();

// Zero-initialised and wiped before it is freed; every field starts as 0.
struct AdapterContext {
    AdapterContext* next_adapter;
    NDIS_HANDLE adapter_handle;
    NDIS_HANDLE configuration_handle;  // WrapperConfigurationContext
    UCHAR RunningWin9X;
    ULONG vxd_registration;
    UCHAR BusType;
    ULONG access_mode;
    ULONG pci_identity;
    ULONG port_type;

    // Registry parameters.
    ULONG SlotNumber;
    ULONG InterruptNumber;
    ULONG IoBaseAddress;
    USHORT APDensity;
    ULONG DSChannel;
    UCHAR NetworkType;
    ULONG RTSThresh;
    ULONG FragThresh;
    CountedText desired_ssid;
    CountedText station_name;
    ULONG TxRate;
    CountedText VendorDesc;
    USHORT PSMode;
    UCHAR Encapsulation;
    UCHAR WepReq;
    UCHAR DefaultKeyId;
    CountedText DefaultKeys;
    CountedText ProfileID;
    CountedText EsarHpsSap;
    USHORT ATIMWindow;
    USHORT ListenInterval;
    USHORT AuthentAlg;
    UCHAR DecryptInDriver;
    UCHAR EncryptInDriver;
    USHORT WEPFactor;
    USHORT PreambleMode;
    UCHAR UseAuxPortPatch;
    ULONG EnableRadio;
    UCHAR IBSSInDriver;
    USHORT BeaconPeriod;
    USHORT BasicRates;
    USHORT SupportedRates;

    // Derived from the parameters.
    UCHAR exclude_unencrypted;
    UCHAR wep_flags;
    ULONG iv_change_limit;
    ULONG key_length;
    UCHAR ibss_fixed_rate;
    UCHAR ibss_default_rate;
    UCHAR default_key_index;
    UCHAR key_text_work_area[kKeyTextWorkAreaBytes];

    UCHAR permanent_mac_address[kMacAddressBytes];
    UCHAR current_mac_address[kMacAddressBytes];
    UCHAR override_mac_address[kMacAddressBytes];  // all zero: none
    UCHAR current_bssid[kMacAddressBytes];

    USHORT LinkState;
    ULONG media_state;
    ULONG current_lookahead;

    // Firmware facts, refreshed at every configuration.
    USHORT download_buffer_page;
    USHORT download_buffer_offset;
    USHORT download_buffer_length;
    USHORT primary_firmware_level;
    USHORT station_firmware_level;
    ULONG FirmwareVersionCode;  // build << 24, major << 16, minor << 8, variant
    UCHAR firmware_id_text[kFirmwareIdTextBytes];
    UCHAR NicSerialNumber[kSerialNumberBytes];
    UCHAR wep_capable;
    UCHAR regulatory_domain;
    USHORT channel_mask;
    UCHAR phy_type;

    // WEP keys.
    KeySlot key_slots[kKeySlotCount];
    UCHAR keys_built;
    UCHAR encryption_seen;
    WepKeyCache codec_cache;  // the key text codec's own block

    // Station state the request handlers change.
    ULONG packet_filter;
    UCHAR promiscuous_written;  // the last RID_PROMISCUOUS value sent
    ULONG multicast_count;
    UCHAR multicast_list[kMulticastCapacity][kMacAddressBytes];

    // Transmit buffers and queue.
    TxBuffer tx_buffers[kTxBufferCount];
    TxBufferList tx_free;
    TxBufferList tx_used;
    USHORT tx_free_count;
    ULONG tx_queue_count;
    USHORT tx_write_counter;
    USHORT tx_marker_words[3];

    ULONG tally_sums[kTallyCount];
    LONG disconnect_countdown;  // -1 idle
    LONG connect_countdown;     // -1 idle
    ULONG ibss_beacon_count;
    ULONG ibss_tick_counter;

    // Transmit IV seed.
    UCHAR tx_iv[3];
    UCHAR tx_key_id_byte;
    ULONG tx_iv_counter;
    USHORT tx_frame_count;

    NDIS_MINIPORT_TIMER periodic_timer;
    UCHAR timer_running;
    USHORT interrupt_watchdog;
    LONG reset_countdown;  // -1 idle

    WepKeyCache* key_cache;  // kKeyCacheBytes, tag "Z2WP"

    UCHAR halting;
    UCHAR request_guard;
    UCHAR card_gone;

    // Buffer access paths.
    UCHAR path_busy;  // bit 0: path 0 taken, bit 1: path 1 taken
    ULONG path_uses[2];
    ULONG record_write_mismatches;
    ULONG odd_offset_reads;
    ULONG odd_length_reads;
    ULONG odd_length_writes;

    UCHAR interrupt_mask;
    NDIS_MINIPORT_INTERRUPT interrupt;
    ULONG interrupt_vector;
    ULONG interrupt_level;
    ULONG interrupt_mode;

    // Controller registers: I/O ports or a memory window; the attribute memory of a bridge.
    NDIS_PHYSICAL_ADDRESS register_physical;
    ULONG register_length;
    ULONG register_base;  // the port or mapped address the HAL routines take
    NDIS_PHYSICAL_ADDRESS attribute_physical;
    ULONG attribute_length;
    ULONG attribute_base;

    // What RegisterHardware got from NDIS, so that halt gives back exactly that.
    UCHAR ports_registered;
    UCHAR registers_mapped;
    UCHAR attribute_mapped;
    UCHAR interrupt_registered;
    UCHAR shutdown_handler_registered;
    UCHAR timer_initialized;
    UCHAR in_adapter_list;
};

}  // namespace hvxwnds
