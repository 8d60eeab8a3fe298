/*
 * Builds the frames the card hands to the host and announces them through the event registers.
 * Raise lays out an information frame, and the tally, scan and link reports all end in it;
 * RaiseReceive stores a received frame as given. Both take their buffer from the one rotation in
 * NextFid and drop the frame when too many are waiting. Each frame is stored before its number is
 * queued, so an announced number has its contents behind it.
 */
#include "info_frame_source.h"

#include <algorithm>

#include "card/controller_types.h"
#include "link_codes.h"
#include "little_endian.h"
#include "record_ids.h"

namespace hvw::card {
namespace {

// The entry must hold SCAN_ENTRY_BYTES and be zeroed by the caller, because a short SSID or rate
// list leaves the rest of its field untouched.
void StoreEntry(const ScanResult& result, std::uint8_t* entry) {
    StoreLe16(entry + SCAN_ENTRY_CHANNEL, result.channel);
    StoreLe16(entry + SCAN_ENTRY_NOISE, result.noise);
    StoreLe16(entry + SCAN_ENTRY_SIGNAL, result.signal);
    std::copy(result.bssid.begin(), result.bssid.end(), entry + SCAN_ENTRY_BSSID);
    StoreLe16(entry + SCAN_ENTRY_BEACON_INTERVAL, result.beacon_interval);
    StoreLe16(entry + SCAN_ENTRY_CAPABILITY, result.capability);
    // The length is clipped before it is stored, so the entry never claims more SSID bytes than
    // its field holds.
    const std::size_t ssid = std::min<std::size_t>(result.ssid.size(), SCAN_ENTRY_SSID_BYTES);
    StoreLe16(entry + SCAN_ENTRY_SSID_LENGTH, static_cast<std::uint16_t>(ssid));
    std::copy_n(result.ssid.begin(), ssid, entry + SCAN_ENTRY_SSID);
    const std::size_t rates = std::min<std::size_t>(result.rates.size(), SCAN_ENTRY_RATES_BYTES);
    std::copy_n(result.rates.begin(), rates, entry + SCAN_ENTRY_RATES);
    StoreLe16(entry + SCAN_ENTRY_RATE, result.rate);
}

// Pairs bytes low first, so 0x34 0x12 becomes 0x1234. An odd last byte is dropped: 5 bytes give 2
// words.
std::vector<std::uint16_t> Words(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint16_t> words(bytes.size() / 2);
    for (std::size_t i = 0; i < words.size(); ++i) {
        words[i] = LoadLe16(bytes.data() + 2 * i);
    }
    return words;
}

}  // namespace

// Frame buffers take turns through a range of their own; one still announced is not reused.
std::uint16_t InfoFrameSource::NextFid() {
    // Nothing here checks whether the slot is free. The callers do so first, by comparing
    // FramesWaiting with kFrameBuffers, and must keep doing so.
    const auto fid = static_cast<std::uint16_t>(kFirstFrameBuffer + kFrameBufferStep * next_slot_);
    next_slot_ = static_cast<std::uint16_t>((next_slot_ + 1) % kFrameBuffers);
    return fid;
}

void InfoFrameSource::Raise(std::uint16_t type, const std::vector<std::uint16_t>& data) {
    if (events_.FramesWaiting() >= kFrameBuffers) {
        return;  // the host fell this far behind: the frame is lost, as on the card
    }
    std::vector<std::uint8_t> frame(INFO_DATA_OFFSET + 2 * data.size());
    // The length counts words after itself, so the type word is included: 3 data words give a
    // length of 4.
    StoreLe16(frame.data() + INFO_LENGTH_OFFSET, static_cast<std::uint16_t>(data.size() + 1));
    StoreLe16(frame.data() + INFO_TYPE_OFFSET, type);
    for (std::size_t i = 0; i < data.size(); ++i) {
        StoreLe16(frame.data() + INFO_DATA_OFFSET + 2 * i, data[i]);
    }
    const std::uint16_t fid = NextFid();
    buffers_.StoreFrame(fid, std::move(frame));
    events_.QueueInfo(fid);
}

void InfoFrameSource::RaiseTallies() {
    Raise(INFO_TALLIES, std::vector<std::uint16_t>(tallies_.begin(), tallies_.end()));
    // Raise reports no outcome, so the counters restart from zero even when the frame was dropped.
    tallies_ = {};
}

void InfoFrameSource::RaiseScanResults(std::uint16_t type) {
    // Any type other than INFO_SCAN_RESULTS gets the host scan entry size.
    const std::size_t entry_bytes =
        2u * (type == INFO_SCAN_RESULTS ? INFO_SCAN_ENTRY_WORDS : INFO_HOST_SCAN_ENTRY_WORDS);
    const std::size_t header = INFO_SCAN_ENTRIES_OFFSET - INFO_DATA_OFFSET;
    std::vector<std::uint8_t> data(header + entry_bytes * scan_results_.size(), 0);
    for (std::size_t k = 0; k < scan_results_.size(); ++k) {
        // Each entry is built at full size and then cut to entry_bytes, which lets both report
        // types share StoreEntry. The entry size chosen above must therefore not exceed
        // SCAN_ENTRY_BYTES.
        std::vector<std::uint8_t> entry(SCAN_ENTRY_BYTES, 0);
        StoreEntry(scan_results_[k], entry.data());
        if (type == INFO_HOST_SCAN_RESULTS) {
            StoreLe16(entry.data() + SCAN_ENTRY_ATIM_WINDOW, scan_results_[k].atim_window);
        }
        std::copy_n(entry.begin(), entry_bytes, data.begin() + header + k * entry_bytes);
    }
    // The results are already copied into data, so the queue can be emptied here. With no results,
    // only the zeroed header is sent.
    scan_results_.clear();
    scan_queued_ = false;
    Raise(type, Words(data));
}

void InfoFrameSource::RaiseLinkStatus(std::uint16_t code,
                                      const std::array<std::uint8_t, 6>& bssid) {
    // The records change before the frame is announced, so a host that reads them on hearing of it
    // finds the new state. They change even if the frame is then dropped.
    records_.Update(RID_PORT_STATUS, {PortStatusForLinkCode(code)});
    records_.Update(RID_CURRENT_BSSID,
                    {LoadLe16(&bssid[0]), LoadLe16(&bssid[2]), LoadLe16(&bssid[4])});
    Raise(INFO_LINK_STATUS, {code});
}

void InfoFrameSource::RaiseReceive(const std::vector<std::uint8_t>& frame) {
    if (events_.FramesWaiting() >= kFrameBuffers) {
        return;
    }
    const std::uint16_t fid = NextFid();
    buffers_.StoreFrame(fid, frame);
    events_.QueueReceive(fid);
}

}  // namespace hvw::card
