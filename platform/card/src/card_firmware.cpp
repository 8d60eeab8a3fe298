#include "card/card_firmware.h"

#include "card_memory.h"
#include "record_store.h"

namespace hvw::card {

void CardFirmware::SetRecord(std::uint16_t rid, std::vector<std::uint16_t> words) {
    records_.SetFirmwareRecord(rid, std::move(words));
}

void CardFirmware::RemoveRecord(std::uint16_t rid) {
    records_.RemoveFirmwareRecord(rid);
}

void CardFirmware::PresetMemory(std::uint32_t address, std::span<const std::uint8_t> bytes) {
    memory_.Preset(address, bytes);
}

}  // namespace hvw::card
