#pragma once

// The driver's state: one DriverRecord per loaded driver, one AdapterContext per adapter. The
// adapter record holds one sub-record per concern; each large one has its header in adapter/.

#include "hvxwnds/adapter/card.h"
#include "hvxwnds/adapter/ibss.h"
#include "hvxwnds/adapter/keys.h"
#include "hvxwnds/adapter/link.h"
#include "hvxwnds/adapter/receive.h"
#include "hvxwnds/adapter/station.h"
#include "hvxwnds/adapter/transmit.h"
#include "ndis/ndis.h"

namespace hvxwnds {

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

// The driver's side of the controller's register protocol and buffer access paths.
struct ControllerAccess {
    UCHAR interrupt_mask;  // the events EnableInterrupt enables
    UCHAR path_busy;       // bit 0: path 0 taken, bit 1: path 1 taken
    ULONG path_uses[2];
    ULONG record_write_mismatches;
    ULONG odd_offset_reads;
    ULONG odd_length_reads;
    ULONG odd_length_writes;
};

// What RegisterHardware got from NDIS and the Windows 9x service, so that halt gives back
// exactly that.
struct Registrations {
    NDIS_MINIPORT_INTERRUPT interrupt;
    ULONG vxd_registration;  // 0: not registered
    UCHAR ports_registered;
    UCHAR registers_mapped;
    UCHAR attribute_mapped;
    UCHAR interrupt_registered;
    UCHAR shutdown_handler_registered;
    UCHAR timer_initialized;
    UCHAR in_adapter_list;
};

// The request handlers' own state.
struct RequestState {
    UCHAR request_guard;  // requests in progress
    LONG last_rssi;       // the last OID_802_11_RSSI answer
    UCHAR mib_key_slot;   // the slot the next MIB default key value fills
};

// Zero-initialised and wiped before it is freed; every field starts as 0.
struct AdapterContext {
    AdapterContext* next_adapter;
    NDIS_HANDLE adapter_handle;
    NDIS_HANDLE configuration_handle;  // WrapperConfigurationContext
    UCHAR halting;    // halt, shutdown or a blocking request: events are only acknowledged
    UCHAR card_gone;  // no answer from the card, or shut down; cleared by a card initialise

    CardFacts card;
    StationParameters station;
    ControllerAccess controller;
    LinkAndScan link;
    IbssState ibss;
    KeyState keys;
    TransmitState transmit;
    ReceiveState receive;
    RequestState requests;
    Registrations registrations;
};

}  // namespace hvxwnds
