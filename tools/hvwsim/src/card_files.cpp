/*
 * Loads firmware and production data files into a card profile, as the contents of the card's
 * non-volatile memory. Flash images are split by address into three areas, while production data
 * text is parsed, serialised and stored as bytes. The loaders return an empty string on success
 * and otherwise the reason for refusal.
 */
#include "card_files.h"

#include <array>
#include <vector>

#include "card/card_memory_map.h"
#include "romsmith/firmware_image.h"
#include "romsmith/firmware_info.h"
#include "romsmith/pda_list.h"
#include "romsmith/pda_text.h"

namespace hvw::hvwsim {
namespace {

// Writes `byte` at `offset` of `area`, growing it with erased bytes as needed.
void Put(std::vector<std::uint8_t>& area, std::uint32_t offset, std::uint8_t byte) {
    if (area.size() <= offset) {
        // Writing at offset 5 of a 2-byte area makes it 6 bytes long, with 0xFF at offsets 2 to 4.
        area.resize(offset + 1, 0xFF);
    }
    area[offset] = byte;
}

// The area of the profile holding `address`, and the offset there; false outside the memory.
bool Place(card::CardProfile& profile, std::uint32_t address, std::uint8_t byte) {
    const card::FlashLayout& layout = card::FlashLayoutFor(profile.mac_identity.major);
    // The areas follow one another as image, card information and production data, each ending
    // where the next begins; the last ends with the flash. The layout depends on the major number
    // of the card's MAC identity, so that must be set before loading.
    if (address >= layout.production_data && address < layout.image + card::kFlashBytes) {
        Put(profile.production_data, address - layout.production_data, byte);
    } else if (address >= layout.card_information && address < layout.production_data) {
        Put(profile.flash_card_information, address - layout.card_information, byte);
    } else if (address >= layout.image && address < layout.card_information) {
        Put(profile.flash_image, address - layout.image, byte);
    } else {
        return false;
    }
    return true;
}

}  // namespace

std::string LoadFlashImage(const std::string& path, card::CardProfile& profile) {
    romsmith::CFirmwareImage image;
    romsmith::CFirmwareInfo info;
    if (info.LoadFromFile(path, &image, nullptr) == 0) {
        return "not a firmware image the firmware tool reads: " + path;
    }
    std::array<BYTE, 2048> chunk{};
    DWORD start = 0;
    WORD length = 0;
    image.Rewind();
    while (image.NextChunk(chunk.data(), &start, &length, chunk.size(), 0)) {
        for (WORD i = 0; i < length; ++i) {
            // Placing single bytes lets a chunk run across the border of two areas. On a refusal
            // the bytes already placed stay in the profile.
            if (!Place(profile, start + i, chunk[i])) {
                return path + ": data outside the card's non-volatile memory";
            }
        }
    }
    return {};
}

std::string LoadProductionData(const std::string& path, card::CardProfile& profile) {
    std::array<WORD, romsmith::CPdaList::kMaxWords> words{};
    const int count = romsmith::ReadPdaText(words, path);
    if (count <= 0) {
        return "not a production data text the firmware tool reads: " + path;
    }
    romsmith::CPdaList list;
    // Only the words that were read are merged, not the unused rest of the array.
    list.Merge(std::span<const WORD>(words.data(), static_cast<std::size_t>(count)));
    std::array<WORD, romsmith::CPdaList::kMaxWords> area{};
    const WORD stored = list.Serialise(area);
    if (stored == 0) {
        return path + ": more production data than the area holds";
    }
    // The old contents are dropped only now that the new ones are known to fit, so a refused file
    // leaves them as they were.
    profile.production_data.clear();
    for (WORD i = 0; i < stored; ++i) {
        // Words are stored low byte first: 0x1234 becomes 0x34, then 0x12.
        profile.production_data.push_back(static_cast<std::uint8_t>(area[i]));
        profile.production_data.push_back(static_cast<std::uint8_t>(area[i] >> 8));
    }
    return {};
}

std::string LoadCardFiles(const CardFiles& files, card::CardProfile& profile) {
    if (!files.flash_image.empty()) {
        if (std::string refused = LoadFlashImage(files.flash_image, profile); !refused.empty()) {
            return refused;
        }
    }
    // This comes after the flash image on purpose: the image may carry production data too, and a
    // separate text replaces it entirely.
    if (!files.production_data.empty()) {
        return LoadProductionData(files.production_data, profile);
    }
    return {};
}

}  // namespace hvw::hvwsim
