#include "busy_wait.h"
#include "hvxwnds/commands.h"
#include "hvxwnds/error_log.h"
#include "hvxwnds/parameters.h"
#include "hvxwnds/records.h"
#include "hvxwnds/registers.h"
#include "hvxwnds/restart.h"
#include "hvxwnds/ssid_records.h"
#include "hvxwnds/station_config.h"
#include "hvxwnds/tx_buffers.h"
#include "hvxwnds/wep_keys.h"
#include "little_endian.h"
#include "mac_commands.h"
#include "mac_registers.h"
#include "record_ids.h"
#include "rid_record.h"

namespace hvxwnds {
namespace {

// Failure bits of word A.
constexpr ULONG kFailDownloadBuffer = 0x1;
constexpr ULONG kFailStationLevel = 0x4;
constexpr ULONG kFailIdentityRead = 0x8;
constexpr ULONG kFailVersion = 0x10;
constexpr ULONG kFailFirmwareIdRead = 0x20;
constexpr ULONG kFailFirmwareId = 0x40;
constexpr ULONG kFailPrivacyRead = 0x80;
constexpr ULONG kFailPrivacy = 0x100;
constexpr ULONG kFailWepKeys = 0x2000;
constexpr ULONG kFailAuthentication = 0x8000;
constexpr ULONG kFailPreamble = 0x10000;
constexpr ULONG kFailDomainRead = 0x20000;
constexpr ULONG kFailDomain = 0x40000;
constexpr ULONG kFailChannelListRead = 0x80000;
constexpr ULONG kFailChannelList = 0x100000;
constexpr ULONG kFailPhyTypeRead = 0x200000;
constexpr ULONG kFailPhyType = 0x400000;
// Word B.
constexpr ULONG kFailStationName = 0x8;
constexpr ULONG kFailDesiredSsid = 0x10;
constexpr ULONG kFailTxBuffers = 0x20;
constexpr ULONG kFailPermanentAddress = 0x40;
constexpr ULONG kFailOverrideAddress = 0x80;

constexpr ULONG kConfigureModule = 9;
constexpr ULONG kConfigureLocation = 1;

constexpr USHORT kLowestLevelWithFirmwareIbss = 5;
constexpr USHORT kLowestLevelWithBothAuthentications = 6;
constexpr USHORT kMaxDataLength = 1516;
constexpr USHORT kTxBufferBytes = 1600;
constexpr ULONG kAllocationPolls = 10000;
constexpr UINT kRangeTopWord = 4;
constexpr UINT kFirmwareIdMaxCharacters = kFirmwareIdTextBytes - 1;

constexpr USHORT kAuthOpen = 1;
constexpr USHORT kAuthSharedKey = 2;
constexpr USHORT kAuthBoth = 3;
constexpr USHORT kAuthAutomatic = 0xFFFF;

constexpr UCHAR kDefaultRegulatoryDomain = 0x10;
constexpr USHORT kDefaultChannelMask = 0x7FF;
constexpr UCHAR kDefaultPhyType = 2;

struct Failures {
    ULONG a = 0;
    ULONG b = 0;
};

// A record as read: its length word L and its data words; `read` false when the read failed.
struct ReadResult {
    bool read = false;
    USHORT length = 0;
    UCHAR bytes[kRecordBufferBytes];

