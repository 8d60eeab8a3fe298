#include "record_rules.h"

#include <algorithm>
#include <iterator>

#include "record_ids.h"

namespace hvw::card {
namespace {

using Words = std::vector<std::uint16_t>;

// The hardware's own limits are not ours to know; these are plausible ones for an 802.11b
// firmware, wide enough for every value the driver's parameter ranges let through (its default
// thresholds of 2432 mean "off").
struct WordRange {
    std::uint16_t rid;
    std::uint16_t min;
    std::uint16_t max;
};

// clang-format off
constexpr WordRange kWordRanges[] = {
    {RID_PORT_TYPE, 0, 4},            // and one the firmware runs
    {RID_OWN_CHANNEL, 1, 14},         // and on the channel list
    {RID_ATIM_WINDOW, 0, 100},        // TU
    {RID_SYSTEM_SCALE, 1, 3},
    {RID_MAX_DATA_LENGTH, 350, 2304},
    {RID_POWER_SAVE, 0, 1},
    {RID_POWER_SAVE_ALT, 0, 1},
    {RID_DEFAULT_KEY_ID, 0, 3},
    {RID_WEP_FLAGS, 0, 0xFF},         // and only the defined bits
    {RID_AUTHENTICATION, 1, 3},       // shared key only with privacy
    {RID_ROAMING_MODE, 1, 3},
    {RID_BEACON_PERIOD, 20, 1000},    // TU
    {RID_FRAG_THRESHOLD, 256, 2432},  // and even
    {RID_RTS_THRESHOLD, 0, 2432},
    {RID_TX_RATE_CONTROL, 1, 15},
    {RID_PROMISCUOUS, 0, 1},
    {RID_PREAMBLE_MODE, 1, 3},        // long, short, automatic
    {RID_BASIC_RATES, 0, 15},         // and among the supported; a network may mark none
    {RID_SUPPORTED_RATES, 1, 15},
    {RID_KEY_PRESENCE, 0, 15},
    {RID_HOST_SCAN_OFF, 0, 1},
};
// clang-format on

// WEP on, exclude unencrypted, host encrypts, IV change factor, host decrypts.
constexpr std::uint16_t kWepFlagBits = 0x01 | 0x02 | 0x10 | 0x60 | 0x80;
constexpr std::uint16_t kSharedKey = 2;
constexpr std::uint16_t kFirmwareIbss = 0;
constexpr std::uint16_t kFirstFirmwareIbssLevel = 5;
constexpr std::size_t kAddressWords = RID_MAC_ADDRESS_LENGTH - 1;
constexpr std::size_t kTextWords = RID_TEXT_LENGTH - 1;
constexpr std::size_t kShortKeyWords = RidDefaultKeyLength(5) - 1;
constexpr std::size_t kLongKeyWords = RidDefaultKeyLength(13) - 1;

const WordRange* FindWordRange(std::uint16_t rid) {
    const auto found = std::find_if(std::begin(kWordRanges), std::end(kWordRanges),
                                    [rid](const WordRange& range) { return range.rid == rid; });
    return found == std::end(kWordRanges) ? nullptr : found;
}

bool FitsRange(const WordRange& range, const Words& words) {
    return words.size() == 1 && words[0] >= range.min && words[0] <= range.max;
}

std::uint16_t CommittedWord(const RecordMap& committed, std::uint16_t rid) {
    const auto found = committed.find(rid);
    return found == committed.end() || found->second.empty() ? 0 : found->second[0];
}

// A station or network address: three words, not a group address (bit 0 of its first byte).
bool IsIndividualAddress(const Words& words) {
    return words.size() == kAddressWords && (words[0] & 0x0001) == 0;
}

bool IsNonZeroIndividualAddress(const Words& words) {
    return IsIndividualAddress(words) &&
           std::any_of(words.begin(), words.end(), [](std::uint16_t word) { return word != 0; });
}

// {text length 0..32, 32 text bytes}.
bool IsTextRecord(const Words& words) {
    return words.size() == kTextWords && words[0] <= RID_TEXT_MAX_BYTES;
}

// Rules beyond a single word's range.
bool ValueFits(std::uint16_t rid, const Words& words, const CardProfile& profile,
               const RecordMap& committed) {
    switch (rid) {
        case RID_PORT_TYPE:
            return PortTypeSupported(words[0], profile);
        case RID_OWN_CHANNEL:
            return ((profile.channel_mask >> (words[0] - 1)) & 1) != 0;
        case RID_WEP_FLAGS:
            return (words[0] & ~kWepFlagBits) == 0;
        case RID_AUTHENTICATION:
            return words[0] < kSharedKey || profile.privacy_implemented;
        case RID_FRAG_THRESHOLD:
            return words[0] % 2 == 0;
        case RID_BASIC_RATES:
            return (words[0] & ~CommittedWord(committed, RID_SUPPORTED_RATES)) == 0;
        case RID_OWN_MAC_ADDRESS:
            return IsNonZeroIndividualAddress(words);
        case RID_OWN_BSSID:
            return IsIndividualAddress(words);
        case RID_DESIRED_SSID:
        case RID_OWN_SSID:
        case RID_STATION_NAME:
            return IsTextRecord(words);
        case RID_MULTICAST_LIST:
            return words.size() % 3 == 0 && words.size() / 3 <= RID_MULTICAST_MAX_ADDRESSES;
        case RID_HOST_SCAN_REQUEST:
            return words.size() == RID_HOST_SCAN_REQUEST_LENGTH - 1u;
        case RID_SCAN_REQUEST:
            return words.size() == RID_SCAN_REQUEST_LENGTH - 1u;
        default:
            return !IsKeyRecord(rid) || words.size() == kShortKeyWords ||
                   words.size() == kLongKeyWords;
    }
}

}  // namespace

bool IsKeyRecord(std::uint16_t rid) {
    return rid >= RID_DEFAULT_KEY0 && rid < RID_DEFAULT_KEY0 + 4;
}

bool IsWepRecord(std::uint16_t rid) {
    return IsKeyRecord(rid) || rid == RID_DEFAULT_KEY_ID || rid == RID_WEP_FLAGS ||
           rid == RID_KEY_PRESENCE;
}

bool PortTypeSupported(std::uint16_t port_type, const CardProfile& profile) {
    switch (port_type) {
        case kFirmwareIbss:
            return profile.StationFirmwareLevel() >= kFirstFirmwareIbssLevel;
        case 1:
        case 3:
        case 4:
            return true;
        default:
            return false;
    }
}

CommandResult CheckRecordWrite(std::uint16_t rid, const Words& words, const CardProfile& profile,
                               const RecordMap& committed) {
    if (rid >= kFirstInformationRecord) {
        return CommandResult::kValueRefused;
    }
    if (!committed.contains(rid)) {
        return CommandResult::kNoSuchRecord;
    }
    const WordRange* range = FindWordRange(rid);
    if (range && !FitsRange(*range, words)) {
        return CommandResult::kValueRefused;
    }
    return ValueFits(rid, words, profile, committed) ? CommandResult::kSuccess
                                                     : CommandResult::kValueRefused;
}

}  // namespace hvw::card
