/*
 * Scrambles key material into storable text and back by passing it through five WEP layers, whose
 * keys come from the MAC address and whose IVs come from the serial number. Encoding runs layers 0
 * to 4 and then writes key text; decoding reads the text and undoes the layers from 4 down to 0,
 * so both need the same MAC address and serial number. Both work in place on the caller's buffer
 * and use a WepKeyCache that InitKeyTextCodec sets up first.
 */
#include "hvxwnds/key_text_codec.h"

#include <algorithm>
#include <string_view>

#include "hvxwnds/key_text.h"
#include "hvxwnds/wep.h"
#include "secure_zero.h"

namespace hvxwnds {
namespace {

constexpr std::size_t kLayerCount = 5;
constexpr std::size_t kLayerKeyLength = 8;
constexpr std::size_t kScrambledSize = kKeyMaterialSize + kWepIcvLength;  // 56
// Decoding runs its layers over 60 bytes, the bytes the text lacks counting as zero.
constexpr std::size_t kDecodeWorkSize = 60;

struct LayerKey {
    std::array<std::uint8_t, kLayerKeyLength> key;
    std::array<std::uint8_t, kWepIvLength> iv;
};

// Layer n takes the MAC address repeated endlessly, 8 bytes a layer, as key and the serial number,
// 3 bytes a layer, as IV.
LayerKey LayerKeyOf(MacAddressBytes mac, SerialNumberBytes serial, std::size_t layer) {
    LayerKey layerKey{};
    for (std::size_t k = 0; k < layerKey.key.size(); ++k) {
        // The index wraps round the address: with 6 bytes, layer 1 starts at 8 % 6 = 2 and takes
        // bytes 2, 3, 4, 5, 0, 1, 2, 3.
        layerKey.key[k] = mac[(kLayerKeyLength * layer + k) % mac.size()];
    }
    for (std::size_t k = 0; k < layerKey.iv.size(); ++k) {
        layerKey.iv[k] = serial[(kWepIvLength * layer + k) % serial.size()];
    }
    return layerKey;
}

using WorkBuffer = std::array<std::uint8_t, kDecodeWorkSize>;

// Runs one layer from `from` into `to`; only layer 0 carries the ICV.
void EncryptLayer(WepKeyCache& block, const LayerKey& layerKey, std::span<const std::uint8_t> from,
                  std::span<std::uint8_t> to, bool appendIcv) {
    std::uint32_t crc = 0;
    WepEncrypt(block, layerKey.key, layerKey.iv, from, to, crc, appendIcv);
}

void DecryptLayer(WepKeyCache& block, const LayerKey& layerKey, std::span<const std::uint8_t> from,
                  std::span<std::uint8_t> to, bool checkIcv) {
    std::uint32_t crc = 0;
    // The ICV cannot confirm a stored text (two of its bytes are not stored), so its verdict is
    // of no use.
    static_cast<void>(WepDecrypt(block, layerKey.key, layerKey.iv, from, to, crc, checkIcv));
}

}  // namespace

// An unrecognised character counts as Plain rather than as an error.
KeyTextMode KeyTextModeOf(char modeCharacter) {
    switch (modeCharacter) {
        case kKeyTextModeAdapter:
            return KeyTextMode::Adapter;
        case kKeyTextModeZeroIdentity:
            return KeyTextMode::ZeroIdentity;
        default:
            return KeyTextMode::Plain;
    }
}

std::uint16_t InitKeyTextCodec(WepKeyCache& block) {
    return InitWepKeyCache(block);
}

bool EncodeKeyText(WepKeyCache& block, MacAddressBytes mac, SerialNumberBytes serial,
                   std::span<char> buffer) {
    // The check comes before any change, so a refused buffer still holds the caller's raw
    // material.
    if (buffer.size() < kKeyTextBufferSize) {
        return false;
    }
    WorkBuffer material{};
    WorkBuffer a{};
    WorkBuffer b{};
    std::copy_n(buffer.begin(), kKeyMaterialSize, material.begin());

    EncryptLayer(block, LayerKeyOf(mac, serial, 0), std::span(material).first(kKeyMaterialSize),
                 std::span(a).first(kScrambledSize), true);
    // Odd layers go from a to b and even ones from b to a, so layer 4 leaves the result in a. An
    // even kLayerCount would leave it in b.
    for (std::size_t layer = 1; layer < kLayerCount; ++layer) {
        auto& from = layer % 2 == 1 ? a : b;
        auto& to = layer % 2 == 1 ? b : a;
        EncryptLayer(block, LayerKeyOf(mac, serial, layer), std::span(from).first(kScrambledSize),
                     std::span(to).first(kScrambledSize), false);
    }
    BytesToKeyText(std::span(a).first(kScrambledSize), buffer.first(kKeyTextBufferSize));

    SecureZero(material.data(), material.size());
    SecureZero(a.data(), a.size());
    SecureZero(b.data(), b.size());
    return true;
}

void DecodeKeyText(WepKeyCache& block, MacAddressBytes mac, SerialNumberBytes serial,
                   std::span<char> buffer) {
    WorkBuffer a{};
    WorkBuffer b{};
    // The text ends at the first NUL, or at the buffer's end if there is none.
    const std::string_view text(buffer.data(), buffer.size());
    KeyTextToBytes(text.substr(0, text.find('\0')), a);

    // Starting in a, the layers alternate in reverse and layer 1 leaves its result in a. The
    // counter is unsigned, so the loop stops at 1 and layer 0 runs separately, over 56 bytes and
    // with its ICV.
    for (std::size_t layer = kLayerCount - 1; layer >= 1; --layer) {
        auto& from = layer % 2 == 0 ? a : b;
        auto& to = layer % 2 == 0 ? b : a;
        DecryptLayer(block, LayerKeyOf(mac, serial, layer), from, to, false);
    }
    DecryptLayer(block, LayerKeyOf(mac, serial, 0), std::span(a).first(kScrambledSize), b, true);

    // Nothing signals a wrong identity or damaged text; the result is then just other bytes.
    std::copy_n(b.begin(), std::min(buffer.size(), kDecodedKeyTextSize), buffer.begin());
    SecureZero(a.data(), a.size());
    SecureZero(b.data(), b.size());
}

}  // namespace hvxwnds
