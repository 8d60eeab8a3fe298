/*
 * Fills the WEP key slots from the stored settings. The first character of the chosen setting
 * selects the mode: encoded key text is decoded in the work area, while a plain passphrase or
 * plain hex digits are written there instead. Either way the result lands in the text part of that
 * area, and the slots are then derived from it as a passphrase or cut from it as raw keys. The key
 * length must be set beforehand, since it decides both the derivation and the slot spacing.
 */
#include "hvxwnds/stored_keys.h"

#include <string_view>

#include "hvxwnds/key_text.h"
#include "hvxwnds/key_text_codec.h"
#include "hvxwnds/passphrase_keys.h"

namespace hvxwnds {
namespace {

// Where the key material came from, and so how many of the text part's bytes can be it.
enum class Source { kKeyText, kPassphrase, kHexKeys };

UCHAR* TextPart(AdapterContext& adapter) {
    return adapter.keys.key_text_work_area + kWorkAreaTextOffset;
}

// A text of length 1 counts as no passphrase, and the hex keys are used instead.
bool HasPassphrase(const AdapterContext& adapter) {
    return adapter.station.EsarHpsSap.text && adapter.station.EsarHpsSap.length > 1;
}

// The bound identity, or zeros for texts made without one.
void DecodeStoredText(AdapterContext& adapter, KeyTextMode mode) {
    // Decoding overwrites its input, so the work area is refilled from the stored text before each
    // decode.
    LoadKeyTextWorkArea(adapter);
    const std::span<char> text(reinterpret_cast<char*>(TextPart(adapter)), kWorkAreaTextBytes);
    if (mode == KeyTextMode::Adapter) {
        DecodeKeyText(adapter.keys.codec_cache, MacAddressBytes(adapter.card.permanent_mac_address),
                      SerialNumberBytes(adapter.card.NicSerialNumber), text);
    } else {
        DecodeKeyText(adapter.keys.codec_cache, kZeroMacAddress, kZeroSerialNumber, text);
    }
}

// Cuts the passphrase to leave room for a terminating zero, which is where PassphraseIn stops.
// Without that zero, older bytes in the work area would be read as part of the passphrase.
void CopyPassphrase(AdapterContext& adapter) {
    const USHORT length = adapter.station.EsarHpsSap.length < kWorkAreaTextBytes - 1
                              ? adapter.station.EsarHpsSap.length
                              : static_cast<USHORT>(kWorkAreaTextBytes - 1);
    UCHAR* text = TextPart(adapter);
    NdisMoveMemory(text, adapter.station.EsarHpsSap.text, length);
    text[length] = 0;
}

// Two digits a byte; the keys are all zero where the digits run out, never left-over text.
void ConvertHexKeys(AdapterContext& adapter) {
    const CountedText& digits = adapter.station.DefaultKeys;
    // An odd last digit is dropped: the digits 0A1B2 give the two bytes 0x0A and 0x1B. A missing
    // text counts as no digits, so the keys become all zero.
    const ULONG available = digits.text ? digits.length / 2 : 0;
    const ULONG bytes = available < kWorkAreaTextBytes ? available : kWorkAreaTextBytes;
    UCHAR* text = TextPart(adapter);
    for (ULONG i = 0; i < bytes; ++i) {
        text[i] = static_cast<UCHAR>(HexCharToHighNibble(static_cast<char>(digits.text[2 * i])) |
                                     HexCharToNibble(static_cast<char>(digits.text[2 * i + 1])));
    }
    // Only the range TakeKeysFromText will read needs clearing, which is one key length for each
    // slot.
    const ULONG key_bytes = kKeySlotCount * adapter.keys.key_length;
    if (bytes < key_bytes) {
        NdisZeroMemory(text + bytes, key_bytes - bytes);
    }
}

// Bytes before the first zero, never past what the source can have produced.
std::string_view PassphraseIn(AdapterContext& adapter, Source source) {
    const ULONG limit = source == Source::kKeyText ? kKeyMaterialSize : kWorkAreaTextBytes;
    const char* text = reinterpret_cast<const char*>(TextPart(adapter));
    ULONG length = 0;
    while (length < limit && text[length] != 0) {
        ++length;
    }
    // The view points into the work area, so it holds only until that area is next written.
    return {text, length};
}

// The short form gives each slot its own key and also chooses the default slot. The long form
// yields one key, copied to every slot, with slot 0 as default. When the long derivation returns
// nothing, the slots keep their previous contents but the default index still becomes 0.
void DerivePassphraseKeys(AdapterContext& adapter, std::string_view passphrase) {
    if (adapter.keys.key_length == kShortWepKeyLength) {
        const ShortPassphraseKeys derived = DeriveShortPassphraseKeys(passphrase);
        for (UINT slot = 0; slot < kKeySlotCount; ++slot) {
            NdisMoveMemory(adapter.keys.key_slots[slot].key, derived.keys[slot].data(),
                           kShortWepKeyLength);
        }
        adapter.keys.default_key_index = derived.defaultKeyId;
        return;
    }
    if (const auto key = DeriveLongPassphraseKey(passphrase)) {
        for (KeySlot& slot : adapter.keys.key_slots) {
            NdisMoveMemory(slot.key, key->data(), kLongWepKeyLength);
        }
    }
    adapter.keys.default_key_index = 0;
}

// Keys lie back to back at the key length, not at the slot size: with 13-byte keys, slot 2 starts
// at byte 26. The length is capped at the slot size so that a copy cannot run past its slot.
void TakeKeysFromText(AdapterContext& adapter) {
    const UCHAR* text = TextPart(adapter);
    const ULONG length =
        adapter.keys.key_length < kKeySlotBytes ? adapter.keys.key_length : kKeySlotBytes;
    for (UINT slot = 0; slot < kKeySlotCount; ++slot) {
        NdisMoveMemory(adapter.keys.key_slots[slot].key, text + slot * length, length);
    }
}

}  // namespace

// Clears the whole area first, so a short or absent text leaves zeros behind it; a longer text is
// cut to the area's size.
void LoadKeyTextWorkArea(AdapterContext& adapter) {
    NdisZeroMemory(adapter.keys.key_text_work_area, kKeyTextWorkAreaBytes);
    if (!adapter.station.ProfileID.text || adapter.station.ProfileID.length == 0) {
        return;
    }
    const ULONG bytes = adapter.station.ProfileID.length < kKeyTextWorkAreaBytes
                            ? adapter.station.ProfileID.length
                            : kKeyTextWorkAreaBytes;
    NdisMoveMemory(adapter.keys.key_text_work_area, adapter.station.ProfileID.text, bytes);
}

// A rebuild decodes the stored key text again, not what the last decode left in the work area.
void LoadStoredKeys(AdapterContext& adapter) {
    InitKeyTextCodec(adapter.keys.codec_cache);
    const bool passphrase = HasPassphrase(adapter);
    // This setting supplies only the mode character when the mode is not plain; the text that gets
    // decoded comes from ProfileID.
    const CountedText& stored =
        passphrase ? adapter.station.EsarHpsSap : adapter.station.DefaultKeys;
    const char mode_character =
        stored.text && stored.length > 0 ? static_cast<char>(stored.text[0]) : '\0';
    const KeyTextMode mode = KeyTextModeOf(mode_character);

    Source source = Source::kHexKeys;
    if (mode != KeyTextMode::Plain) {
        DecodeStoredText(adapter, mode);
        source = Source::kKeyText;
    } else if (passphrase) {
        CopyPassphrase(adapter);
        source = Source::kPassphrase;
    } else {
        ConvertHexKeys(adapter);
    }
    if (passphrase) {
        DerivePassphraseKeys(adapter, PassphraseIn(adapter, source));
    } else {
        TakeKeysFromText(adapter);
    }
}

}  // namespace hvxwnds
