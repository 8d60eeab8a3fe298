/*
 * Writes and reads the list of tagged elements that ends a management frame body, each an ID byte,
 * a length byte and the content. AppendElements writes those fields that are set; ParseElements
 * walks the bytes and lets Store check and keep each element. Parsing is all or nothing: one
 * truncated or badly sized element rejects the whole list, while unknown IDs are skipped and the
 * first of any duplicates wins.
 */
#include "air/elements.h"

#include "air/frame_format.h"

namespace hvw::air {
namespace {

// The length field is one byte, so content must not exceed 255 bytes.
void AppendElement(std::uint8_t id, std::span<const std::uint8_t> content,
                   std::vector<std::uint8_t>& out) {
    out.push_back(id);
    out.push_back(static_cast<std::uint8_t>(content.size()));
    out.insert(out.end(), content.begin(), content.end());
}

// Views the string's own buffer, so the string must outlive the span.
std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Stores one element; false when its length breaks the element's layout.
bool Store(std::uint8_t id, std::span<const std::uint8_t> content, Elements& elements) {
    const std::size_t length = content.size();
    switch (id) {
        case element_id::kSsid:
            if (length > kMaxSsidLength) {
                return false;
            }
            // A zero-length SSID is stored as an empty string, which stays distinct from a missing
            // one. A duplicate is still length-checked but not stored.
            if (!elements.ssid) {
                elements.ssid.emplace(content.begin(), content.end());
            }
            return true;
        case element_id::kSupportedRates:
            if (length < 1 || length > 8) {
                return false;
            }
            // An empty vector means no rates seen yet, which works because a length of 0 is
            // refused above.
            if (elements.rates.empty()) {
                elements.rates.assign(content.begin(), content.end());
            }
            return true;
        case element_id::kDsParameterSet:
            if (length != 1) {
                return false;
            }
            elements.channel = elements.channel.value_or(content[0]);
            return true;
        case element_id::kTim:
            // Three fixed bytes and at least one byte of bitmap.
            if (length < 4) {
                return false;
            }
            if (!elements.tim) {
                elements.tim = TrafficIndicationMap{
                    content[0], content[1], content[2], {content.begin() + 3, content.end()}};
            }
            return true;
        case element_id::kIbssParameterSet:
            if (length != 2) {
                return false;
            }
            // Low byte first: 0A 01 reads as 0x010A, which is 266.
            elements.atim_window = elements.atim_window.value_or(
                static_cast<std::uint16_t>(content[0] | (content[1] << 8)));
            return true;
        case element_id::kChallengeText:
            if (length < 1) {
                return false;
            }
            if (!elements.challenge) {
                elements.challenge.emplace(content.begin(), content.end());
            }
            return true;
        default:
            return true;
    }
}

}  // namespace

void AppendElements(const Elements& elements, std::vector<std::uint8_t>& out) {
    if (elements.ssid) {
        AppendElement(element_id::kSsid, Bytes(*elements.ssid), out);
    }
    if (!elements.rates.empty()) {
        AppendElement(element_id::kSupportedRates, elements.rates, out);
    }
    if (elements.channel) {
        const std::uint8_t channel[] = {*elements.channel};
        AppendElement(element_id::kDsParameterSet, channel, out);
    }
    if (elements.tim) {
        std::vector<std::uint8_t> tim = {elements.tim->dtim_count, elements.tim->dtim_period,
                                         elements.tim->bitmap_control};
        tim.insert(tim.end(), elements.tim->partial_bitmap.begin(),
                   elements.tim->partial_bitmap.end());
        AppendElement(element_id::kTim, tim, out);
    }
    if (elements.atim_window) {
        const std::uint8_t window[] = {static_cast<std::uint8_t>(*elements.atim_window),
                                       static_cast<std::uint8_t>(*elements.atim_window >> 8)};
        AppendElement(element_id::kIbssParameterSet, window, out);
    }
    if (elements.challenge) {
        AppendElement(element_id::kChallengeText, *elements.challenge, out);
    }
}

// Empty input gives an Elements with nothing set, not nullopt.
std::optional<Elements> ParseElements(std::span<const std::uint8_t> bytes) {
    Elements elements;
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < 2) {
            return std::nullopt;
        }
        const std::uint8_t id = bytes[at];
        const std::size_t length = bytes[at + 1];
        // Written as a subtraction, which cannot underflow because two bytes are known to be
        // there. Content may end exactly at the end of the input.
        if (bytes.size() - at - 2 < length) {
            return std::nullopt;
        }
        if (!Store(id, bytes.subspan(at + 2, length), elements)) {
            return std::nullopt;
        }
        // An element of length 3 at offset 0 moves the position to 5.
        at += 2 + length;
    }
    return elements;
}

}  // namespace hvw::air
