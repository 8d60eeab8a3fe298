#pragma once

// Configuration and information records of the MAC controller's firmware (RidRecord's rid) and,
// where the system checks or sets it, the record length L in words (the rid word and the data).

#include <cstdint>

inline constexpr std::uint16_t RID_PORT_TYPE = 0xFC00;
inline constexpr std::uint16_t RID_OWN_MAC_ADDRESS = 0xFC01;
inline constexpr std::uint16_t RID_DESIRED_SSID = 0xFC02;
inline constexpr std::uint16_t RID_OWN_CHANNEL = 0xFC03;
inline constexpr std::uint16_t RID_OWN_SSID = 0xFC04;
inline constexpr std::uint16_t RID_ATIM_WINDOW = 0xFC05;
inline constexpr std::uint16_t RID_SYSTEM_SCALE = 0xFC06;
inline constexpr std::uint16_t RID_MAX_DATA_LENGTH = 0xFC07;
inline constexpr std::uint16_t RID_POWER_SAVE = 0xFC09;
inline constexpr std::uint16_t RID_POWER_SAVE_ALT = 0xFC0A;
inline constexpr std::uint16_t RID_STATION_NAME = 0xFC0E;
inline constexpr std::uint16_t RID_DEFAULT_KEY_ID = 0xFC23;
inline constexpr std::uint16_t RID_DEFAULT_KEY0 = 0xFC24;  // keys 0..3 are RID_DEFAULT_KEY0 + n
inline constexpr std::uint16_t RID_WEP_FLAGS = 0xFC28;
inline constexpr std::uint16_t RID_AUTHENTICATION = 0xFC2A;
inline constexpr std::uint16_t RID_ROAMING_MODE = 0xFC2D;
inline constexpr std::uint16_t RID_BEACON_PERIOD = 0xFC33;
inline constexpr std::uint16_t RID_OWN_BSSID = 0xFC41;
inline constexpr std::uint16_t RID_MULTICAST_LIST = 0xFC80;
inline constexpr std::uint16_t RID_FRAG_THRESHOLD = 0xFC82;
inline constexpr std::uint16_t RID_RTS_THRESHOLD = 0xFC83;
inline constexpr std::uint16_t RID_TX_RATE_CONTROL = 0xFC84;
inline constexpr std::uint16_t RID_PROMISCUOUS = 0xFC85;
inline constexpr std::uint16_t RID_PREAMBLE_MODE = 0xFCB0;
inline constexpr std::uint16_t RID_BASIC_RATES = 0xFCB3;
inline constexpr std::uint16_t RID_SUPPORTED_RATES = 0xFCB4;
inline constexpr std::uint16_t RID_KEY_PRESENCE = 0xFCB6;
inline constexpr std::uint16_t RID_HOST_SCAN_OFF = 0xFCE0;
inline constexpr std::uint16_t RID_HOST_SCAN_REQUEST = 0xFCE1;
inline constexpr std::uint16_t RID_SCAN_REQUEST = 0xFCE5;
inline constexpr std::uint16_t RID_DOWNLOAD_BUFFER = 0xFD01;
inline constexpr std::uint16_t RID_PRIMARY_IDENTITY = 0xFD02;
inline constexpr std::uint16_t RID_PRIMARY_SUPPLIER_RANGE = 0xFD03;
inline constexpr std::uint16_t RID_MAC_IDENTITY = 0xFD04;
inline constexpr std::uint16_t RID_SERIAL_NUMBER = 0xFD0A;
inline constexpr std::uint16_t RID_MODEM_SUPPLIER_RANGE = 0xFD0C;
inline constexpr std::uint16_t RID_CONTROLLER_SUPPLIER_RANGE = 0xFD0D;
inline constexpr std::uint16_t RID_CHANNEL_LIST = 0xFD10;
inline constexpr std::uint16_t RID_REGULATORY_DOMAIN = 0xFD11;
inline constexpr std::uint16_t RID_STATION_IDENTITY = 0xFD20;
inline constexpr std::uint16_t RID_STATION_SUPPLIER_RANGE = 0xFD21;
inline constexpr std::uint16_t RID_MODEM_ACTOR_RANGE = 0xFD22;
inline constexpr std::uint16_t RID_CONTROLLER_ACTOR_RANGE = 0xFD23;
inline constexpr std::uint16_t RID_PORT_STATUS = 0xFD40;
inline constexpr std::uint16_t RID_CURRENT_BSSID = 0xFD42;
inline constexpr std::uint16_t RID_COMMS_QUALITY = 0xFD43;
inline constexpr std::uint16_t RID_CURRENT_TX_RATE = 0xFD44;
inline constexpr std::uint16_t RID_PRIVACY_IMPLEMENTED = 0xFD4F;
inline constexpr std::uint16_t RID_DBM_QUALITY = 0xFD51;
inline constexpr std::uint16_t RID_AUTH_STATE = 0xFD8A;
inline constexpr std::uint16_t RID_PHY_TYPE = 0xFDC0;
inline constexpr std::uint16_t RID_CURRENT_CHANNEL = 0xFDC1;
inline constexpr std::uint16_t RID_BUILD_SEQUENCE = 0xFFFE;
inline constexpr std::uint16_t RID_FIRMWARE_ID = 0xFFFF;

// Record lengths L (words after the length word). One data word records have L = 2.
inline constexpr std::uint16_t RID_WORD_LENGTH = 2;
inline constexpr std::uint16_t RID_MAC_ADDRESS_LENGTH =
    4;  // RID_OWN_MAC_ADDRESS, _OWN_BSSID, _CURRENT_BSSID
inline constexpr std::uint16_t RID_TEXT_LENGTH =
    18;  // {text length 0..32, 32 text bytes}: SSIDs, station name
inline constexpr std::uint16_t RID_TEXT_MAX_BYTES = 32;
inline constexpr std::uint16_t RID_IDENTITY_LENGTH = 5;  // {component id, variant, major, minor}
inline constexpr std::uint16_t RID_RANGE_LENGTH = 6;     // {role, id, variant, bottom, top}
inline constexpr std::uint16_t RID_SERIAL_NUMBER_LENGTH = 7;
inline constexpr std::uint16_t RID_SERIAL_NUMBER_BYTES = 12;
inline constexpr std::uint16_t RID_DOWNLOAD_BUFFER_LENGTH = 4;  // {page, offset, length}
inline constexpr std::uint16_t RID_BUILD_SEQUENCE_LENGTH = 3;
inline constexpr std::uint16_t RID_HOST_SCAN_REQUEST_LENGTH = 3;
inline constexpr std::uint16_t RID_SCAN_REQUEST_LENGTH = 19;
inline constexpr std::uint16_t RID_MIN_LIST_LENGTH =
    2;  // RID_CHANNEL_LIST, _REGULATORY_DOMAIN, _FIRMWARE_ID
inline constexpr std::uint16_t RID_MULTICAST_MAX_ADDRESSES = 16;

// A WEP key of key_bytes (5 or 13), zero-padded to whole words.
constexpr std::uint16_t RidDefaultKeyLength(std::uint16_t key_bytes) {
    return static_cast<std::uint16_t>((key_bytes + 1) / 2 + 1);
}
// A multicast list of n addresses (3 words each).
constexpr std::uint16_t RidMulticastListLength(std::uint16_t addresses) {
    return static_cast<std::uint16_t>(3 * addresses + 1);
}
