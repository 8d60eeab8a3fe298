/*
 * Copies blocks of card memory through the auxiliary port and loads the card's PDA from them.
 * ReadPda parses the copy at the PDA address and turns to the one in the NVRAM window when the
 * first gives no records. The list is kept only if its computed checksum equals the stored one;
 * otherwise it is emptied and the words of both copies are shown.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "little_endian.h"
#include "romsmith/card_adapter.h"
#include "romsmith/card_messages.h"
#include "win32/message_box_api.h"

namespace romsmith {
namespace {

// Combined with the PDA address by OR: 0x7F0000 becomes 0x807F0000.
constexpr DWORD kNvramWindow = 0x80000000;
constexpr std::size_t kPdaWords = kPdaBytes / 2;

// The read flag tells a block that arrived from one still holding its initial zeros, so the error
// text lists only words that came from the card.
struct PdaCopy {
    AuxBlock block;
    BOOL read = FALSE;
    WORD words[kPdaWords] = {};
};

void TakeWords(PdaCopy& copy) {
    for (std::size_t i = 0; i < kPdaWords; ++i) {
        copy.words[i] = LoadLe16(copy.block.data + 2 * i);
    }
}

// " From RAM:" and " From NVRAM:" with each copy's words as read; a copy not read lists none.
std::string InvalidPdaText(const PdaCopy& ram, const PdaCopy& nvram) {
    std::string text = " From RAM:\r\n";
    const auto words = [&text](const PdaCopy& copy) {
        if (!copy.read) {
            return;
        }
        // The counter runs in bytes while words has one entry for two bytes: byte 6 prints
        // words[3].
        for (DWORD byte = 0; byte < copy.block.length && byte < kPdaBytes; byte += 2) {
            char word[8];
            std::snprintf(word, sizeof word, " %x", static_cast<unsigned>(copy.words[byte / 2]));
            text += word;
        }
    };
    words(ram);
    text += "\r\n From NVRAM:\r\n";
    words(nvram);
    return text;
}

}  // namespace

BOOL CCardAdapter::ReadAux(BYTE* destination, DWORD address, WORD length) {
    // Refused here because AuxRead would shorten the block without failing, and the copy below
    // would then run past its data.
    if (length > kAuxBlockBytes) {
        return FALSE;
    }
    AuxBlock aux;
    aux.address = address;
    aux.length = length;
    if (!AuxRead(&aux)) {
        MessageBoxA(0, kAuxReadFailedText, nullptr, MB_OK);
        return FALSE;
    }
    std::memcpy(destination, aux.data, length);
    return TRUE;
}

// The working copy first; an erased one gives no records, and the non-volatile copy is taken.
BOOL CCardAdapter::ReadPda(CPdaList& list) {
    PdaCopy ram;
    ram.block.address = pdaAddress_;
    ram.block.length = kPdaBytes;
    PdaCopy nvram;
    nvram.block.address = pdaAddress_ | kNvramWindow;
    nvram.block.length = kPdaBytes;

    // A failure here leaves the caller's list untouched and shows no message, unlike the failures
    // further down.
    if (!AuxRead(&ram.block)) {
        return FALSE;
    }
    ram.read = TRUE;
    TakeWords(ram);
    list.Clear();
    int taken = list.Merge(ram.words);
    if (taken == 0) {
        nvram.read = AuxRead(&nvram.block);
        list.Clear();
        if (nvram.read) {
            TakeWords(nvram);
            taken = list.Merge(nvram.words);
        }
    }
    // Records from the first copy with a differing checksum also fail here; the second copy is
    // then not read, and its part of the message lists no words.
    if (taken > 0 && list.StreamCrc() == list.StoredCrc()) {
        return TRUE;
    }
    list.Clear();
    MessageBoxA(0, InvalidPdaText(ram, nvram).c_str(), kInvalidPdaCaption, MB_OK);
    return FALSE;
}

}  // namespace romsmith
