#include "hvxwnds/restart.h"

#include "hvxwnds/commands.h"
#include "hvxwnds/error_log.h"
#include "hvxwnds/miniport.h"
#include "hvxwnds/records.h"
#include "hvxwnds/registers.h"
#include "hvxwnds/station_config.h"
#include "little_endian.h"
#include "mac_commands.h"
#include "mac_registers.h"
#include "record_ids.h"
#include "rid_record.h"

namespace hvxwnds {
namespace {

constexpr UCHAR kInterruptMask = EV_RX | EV_ALLOC | EV_INFO;
constexpr UINT kTimerPeriodMs = 1000;
constexpr ULONG kFinalBusyPolls = 100000;
constexpr ULONG kPollMicroseconds = 10;
constexpr USHORT kLowestLevelWithFirmwareIbss = 5;
constexpr UINT kRangeTopWord = 4;

// Configuration failure bits of the download (word B).
constexpr ULONG kFailPermanentAddress = 0x40;
constexpr ULONG kFailOverrideAddress = 0x80;
// Word A.
constexpr ULONG kFailStationLevel = 0x4;

constexpr ULONG kConfigureModule = 9;
constexpr ULONG kConfigureLocation = 1;

// Data word `word` of a record read into `record`.
USHORT DataWord(const UCHAR* record, UINT word) {
    return LoadLe16(record + RID_RECORD_DATA_OFFSET + 2 * word);
}

bool ReadRangeTop(AdapterContext& adapter, USHORT rid, USHORT* top) {
    UCHAR record[kRecordBufferBytes];
    USHORT length = 0;
    if (!ReadRecord(adapter, rid, record, sizeof record, &length) ||
        LoadLe16(record) <= kRangeTopWord + 1) {
        return false;
    }
    *top = DataWord(record, kRangeTopWord);
    return true;
}

void StopTimer(AdapterContext& adapter) {
    if (adapter.timer_running) {
        adapter.timer_running = 0;
        BOOLEAN cancelled = FALSE;
        NdisMCancelTimer(&adapter.periodic_timer, &cancelled);
    }
}

}  // namespace

BOOLEAN DisableMac(AdapterContext& adapter) {
    USHORT status = 0;
    WriteRegister(adapter, REG_INT_EN, 0);
    const BOOLEAN disabled = IssueCommand(adapter, CMD_DISABLE, kTimeoutPort, &status);
    WriteRegister(adapter, REG_EV_ACK, EV_ALL);
    return disabled;
}

BOOLEAN InitializeCard(AdapterContext& adapter) {
    adapter.path_busy = 0;
    adapter.halting = 0;
    adapter.card_gone = 0;
    adapter.media_state =
        adapter.EnableRadio == 0 || adapter.NetworkType == 1 ? kMediaDisconnected : kMediaConnected;
    adapter.reset_countdown = -1;
    adapter.LinkState = LINK_STATE_NONE;
    adapter.interrupt_watchdog = 1;
    adapter.interrupt_mask = kInterruptMask;
    if (adapter.access_mode == kAccessMemoryMapped) {
        WriteRegister(adapter, REG_26, 0x80);
        WriteRegister(adapter, REG_2E, 0x11);
        WriteRegister(adapter, REG_26, 0);
    }
    USHORT status = 0;
    if (!IssueCommand(adapter, CMD_INITIALIZE, kTimeoutInitialize, &status)) {
        return FALSE;
    }
    WriteRegister(adapter, REG_EV_ACK, EV_ALL);
    return TRUE;
}

// The firmware facts and the station addresses; the rest of the station configuration is
// downloaded here in the same manner. Failures are collected and logged once.
BOOLEAN ConfigureFirmware(AdapterContext& adapter) {
    ULONG failures_a = 0;
    ULONG failures_b = 0;

    ReadRangeTop(adapter, RID_PRIMARY_SUPPLIER_RANGE, &adapter.primary_firmware_level);
    if (!ReadRangeTop(adapter, RID_STATION_SUPPLIER_RANGE, &adapter.station_firmware_level)) {
        failures_a |= kFailStationLevel;
    } else if (adapter.station_firmware_level < kLowestLevelWithFirmwareIbss) {
        adapter.IBSSInDriver = 1;
        if (adapter.port_type == 0) {
            adapter.port_type = 4;
        }
    }

    if (!ReadOwnMacAddress(adapter, adapter.permanent_mac_address)) {
        failures_b |= kFailPermanentAddress;
    }
    if (HasOverrideAddress(adapter)) {
        NdisMoveMemory(adapter.current_mac_address, adapter.override_mac_address, kMacAddressBytes);
        if (!NdisEqualMemory(adapter.override_mac_address, adapter.permanent_mac_address,
                             kMacAddressBytes)) {
            USHORT words[kMacAddressBytes / 2];
            for (UINT i = 0; i < kMacAddressBytes / 2; ++i) {
                words[i] = LoadLe16(adapter.override_mac_address + 2 * i);
            }
            if (!WriteWordsRecord(adapter, RID_OWN_MAC_ADDRESS, words, kMacAddressBytes / 2)) {
                failures_b |= kFailOverrideAddress;
            }
        }
    } else {
        NdisMoveMemory(adapter.current_mac_address, adapter.permanent_mac_address,
                       kMacAddressBytes);
    }

    NdisZeroMemory(adapter.current_bssid, kMacAddressBytes);

    if (failures_a != 0 || failures_b != 0) {
        LogError(adapter.adapter_handle, NDIS_ERROR_CODE_HARDWARE_FAILURE, failures_a, failures_b,
                 kConfigureModule, kConfigureLocation);
    }
    return TRUE;
}

namespace {

// One link of a port start chain: a record write or the enable command.
struct StartStep {
    USHORT rid;  // 0: CMD_ENABLE
    USHORT value;
    ULONG progress;  // reported when a later link fails
};

BOOLEAN RunStartChain(AdapterContext& adapter, const StartStep* steps, UINT count, ULONG progress) {
    for (UINT i = 0; i < count; ++i) {
        USHORT status = 0;
        const BOOLEAN done = steps[i].rid == 0
                                 ? IssueCommand(adapter, CMD_ENABLE, kTimeoutPort, &status)
                                 : WriteWordRecord(adapter, steps[i].rid, steps[i].value);
        if (!done) {
            adapter.LinkState = LINK_STATE_NONE;
            LogError(adapter.adapter_handle, NDIS_ERROR_CODE_HARDWARE_FAILURE, adapter.port_type, 1,
                     progress);
            return FALSE;
        }
        progress = steps[i].progress;
    }
    return TRUE;
}

}  // namespace

BOOLEAN StartPort(AdapterContext& adapter) {
    const auto channel = static_cast<USHORT>(adapter.DSChannel);
    switch (adapter.port_type) {
        case 3: {
            const ULONG progress = WriteWordRecord(adapter, RID_OWN_CHANNEL, channel) ? 1 : 0;
            const StartStep steps[] = {{RID_PORT_TYPE, 3, 2}, {0, 0, 3}};
            if (!RunStartChain(adapter, steps, 2, progress)) {
                return FALSE;
            }
            UCHAR record[kRecordBufferBytes];
            USHORT length = 0;
            if (ReadRecord(adapter, RID_CURRENT_BSSID, record, sizeof record, &length) &&
                LoadLe16(record) == RID_MAC_ADDRESS_LENGTH) {
                NdisMoveMemory(adapter.current_bssid, record + RID_RECORD_DATA_OFFSET,
                               kMacAddressBytes);
            }
            adapter.LinkState = LINK_STATE_NOT_CONNECTED;
            return TRUE;
        }
        case 4: {
            const StartStep steps[] = {{RID_ROAMING_MODE, 3, 5}, {RID_PORT_TYPE, 1, 6}, {0, 0, 7}};
            if (!RunStartChain(adapter, steps, 3, 0)) {
                return FALSE;
            }
            const USHORT scan[] = {0xFFFF, 2};
            if (!WriteWordsRecord(adapter, RID_HOST_SCAN_REQUEST, scan, 2)) {
                adapter.LinkState = LINK_STATE_NONE;
                LogError(adapter.adapter_handle, NDIS_ERROR_CODE_HARDWARE_FAILURE,
                         adapter.port_type, 1, 7);
                return FALSE;
            }
            break;
        }
        case 0: {
            const StartStep steps[] = {{RID_BEACON_PERIOD, adapter.BeaconPeriod, 10},
                                       {RID_OWN_CHANNEL, channel, 11},
                                       {RID_PORT_TYPE, 0, 12},
                                       {0, 0, 12}};
            if (!RunStartChain(adapter, steps, 4, 0)) {
                return FALSE;
            }
            break;
        }
        default: {
            const StartStep steps[] = {{RID_PORT_TYPE, static_cast<USHORT>(adapter.port_type), 14},
                                       {0, 0, 14}};
            if (!RunStartChain(adapter, steps, 2, 0)) {
                return FALSE;
            }
            break;
        }
    }
    adapter.LinkState = LINK_STATE_SEARCHING;
    return TRUE;
}

BOOLEAN RestartMac(AdapterContext& adapter) {
    if (adapter.card_gone) {
        return FALSE;
    }
    WriteRegister(adapter, REG_INT_EN, 0);
    WriteRegister(adapter, REG_EV_ACK, EV_ALL);
    StopTimer(adapter);
    InitializeCard(adapter);
    ConfigureFirmware(adapter);
    if (adapter.EnableRadio == 0) {
        DisableMac(adapter);
        return FALSE;
    }
    if (!StartPort(adapter)) {
        return FALSE;
    }
    for (ULONG polls = 0; polls < kFinalBusyPolls; ++polls) {
        if ((ReadRegister(adapter, REG_COMMAND) & COMMAND_BUSY) == 0) {
            break;
        }
        KeStallExecutionProcessor(kPollMicroseconds);
    }
    EnableInterrupt(&adapter);
    adapter.timer_running = 1;
    NdisMSetPeriodicTimer(&adapter.periodic_timer, kTimerPeriodMs);
    return TRUE;
}

}  // namespace hvxwnds
