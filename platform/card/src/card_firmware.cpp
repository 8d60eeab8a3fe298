/*
 * Gives outside code a way to act as the card's firmware by passing each call on to the record
 * store, the card memory or the information frame source, with no checks of its own.
 */
#include "card/card_firmware.h"

#include "card_memory.h"
#include "info_frame_source.h"
#include "record_store.h"

namespace hvw::card {

void CardFirmware::SetRecord(std::uint16_t rid, std::vector<std::uint16_t> words) {
    records_.SetFirmwareRecord(rid, std::move(words));
}

void CardFirmware::RemoveRecord(std::uint16_t rid) {
    records_.RemoveFirmwareRecord(rid);
}

// Addresses are those of CardMemory's Preset, which reaches flash as well as RAM; bytes that fall
// in neither are skipped.
void CardFirmware::PresetMemory(std::uint32_t address, std::span<const std::uint8_t> bytes) {
    memory_.Preset(address, bytes);
}

void CardFirmware::SetTallies(const Tallies& tallies) {
    info_.SetTallies(tallies);
}

void CardFirmware::QueueScanResults(std::vector<ScanResult> results) {
    info_.QueueScanResults(std::move(results));
}

void CardFirmware::RaiseLinkStatus(std::uint16_t code, const std::array<std::uint8_t, 6>& bssid) {
    info_.RaiseLinkStatus(code, bssid);
}

void CardFirmware::RaiseInfoFrame(std::uint16_t type, const std::vector<std::uint16_t>& data) {
    info_.Raise(type, data);
}

// Received frames take the same object as information frames, but by its separate receive call.
void CardFirmware::ReceiveFrame(const std::vector<std::uint8_t>& frame) {
    info_.RaiseReceive(frame);
}

}  // namespace hvw::card
