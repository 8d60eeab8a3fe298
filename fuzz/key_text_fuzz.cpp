// Stored key texts come from the registry, which anyone with access to the adapter's key can
// write: decoding must stay inside its buffer whatever the text, and encoding then decoding any
// material must give it back.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "hvxwnds/key_text_codec.h"

namespace {

constexpr std::array<std::uint8_t, hvxwnds::kMacAddressLength> kMac{0x00, 0x60, 0x1D,
                                                                    0x01, 0x02, 0x03};
constexpr std::array<std::uint8_t, hvxwnds::kSerialNumberLength> kSerial{
    'S', 'N', '0', '0', '0', '0', '0', '0', '0', '0', '4', '2'};

void CheckRoundTrip(hvxwnds::WepKeyCache& block, const std::vector<char>& text) {
    std::vector<char> buffer(hvxwnds::kKeyTextBufferSize);
    std::copy_n(text.begin(), hvxwnds::kKeyMaterialSize, buffer.begin());
    if (!hvxwnds::EncodeKeyText(block, kMac, kSerial, buffer)) {
        std::abort();
    }
    hvxwnds::DecodeKeyText(block, kMac, kSerial, buffer);
    if (!std::equal(text.begin(), text.begin() + hvxwnds::kKeyMaterialSize, buffer.begin())) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hvxwnds::WepKeyCache block;
    hvxwnds::InitKeyTextCodec(block);

    // Exactly as long as the input and not zero-terminated: any access past it is caught.
    const std::vector<char> text(data, data + size);
    std::vector<char> buffer = text;
    hvxwnds::DecodeKeyText(block, kMac, kSerial, buffer);
    buffer = text;
    hvxwnds::DecodeKeyText(block, hvxwnds::kZeroMacAddress, hvxwnds::kZeroSerialNumber, buffer);

    if (size >= hvxwnds::kKeyMaterialSize) {
        CheckRoundTrip(block, text);
    }
    return 0;
}
