#include "hvxwnds/wep.h"

#include "hvxwnds/crc32.h"
#include "rc4_stream.h"

namespace hvxwnds {

void WepEncrypt(WepKeyCache& block, std::span<const std::uint8_t> key, WepIv iv,
                std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                std::uint32_t& crc, bool appendIcv) {
    Rc4State state;
    LookupKeySchedule(block, key, iv, state);
    crc = Crc32Update(block, crc, input);
    Rc4XorStream(state, input.data(), output.data(), input.size());
    if (!appendIcv) {
        return;
    }
    crc = ~crc;
    for (std::size_t byte = 0; byte < kWepIcvLength; ++byte) {
        output[input.size() + byte] =
            static_cast<std::uint8_t>(crc >> (8 * byte)) ^ Rc4Crypt(state);
    }
}

bool WepDecrypt(WepKeyCache& block, std::span<const std::uint8_t> key, WepIv iv,
                std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                std::uint32_t& crc, bool checkIcv) {
    if (checkIcv && input.size() < kWepIcvLength) {
        return false;
    }
    const std::size_t dataLength = checkIcv ? input.size() - kWepIcvLength : input.size();
    Rc4State state;
    LookupKeySchedule(block, key, iv, state);
    Rc4XorStream(state, input.data(), output.data(), dataLength);
    crc = Crc32Update(block, crc, output.first(dataLength));
    if (!checkIcv) {
        return true;
    }
    crc = ~crc;
    std::uint32_t icv = 0;
    for (std::size_t byte = 0; byte < kWepIcvLength; ++byte) {
        icv |= std::uint32_t{static_cast<std::uint8_t>(input[dataLength + byte] ^ Rc4Crypt(state))}
               << (8 * byte);
    }
    return icv == crc;
}

}  // namespace hvxwnds
