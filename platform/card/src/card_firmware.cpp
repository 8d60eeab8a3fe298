#include "card/card_firmware.h"

#include "record_store.h"

namespace hvw::card {

void CardFirmware::SetRecord(std::uint16_t rid, std::vector<std::uint16_t> words) {
    records_.SetFirmwareRecord(rid, std::move(words));
}

void CardFirmware::RemoveRecord(std::uint16_t rid) {
    records_.RemoveFirmwareRecord(rid);
}

}  // namespace hvw::card
