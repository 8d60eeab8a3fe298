/*
 * Builds the map of records a card starts with, from fixed defaults and the fields of its profile.
 * Small helpers turn addresses, texts, identities and ranges into the 16-bit words that records
 * hold. Three later steps then change the map, and their order counts: empty key slots are added,
 * WEP records are dropped if the card has no privacy, and the profile's overrides come last so
 * that they win over everything before them.
 */
#include "default_records.h"

#include <string_view>

#include "record_ids.h"
#include "record_rules.h"

namespace hvw::card {
namespace {

using Words = std::vector<std::uint16_t>;

// Bytes packed two to a word, low byte first, zero-padded to `words` words.
Words PackBytes(std::string_view bytes, std::size_t words) {
    Words packed(words, 0);
    // Bytes past the last word are dropped without notice, so a long serial number is cut to its
    // record's size.
    for (std::size_t i = 0; i < bytes.size() && i / 2 < words; ++i) {
        // The cast to an unsigned byte keeps a negative char from filling the high bits. With two
        // words, "abc" becomes 0x6261, 0x0063.
        packed[i / 2] |=
            static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[i]) << (8 * (i % 2)));
    }
    return packed;
}

Words MacAddressWords(const std::array<std::uint8_t, 6>& address) {
    return PackBytes(
        std::string_view(reinterpret_cast<const char*>(address.data()), address.size()), 3);
}

// {text length, 32 text bytes}.
Words EmptyText() {
    // Parentheses matter here: braces would make a list of two words instead of a run of zeros.
    return Words(RID_TEXT_LENGTH - 1, 0);
}

Words Identity(const ComponentIdentity& identity) {
    return {identity.component_id, identity.variant, identity.major, identity.minor};
}

Words Range(const ComponentRange& range) {
    return {range.role, range.interface_id, range.variant, range.bottom, range.top};
}

// A zero word, then the text and its NUL: the driver takes the text after the first zero word.
Words FirmwareId(const std::string& text) {
    Words words = {0};
    // Half the size plus one leaves room for at least one zero byte: "ab" takes 2 words, the
    // second all zero, and "abc" also takes 2, with the NUL in the high byte of the second.
    const Words packed = PackBytes(text, text.size() / 2 + 1);
    words.insert(words.end(), packed.begin(), packed.end());
    return words;
}

// Records hold unsigned words, so -100 is stored as its two's complement, 0xFF9C.
constexpr std::uint16_t kNoSignalDbm = static_cast<std::uint16_t>(-100);

}  // namespace

RecordMap DefaultRecords(const CardProfile& profile) {
    const Words zero_address(3, 0);
    RecordMap records = {
        {RID_PORT_TYPE, {1}},
        {RID_OWN_MAC_ADDRESS, MacAddressWords(profile.mac_address)},
        {RID_DESIRED_SSID, EmptyText()},
        {RID_OWN_CHANNEL, {3}},
        {RID_OWN_SSID, EmptyText()},
        {RID_ATIM_WINDOW, {0}},
        {RID_SYSTEM_SCALE, {1}},
        {RID_MAX_DATA_LENGTH, {2304}},
        {RID_POWER_SAVE, {0}},
        {RID_POWER_SAVE_ALT, {0}},
        {RID_STATION_NAME, EmptyText()},
        {RID_DEFAULT_KEY_ID, {0}},
        {RID_WEP_FLAGS, {0}},
        {RID_AUTHENTICATION, {1}},
        {RID_ROAMING_MODE, {1}},
        {RID_BEACON_PERIOD, {100}},
        {RID_OWN_BSSID, zero_address},
        {RID_MULTICAST_LIST, {}},
        {RID_FRAG_THRESHOLD, {2346}},
        {RID_RTS_THRESHOLD, {2347}},
        {RID_TX_RATE_CONTROL, {15}},
        {RID_PROMISCUOUS, {0}},
        {RID_PREAMBLE_MODE, {0}},
        {RID_BASIC_RATES, {3}},
        {RID_SUPPORTED_RATES, {15}},
        {RID_KEY_PRESENCE, {0}},
        {RID_HOST_SCAN_OFF, {0}},
        {RID_HOST_SCAN_REQUEST, {0, 0}},
        {RID_SCAN_REQUEST, Words(RID_SCAN_REQUEST_LENGTH - 1, 0)},
        {RID_DOWNLOAD_BUFFER,
         Words(profile.download_buffer.begin(), profile.download_buffer.end())},
        {RID_PRIMARY_IDENTITY, Identity(profile.primary_identity)},
        {RID_PRIMARY_SUPPLIER_RANGE, Range(profile.primary_supplier)},
        {RID_MAC_IDENTITY, Identity(profile.mac_identity)},
        {RID_SERIAL_NUMBER, PackBytes(profile.serial_number, RID_SERIAL_NUMBER_LENGTH - 1)},
        {RID_MODEM_SUPPLIER_RANGE, Range(profile.modem_supplier)},
        {RID_CONTROLLER_SUPPLIER_RANGE, Range(profile.controller_supplier)},
        {RID_CHANNEL_LIST, {profile.channel_mask}},
        {RID_REGULATORY_DOMAIN, {1, profile.regulatory_domain}},
        {RID_STATION_IDENTITY, Identity(profile.station_identity)},
        {RID_STATION_SUPPLIER_RANGE, Range(profile.station_supplier)},
        {RID_MODEM_ACTOR_RANGE, Range(profile.modem_actor)},
        {RID_CONTROLLER_ACTOR_RANGE, Range(profile.controller_actor)},
        {RID_PORT_STATUS, {1}},  // disabled
        {RID_CURRENT_BSSID, zero_address},
        {RID_COMMS_QUALITY, {0, 0, 0}},
        {RID_CURRENT_TX_RATE, {1}},
        {RID_PRIVACY_IMPLEMENTED, {static_cast<std::uint16_t>(profile.privacy_implemented)}},
        {RID_DBM_QUALITY, {0, kNoSignalDbm, kNoSignalDbm}},
        {RID_AUTH_STATE, {1}},
        {RID_PHY_TYPE, {profile.phy_type}},
        {RID_CURRENT_CHANNEL, {3}},
        {RID_BUILD_SEQUENCE, {1, profile.firmware_build}},
        {RID_FIRMWARE_ID, FirmwareId(profile.firmware_id_text)},
    };
    // Every key slot starts empty (no key words) until the host writes a key into it.
    for (std::uint16_t key = 0; key < 4; ++key) {
        // An empty entry is still a record, unlike an absent one. The slots are added ahead of the
        // privacy step, so that step tests them too.
        records[static_cast<std::uint16_t>(RID_DEFAULT_KEY0 + key)] = {};
    }
    if (!profile.privacy_implemented) {
        std::erase_if(records, [](const auto& record) { return IsWepRecord(record.first); });
    }
    // An override with words replaces a record or adds one, even one that the privacy step took
    // out. One without words removes the record, and nothing happens if it is already absent.
    for (const auto& [rid, words] : profile.record_overrides) {
        if (words) {
            records[rid] = *words;
        } else {
            records.erase(rid);
        }
    }
    return records;
}

}  // namespace hvw::card
