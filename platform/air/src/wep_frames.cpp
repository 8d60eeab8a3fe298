/*
 * Seals and opens the body of 802.11 frames with WEP. The sealed layout is header, three IV bytes,
 * key index byte, then encrypted data with its ICV. The header stays readable, and only its
 * protected flag changes. Both directions work through the same key cache, which the constructor
 * must initialise first.
 */
#include "air/wep_frames.h"

#include "air/frames.h"
#include "hvxwnds/wep.h"

namespace hvw::air {
namespace {

constexpr std::size_t kWepPrefixLength = 4;  // IV, then the key index in bits 6-7

std::size_t HeaderLength(std::span<const std::uint8_t> frame) {
    const auto view = ParseFrame(frame);
    // Zero means the frame did not parse; Unprotect turns that into a refusal.
    return view ? frame.size() - view->body.size() : 0;
}

}  // namespace

WepFrames::WepFrames() {
    hvxwnds::InitWepKeyCache(cache_);
}

std::vector<std::uint8_t> WepFrames::Protect(std::span<const std::uint8_t> frame,
                                             std::span<const std::uint8_t> key,
                                             std::uint8_t key_index, WepInitVector iv) {
    const std::size_t header = HeaderLength(frame);
    const auto body = frame.subspan(header);
    std::vector<std::uint8_t> out(frame.begin(), frame.begin() + header);
    out[kFlagsOffset] |= fc_flag::kProtected;
    out.insert(out.end(), iv.begin(), iv.end());
    // Only the top two bits carry the index: key 2 becomes 0x80.
    out.push_back(static_cast<std::uint8_t>((key_index & 0x3) << 6));
    const std::size_t data_at = out.size();
    // The output must have its final size here, since the cipher writes through a span that cannot
    // grow.
    out.resize(data_at + body.size() + hvxwnds::kWepIcvLength);
    std::uint32_t crc = 0xFFFFFFFF;
    hvxwnds::WepEncrypt(cache_, key, iv, body, std::span(out).subspan(data_at), crc, true);
    return out;
}

std::optional<std::vector<std::uint8_t>> WepFrames::Unprotect(std::span<const std::uint8_t> frame,
                                                              const WepKeys& keys) {
    const std::size_t header = HeaderLength(frame);
    if (header == 0 || (frame[kFlagsOffset] & fc_flag::kProtected) == 0 ||
        frame.size() < header + kWepPrefixLength + hvxwnds::kWepIcvLength) {
        return std::nullopt;
    }
    // The byte after the IV names the key; the shift leaves 0 to 3. An empty slot means no such
    // key is configured.
    const auto& key = keys[frame[header + 3] >> 6];
    if (key.empty()) {
        return std::nullopt;
    }
    const auto iv = frame.subspan(header).first<3>();
    const auto sealed = frame.subspan(header + kWepPrefixLength);
    std::vector<std::uint8_t> out(frame.begin(), frame.begin() + header);
    out[kFlagsOffset] &= static_cast<std::uint8_t>(~fc_flag::kProtected);
    // The plaintext is shorter than the sealed part by the ICV.
    out.resize(header + sealed.size() - hvxwnds::kWepIcvLength);
    std::uint32_t crc = 0xFFFFFFFF;
    if (!hvxwnds::WepDecrypt(cache_, key, iv, sealed, std::span(out).subspan(header), crc, true)) {
        return std::nullopt;
    }
    return out;
}

}  // namespace hvw::air
