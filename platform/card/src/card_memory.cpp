/*
 * Holds the card's RAM and flash as two byte arrays and maps several address views onto them. The
 * auxiliary port goes through PortPlace, which honours the controller's address lines and the
 * second window; Inspect and Preset go through DoorPlace, which also knows the flash's image
 * addresses. Both yield a Place, naming the array and an index in it, or nothing when no memory
 * answers. Program writes flash by image address alone.
 */
#include "card_memory.h"

namespace hvw::card {
namespace {

constexpr std::uint8_t kFloating = 0xFF;
constexpr std::uint8_t kErased = 0xFF;
constexpr std::uint32_t kEveryLine = 0xFFFFFFFF;

// Where `address` falls in a region of `bytes` at `start`, both seen through `lines`.
std::optional<std::uint32_t> IndexWithin(std::uint32_t address, std::uint32_t start,
                                         std::uint32_t bytes, std::uint32_t lines) {
    const std::uint32_t seen = address & lines;
    const std::uint32_t first = start & lines;
    if (seen < first || seen - first >= bytes) {
        return std::nullopt;
    }
    return seen - first;
}

}  // namespace

CardMemory::CardMemory(const CardProfile& profile)
    : layout_(FlashLayoutFor(profile.ControllerGeneration())),
      ram_(kRamBytes, 0),
      flash_(kFlashBytes, kErased) {
    // Preset is used because it can write flash. Where the three areas overlap the later one wins,
    // and flash that none of them covers stays 0xFF.
    Preset(layout_.image, profile.flash_image);
    Preset(layout_.card_information, profile.flash_card_information);
    Preset(layout_.production_data, profile.production_data);
}

std::optional<CardMemory::Place> CardMemory::PortPlace(std::uint32_t address, bool second_window,
                                                       std::uint32_t lines) const {
    // The second window shows flash alone, repeating every kFlashBytes, and ignores the address
    // lines.
    if (second_window) {
        return Place{true, address % kFlashBytes};
    }
    // Flash is tried before RAM, so it wins if the masked addresses of the two coincide.
    if (const auto index = IndexWithin(address, layout_.read_view, kFlashBytes, lines)) {
        return Place{true, *index};
    }
    if (const auto index = IndexWithin(address, kRamStart, kRamBytes, lines)) {
        return Place{false, *index};
    }
    return std::nullopt;
}

std::uint8_t CardMemory::ReadPort(std::uint32_t address, bool second_window,
                                  std::uint32_t lines) const {
    const std::optional<Place> place = PortPlace(address, second_window, lines);
    return place ? At(*place) : kFloating;
}

void CardMemory::WritePort(std::uint32_t address, bool second_window, std::uint32_t lines,
                           std::uint8_t value) {
    const std::optional<Place> place = PortPlace(address, second_window, lines);
    // Flash cannot be changed through the port: such a write is dropped, as is one where no memory
    // answers.
    if (place && !place->flash) {
        At(*place) = value;
    }
}

// Comparing distances from the image start, not end addresses, avoids overflow. With 16 bytes left
// before the end, 16 fit and 17 do not; an empty range exactly at the end is accepted.
bool CardMemory::HoldsFlash(std::uint32_t address, std::uint32_t bytes) const {
    return address >= layout_.image && address - layout_.image <= kFlashBytes &&
           bytes <= kFlashBytes - (address - layout_.image);
}

void CardMemory::Program(std::uint32_t address, std::span<const std::uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint32_t at = address + static_cast<std::uint32_t>(i);
        // Each byte is checked alone, so a run crossing the end of flash stores the part that
        // fits. New bytes replace the old ones without an erase first.
        if (HoldsFlash(at, 1)) {
            flash_[at - layout_.image] = bytes[i];
        }
    }
}

std::uint8_t CardMemory::ReadRam(std::uint32_t address) const {
    const auto index = IndexWithin(address, kRamStart, kRamBytes, kEveryLine);
    return index ? ram_[*index] : kFloating;
}

std::optional<CardMemory::Place> CardMemory::DoorPlace(std::uint32_t address) const {
    // The window flag travels inside the address here and must be removed before the lookup.
    if ((address & kSecondWindow) != 0) {
        return PortPlace(address & ~kSecondWindow, true, kEveryLine);
    }
    // Image addresses come before the port's view, so they win where both would match.
    if (HoldsFlash(address, 1)) {
        return Place{true, address - layout_.image};
    }
    return PortPlace(address, false, kEveryLine);
}

std::vector<std::uint8_t> CardMemory::Inspect(std::uint32_t address, std::uint32_t bytes) const {
    std::vector<std::uint8_t> out;
    out.reserve(bytes);
    for (std::uint32_t i = 0; i < bytes; ++i) {
        // Every byte is placed separately, so one range may cross from one memory into another or
        // into a gap, which reads 0xFF.
        const std::optional<Place> place = DoorPlace(address + i);
        out.push_back(place ? At(*place) : kFloating);
    }
    return out;
}

// The door writes wherever it reads, the non-volatile memory included.
void CardMemory::Preset(std::uint32_t address, std::span<const std::uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (const std::optional<Place> place = DoorPlace(address + static_cast<std::uint32_t>(i))) {
            At(*place) = bytes[i];
        }
    }
}

}  // namespace hvw::card