    USHORT Word(UINT word) const { return LoadLe16(bytes + RID_RECORD_DATA_OFFSET + 2 * word); }
    // Data words the record holds.
    UINT DataWords() const { return length == 0 ? 0 : length - 1U; }
};

void Read(AdapterContext& adapter, USHORT rid, ReadResult& result) {
    USHORT bytes = 0;
    result.read = ReadRecord(adapter, rid, result.bytes, sizeof result.bytes, &bytes) != FALSE;
    result.length = result.read ? LoadLe16(result.bytes + RID_RECORD_LENGTH_OFFSET) : 0;
}

void Write(AdapterContext& adapter, USHORT rid, ULONG value, ULONG& word, ULONG bit) {
    if (!WriteWordRecord(adapter, rid, static_cast<USHORT>(value))) {
        word |= bit;
    }
}

// The download buffer's place and the primary and station firmware levels; a field keeps its
// last value when the firmware does not answer. An old station firmware leaves IBSS to the
// driver.
void ReadLevels(AdapterContext& adapter, Failures& failures) {
    ReadResult record;
    Read(adapter, RID_DOWNLOAD_BUFFER, record);
    if (record.read && record.DataWords() >= 3) {
        adapter.card.download_buffer_page = record.Word(0);
        adapter.card.download_buffer_offset = record.Word(1);
        adapter.card.download_buffer_length = record.Word(2);
        adapter.card.download_buffer_known = 1;
    } else {
        failures.a |= kFailDownloadBuffer;
    }
    Read(adapter, RID_PRIMARY_SUPPLIER_RANGE, record);
    if (record.read && record.DataWords() > kRangeTopWord) {
        adapter.card.primary_firmware_level = record.Word(kRangeTopWord);
    }
    Read(adapter, RID_STATION_SUPPLIER_RANGE, record);
    if (!record.read || record.DataWords() <= kRangeTopWord) {
        failures.a |= kFailStationLevel;
        return;
    }
    adapter.card.station_firmware_level = record.Word(kRangeTopWord);
    if (adapter.card.station_firmware_level < kLowestLevelWithFirmwareIbss) {
        adapter.station.IBSSInDriver = 1;
        if (adapter.station.port_type == 0) {
            adapter.station.port_type = 4;
        }
    }
}

UCHAR LowByte(USHORT word) {
    return static_cast<UCHAR>(word & 0xFF);
}

// The station firmware's version code: major, minor and variant from its identity, the build
// from the build sequence.
void ReadVersion(AdapterContext& adapter, Failures& failures) {
    ReadResult record;
    Read(adapter, RID_STATION_IDENTITY, record);
    if (!record.read) {
        failures.a |= kFailIdentityRead | kFailVersion;
    } else if (record.length != RID_IDENTITY_LENGTH) {
        failures.a |= kFailVersion;
    } else {
        adapter.card.FirmwareVersionCode = ULONG{LowByte(record.Word(2))} << 16 |
                                           ULONG{LowByte(record.Word(3))} << 8 |
                                           LowByte(record.Word(1));
    }
    Read(adapter, RID_BUILD_SEQUENCE, record);
    if (record.read && record.length == RID_BUILD_SEQUENCE_LENGTH) {
        adapter.card.FirmwareVersionCode |= ULONG{record.Word(1)} << 24;
    } else {
        failures.a |= kFailVersion;
    }
}

// The identity text stands after the first zero data word; it ends at a NUL, a '.', its
// 33rd character or the record's end, whichever comes first.
void CopyFirmwareIdText(AdapterContext& adapter, const ReadResult& record) {
    const UINT words = record.DataWords();
    UINT zero = 0;
    while (zero < words && record.Word(zero) != 0) {
        ++zero;
    }
    if (zero == words) {
        return;
    }
    const UCHAR* text = record.bytes + RID_RECORD_DATA_OFFSET + 2 * (zero + 1);
    const UINT available = 2 * (words - zero - 1);
    for (UINT i = 0; i < available && i < kFirmwareIdMaxCharacters; ++i) {
        if (text[i] == 0 || text[i] == '.') {
            return;
        }
        adapter.card.firmware_id_text[i] = text[i];
    }
}

// Serial number, firmware identity text and WEP capability, each cleared before it is read.
void ReadIdentity(AdapterContext& adapter, Failures& failures) {
    ReadResult record;
    NdisZeroMemory(adapter.card.NicSerialNumber, NIC_SERIAL_NUMBER_BYTES);
    Read(adapter, RID_SERIAL_NUMBER, record);
    if (record.read && record.length == RID_SERIAL_NUMBER_LENGTH) {
        NdisMoveMemory(adapter.card.NicSerialNumber, record.bytes + RID_RECORD_DATA_OFFSET,
                       NIC_SERIAL_NUMBER_BYTES);
    }

    NdisZeroMemory(adapter.card.firmware_id_text, kFirmwareIdTextBytes);
    Read(adapter, RID_FIRMWARE_ID, record);
    if (!record.read) {
        failures.a |= kFailFirmwareIdRead | kFailFirmwareId;
    } else if (record.length < RID_MIN_LIST_LENGTH) {
        failures.a |= kFailFirmwareId;
    } else {
        CopyFirmwareIdText(adapter, record);
    }

    adapter.card.wep_capable = 0;
    Read(adapter, RID_PRIVACY_IMPLEMENTED, record);
    if (!record.read) {
        failures.a |= kFailPrivacyRead | kFailPrivacy;
    } else if (record.length != RID_WORD_LENGTH) {
        failures.a |= kFailPrivacy;
    } else {
        adapter.card.wep_capable = LowByte(record.Word(0));
    }
}

USHORT AuthenticationOf(const AdapterContext& adapter) {
    if (adapter.station.WepReq == 0) {
        return kAuthOpen;
    }
    if (adapter.station.AuthentAlg != kAuthAutomatic) {
        return adapter.station.AuthentAlg;
    }
    return adapter.card.station_firmware_level >= kLowestLevelWithBothAuthentications
               ? kAuthBoth
               : kAuthSharedKey;
}

// Regulatory domain, allowed channels and PHY type, with a default for each the firmware does
// not give. The domain is data word 1, so a record without it counts as unusable.
void ReadRadioFacts(AdapterContext& adapter, Failures& failures) {
    ReadResult record;
    adapter.card.regulatory_domain = kDefaultRegulatoryDomain;
    Read(adapter, RID_REGULATORY_DOMAIN, record);
    if (record.read && record.DataWords() >= 2 && record.Word(0) >= 1) {
        adapter.card.regulatory_domain = LowByte(record.Word(1));
    } else {
        failures.a |= record.read ? kFailDomain : kFailDomainRead | kFailDomain;
    }

    adapter.card.channel_mask = kDefaultChannelMask;
    Read(adapter, RID_CHANNEL_LIST, record);
    if (record.read && record.DataWords() >= 1 && record.Word(0) >= 1) {
        adapter.card.channel_mask = record.Word(0);
    } else {
        failures.a |= record.read ? kFailChannelList : kFailChannelListRead | kFailChannelList;
    }

    adapter.card.phy_type = kDefaultPhyType;
    Read(adapter, RID_PHY_TYPE, record);
    if (record.read && record.length == RID_WORD_LENGTH) {
        adapter.card.phy_type = LowByte(record.Word(0));
    } else {
        failures.a |= record.read ? kFailPhyType : kFailPhyTypeRead | kFailPhyType;
    }
}

// The one-word records: the station's values from the parameters and the longest frame, then
// promiscuous reception and host scans off.
void WriteStationValues(AdapterContext& adapter, Failures& failures) {
    const USHORT power_save = adapter.station.PSMode == 2 ? 1 : 0;
    struct WordStep {
        USHORT rid;
        ULONG value;
        ULONG* word;
        ULONG bit;
    };
    const WordStep steps[] = {
        {RID_SYSTEM_SCALE, adapter.station.APDensity, &failures.a, 0x800000},
        {RID_MAX_DATA_LENGTH, kMaxDataLength, &failures.a, 0x1000000},
        {RID_POWER_SAVE, power_save, &failures.a, 0x2000000},
        {RID_POWER_SAVE_ALT, power_save, &failures.a, 0x4000000},
        {RID_ATIM_WINDOW, adapter.station.ATIMWindow, &failures.a, 0x8000000},
        {RID_RTS_THRESHOLD, adapter.station.RTSThresh, &failures.a, 0x10000000},
        {RID_FRAG_THRESHOLD, adapter.station.FragThresh, &failures.a, 0x20000000},
        {RID_TX_RATE_CONTROL, adapter.station.TxRate, &failures.a, 0x40000000},
        {RID_SUPPORTED_RATES, adapter.station.SupportedRates, &failures.a, 0x80000000},
        {RID_BASIC_RATES, adapter.station.BasicRates, &failures.b, 0x1},
        {RID_PROMISCUOUS, 0, &failures.b, 0x2},
        {RID_HOST_SCAN_OFF, 0, &failures.b, 0x4},
    };
    for (const WordStep& step : steps) {
        Write(adapter, step.rid, step.value, *step.word, step.bit);
    }
    // The card is no longer promiscuous, whatever an earlier filter asked: the next filter that
    // asks for it must write it again.
    adapter.receive.promiscuous_written = 0;
}

// Station name, and the desired SSID, which also names an IBSS the station starts.
void WriteNames(AdapterContext& adapter, Failures& failures) {
    if (!WriteTextRecord(adapter, RID_STATION_NAME, adapter.station.station_name.text,
                         NarrowTextLength(adapter.station.station_name))) {
        failures.b |= kFailStationName;
    }
    if (!WriteDesiredSsid(adapter, RID_DESIRED_SSID)) {
        failures.b |= kFailDesiredSsid;
    }
    WriteDesiredSsid(adapter, RID_OWN_SSID);
}

bool AwaitAllocation(AdapterContext& adapter) {
    return PollUntil(kAllocationPolls,
                     [&] { return (ReadRegister(adapter, REG_EV_STAT) & EV_ALLOC) != 0; });
}

// The card forgot its transmit buffers: three are allocated again and join the free list.
void AllocateTxBuffers(AdapterContext& adapter, Failures& failures) {
    for (UINT i = 0; i < kTxBufferCount; ++i) {
        USHORT status = 0;
        IssueCommand1(adapter, CMD_ALLOCATE, kTxBufferBytes, kTimeoutBuffer, &status);
        if (!AwaitAllocation(adapter)) {
            failures.b |= kFailTxBuffers;
            continue;
        }
        const USHORT fid = ReadRegister(adapter, REG_ALLOC_FID);
        WriteRegister(adapter, REG_EV_ACK, EV_ALLOC);
        AppendFreeTxBuffer(adapter, i, fid);
    }
}

// The card's own address, and the address in use: the override when one is set, written to the
// card unless the card already has it.
void ConfigureAddresses(AdapterContext& adapter, Failures& failures) {
    if (!ReadOwnMacAddress(adapter, adapter.card.permanent_mac_address)) {
        failures.b |= kFailPermanentAddress;
    }
    if (!HasOverrideAddress(adapter)) {
        NdisMoveMemory(adapter.station.current_mac_address, adapter.card.permanent_mac_address,
                       kMacAddressBytes);
        return;
    }
    NdisMoveMemory(adapter.station.current_mac_address, adapter.station.override_mac_address,
                   kMacAddressBytes);
    if (NdisEqualMemory(adapter.station.override_mac_address, adapter.card.permanent_mac_address,
                        kMacAddressBytes)) {
        return;
    }
    USHORT words[kMacAddressBytes / 2];
    for (UINT i = 0; i < kMacAddressBytes / 2; ++i) {
        words[i] = LoadLe16(adapter.station.override_mac_address + 2 * i);
    }
    if (!WriteWordsRecord(adapter, RID_OWN_MAC_ADDRESS, words, kMacAddressBytes / 2)) {
        failures.b |= kFailOverrideAddress;
    }
}

}  // namespace

// Every step runs whatever the earlier ones did; what failed is logged once at the end.
BOOLEAN ConfigureFirmware(AdapterContext& adapter) {
    Failures failures;
    ReadLevels(adapter, failures);
    ReadVersion(adapter, failures);
    ReadIdentity(adapter, failures);
    Write(adapter, RID_AUTHENTICATION, AuthenticationOf(adapter), failures.a, kFailAuthentication);
    if (adapter.station.PreambleMode != 0) {
        Write(adapter, RID_PREAMBLE_MODE, adapter.station.PreambleMode, failures.a, kFailPreamble);
    }
    ReadRadioFacts(adapter, failures);
    WriteStationValues(adapter, failures);
    WriteNames(adapter, failures);
    AllocateTxBuffers(adapter, failures);
    ConfigureAddresses(adapter, failures);
    if (BuildWepKeys(adapter) != NDIS_STATUS_SUCCESS) {
        failures.a |= kFailWepKeys;
    }
    NdisZeroMemory(adapter.link.current_bssid, kMacAddressBytes);

    if (failures.a != 0 || failures.b != 0) {
        LogError(adapter.adapter_handle, NDIS_ERROR_CODE_HARDWARE_FAILURE, failures.a, failures.b,
                 kConfigureModule, kConfigureLocation);
    }
    return TRUE;
}

}  // namespace hvxwnds
