// Helpers several request families share: channel frequencies, the restart of
// OID_MAC_REINITIALIZE, replacing a stored text, and reading a record's data words.

#include "hvxwnds/commands.h"
#include "hvxwnds/miniport.h"
#include "hvxwnds/pool_tags.h"
#include "hvxwnds/records.h"
#include "hvxwnds/ssid_records.h"
#include "mac_commands.h"
#include "request_handlers.h"
#include "rid_record.h"

namespace hvxwnds {
namespace {

constexpr ULONG kChannelOneKhz = 2412000;
constexpr ULONG kChannelStepKhz = 5000;
constexpr ULONG kChannelFourteenKhz = 2484000;

}  // namespace

// Channels 1 to 13 are 5 MHz apart, so channel 6 gives 2412000 + 5000 * 5 = 2437000. Channel 14
// lies off that grid, where the step would give 2477000, and has its own constant. Numbers above
// 14 get that constant too.
ULONG ChannelFrequencyKhz(ULONG channel) {
    if (channel == 0) {
        return 0;
    }
    if (channel >= kLastChannel) {
        return kChannelFourteenKhz;
    }
    return kChannelOneKhz + kChannelStepKhz * (channel - 1);
}

// Only an exact match counts: 2437000 gives 6, while 2437001 gives 0.
ULONG ChannelOfFrequency(ULONG khz) {
    for (ULONG channel = 1; channel <= kLastChannel; ++channel) {
        if (ChannelFrequencyKhz(channel) == khz) {
            return channel;
        }
    }
    return 0;
}

bool ChannelAllowed(const AdapterContext& adapter, ULONG channel) {
    // Bit 0 of the mask stands for channel 1, so channel 11 tests 0x400. The range test comes
    // first and keeps the shift between 0 and 13.
    return channel >= 1 && channel <= kLastChannel &&
           (adapter.card.channel_mask & (1U << (channel - 1))) != 0;
}

NDIS_STATUS ReinitializeAdapter(AdapterContext& adapter, bool indicate_connect) {
    // Without an addressing_reset pointer MiniportReset never returns NDIS_STATUS_PENDING, so the
    // status here is final.
    const NDIS_STATUS status = MiniportReset(nullptr, &adapter);
    // A reset with the radio off also reports success, hence the separate radio test.
    if (status == NDIS_STATUS_SUCCESS && indicate_connect && adapter.station.EnableRadio != 0 &&
        adapter.station.NetworkType != 1 && adapter.link.media_state == kMediaConnected) {
        NdisMIndicateStatus(adapter.adapter_handle, NDIS_STATUS_MEDIA_CONNECT, nullptr, 0);
        NdisMIndicateStatusComplete(adapter.adapter_handle);
    }
    return status;
}

NDIS_STATUS ReplaceText(CountedText& text, const UCHAR* bytes, USHORT length) {
    const ULONG needed = static_cast<ULONG>(length) + 1;
    if (!text.text || text.capacity < needed) {
        void* fresh = nullptr;
        if (NdisAllocateMemoryWithTag(&fresh, needed, kRequestTextTag) != NDIS_STATUS_SUCCESS) {
            return NDIS_STATUS_RESOURCES;
        }
        if (text.text) {
            NdisFreeMemory(text.text, text.capacity, 0);
        }
        text.text = static_cast<UCHAR*>(fresh);
        text.capacity = static_cast<USHORT>(needed);
    }
    // Clearing runs over the capacity, not the new length, so a shorter text in a reused block
    // leaves no tail of the old one.
    NdisZeroMemory(text.text, text.capacity);
    if (length != 0) {
        NdisMoveMemory(text.text, bytes, length);
    }
    text.length = length;
    return NDIS_STATUS_SUCCESS;
}

bool ReadRecordData(AdapterContext& adapter, USHORT rid, UCHAR* data, USHORT words, bool exact) {
    UCHAR record[kRecordBufferBytes];
    USHORT bytes = 0;
    if (!ReadRecord(adapter, rid, record, sizeof record, &bytes)) {
        return false;
    }
    const USHORT length = LoadLe16(record + RID_RECORD_LENGTH_OFFSET);
    // The length word counts the RID word along with the data, so 17 means 16 data words.
    // ReadRecord refuses a length of 0, which keeps the subtraction from wrapping.
    const USHORT data_words = static_cast<USHORT>(length - 1);
    if (exact ? data_words != words : data_words < words) {
        return false;
    }
    // When a longer record is accepted, only the first `words` words are copied and the rest is
    // dropped.
    NdisMoveMemory(data, record + RID_RECORD_DATA_OFFSET, 2U * words);
    return true;
}

bool WriteTextWithPortStopped(AdapterContext& adapter, std::initializer_list<USHORT> rids,
                              const UCHAR* text, USHORT length) {
    const bool radio_on = adapter.station.EnableRadio != 0;
    USHORT status = 0;
    if (radio_on) {
        IssueCommand(adapter, CMD_DISABLE, kTimeoutPort, &status);
    }
    bool written = true;
    for (const USHORT rid : rids) {
        // After the first failure the remaining records are not written.
        written = written && WriteTextRecord(adapter, rid, text, length);
    }
    // The port is enabled again even after a failed write, so a refused text doesn't leave the
    // radio stopped.
    if (radio_on) {
        IssueCommand(adapter, CMD_ENABLE, kTimeoutPort, &status);
    }
    return written;
}

}  // namespace hvxwnds
