#pragma once

// The payloads of the 802.11 and power-management requests as byte layouts (little-endian,
// packed as NDIS lays them out), and the enumeration values they carry.

#include "ndis/ndis_types.h"

// NDIS_802_11_NETWORK_INFRASTRUCTURE.
inline constexpr ULONG Ndis802_11IBSS = 0;
inline constexpr ULONG Ndis802_11Infrastructure = 1;
inline constexpr ULONG Ndis802_11AutoUnknown = 2;
// NDIS_802_11_NETWORK_TYPE.
inline constexpr ULONG Ndis802_11FH = 0;
inline constexpr ULONG Ndis802_11DS = 1;
// NDIS_802_11_AUTHENTICATION_MODE.
inline constexpr ULONG Ndis802_11AuthModeOpen = 0;
inline constexpr ULONG Ndis802_11AuthModeShared = 1;
inline constexpr ULONG Ndis802_11AuthModeAutoSwitch = 2;
// NDIS_802_11_WEP_STATUS.
inline constexpr ULONG Ndis802_11WEPEnabled = 0;
inline constexpr ULONG Ndis802_11WEPDisabled = 1;
inline constexpr ULONG Ndis802_11WEPKeyAbsent = 2;
inline constexpr ULONG Ndis802_11WEPNotSupported = 3;
// NDIS_802_11_RELOAD_DEFAULTS.
inline constexpr ULONG Ndis802_11ReloadWEPKeys = 0;

// NDIS_802_11_SSID: {SsidLength, Ssid[32]}.
inline constexpr ULONG NDIS_802_11_SSID_LENGTH_OFFSET = 0;
inline constexpr ULONG NDIS_802_11_SSID_BYTES_OFFSET = 4;
inline constexpr ULONG NDIS_802_11_SSID_MAX = 32;
inline constexpr ULONG NDIS_802_11_SSID_SIZE = 36;

// NDIS_802_11_CONFIGURATION_FH: {Length, HopPattern, HopSet, DwellTime}.
inline constexpr ULONG NDIS_802_11_CONFIGURATION_FH_SIZE = 16;
// NDIS_802_11_CONFIGURATION: {Length, BeaconPeriod, ATIMWindow, DSConfig (kHz), FHConfig}.
inline constexpr ULONG NDIS_802_11_CONFIGURATION_LENGTH_OFFSET = 0;
inline constexpr ULONG NDIS_802_11_CONFIGURATION_BEACON_PERIOD_OFFSET = 4;
inline constexpr ULONG NDIS_802_11_CONFIGURATION_ATIM_WINDOW_OFFSET = 8;
inline constexpr ULONG NDIS_802_11_CONFIGURATION_DS_CONFIG_OFFSET = 12;
inline constexpr ULONG NDIS_802_11_CONFIGURATION_FH_OFFSET = 16;
inline constexpr ULONG NDIS_802_11_CONFIGURATION_SIZE = 32;

// NDIS_802_11_WEP: {Length, KeyIndex (bit 31: transmit key), KeyLength, KeyMaterial}.
inline constexpr ULONG NDIS_802_11_WEP_LENGTH_OFFSET = 0;
inline constexpr ULONG NDIS_802_11_WEP_KEY_INDEX_OFFSET = 4;
inline constexpr ULONG NDIS_802_11_WEP_KEY_LENGTH_OFFSET = 8;
inline constexpr ULONG NDIS_802_11_WEP_KEY_OFFSET = 12;
inline constexpr ULONG NDIS_802_11_WEP_TRANSMIT_KEY = 0x80000000;

// NDIS_802_11_BSSID_LIST: {NumberOfItems, NDIS_WLAN_BSSID items}.
inline constexpr ULONG NDIS_802_11_BSSID_LIST_ITEMS_OFFSET = 4;
// NDIS_WLAN_BSSID: {Length, MacAddress[6], Reserved[2], Ssid, Privacy, Rssi, NetworkTypeInUse,
// Configuration, InfrastructureMode, SupportedRates[8]}.
inline constexpr ULONG NDIS_WLAN_BSSID_LENGTH_OFFSET = 0;
inline constexpr ULONG NDIS_WLAN_BSSID_MAC_OFFSET = 4;
inline constexpr ULONG NDIS_WLAN_BSSID_SSID_OFFSET = 12;
inline constexpr ULONG NDIS_WLAN_BSSID_PRIVACY_OFFSET = 48;
inline constexpr ULONG NDIS_WLAN_BSSID_RSSI_OFFSET = 52;
inline constexpr ULONG NDIS_WLAN_BSSID_NETWORK_TYPE_OFFSET = 56;
inline constexpr ULONG NDIS_WLAN_BSSID_CONFIGURATION_OFFSET = 60;
inline constexpr ULONG NDIS_WLAN_BSSID_INFRASTRUCTURE_OFFSET = 92;
inline constexpr ULONG NDIS_WLAN_BSSID_RATES_OFFSET = 96;
inline constexpr ULONG NDIS_WLAN_BSSID_RATES = 8;
inline constexpr ULONG NDIS_WLAN_BSSID_SIZE = 104;

// NDIS_PNP_CAPABILITIES: {Flags, MinMagicPacketWakeUp, MinPatternWakeUp, MinLinkChangeWakeUp}.
inline constexpr ULONG NDIS_PNP_CAPABILITIES_SIZE = 16;

static_assert(NDIS_802_11_SSID_BYTES_OFFSET + NDIS_802_11_SSID_MAX == NDIS_802_11_SSID_SIZE);
static_assert(NDIS_802_11_CONFIGURATION_FH_OFFSET + NDIS_802_11_CONFIGURATION_FH_SIZE ==
              NDIS_802_11_CONFIGURATION_SIZE);
static_assert(NDIS_WLAN_BSSID_SSID_OFFSET + NDIS_802_11_SSID_SIZE ==
              NDIS_WLAN_BSSID_PRIVACY_OFFSET);
static_assert(NDIS_WLAN_BSSID_CONFIGURATION_OFFSET + NDIS_802_11_CONFIGURATION_SIZE ==
              NDIS_WLAN_BSSID_INFRASTRUCTURE_OFFSET);
static_assert(NDIS_WLAN_BSSID_RATES_OFFSET + NDIS_WLAN_BSSID_RATES == NDIS_WLAN_BSSID_SIZE);
