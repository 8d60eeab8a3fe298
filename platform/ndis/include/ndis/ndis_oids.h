/*
 * Gives names to the numeric object identifiers, flag bits and state values that a miniport and
 * NDIS exchange in information requests. An identifier arrives as the `oid` argument of the
 * miniport's query or set handler, which picks the matching case and reads or fills the request
 * buffer. The constants further down are contents of such buffers, not identifiers, so the two
 * groups must not be mixed even though both are plain ULONG values. The numbers are a binary
 * contract with NDIS and its callers, so changing one breaks requests without a compile error.
 */
#pragma once

// The standard NDIS object identifiers a connectionless 802.3 miniport with the 802.11
// extensions answers, and the values and flags their payloads carry.

#include "ndis/ndis_types.h"

using NDIS_OID = ULONG;

// General, required.
inline constexpr NDIS_OID OID_GEN_SUPPORTED_LIST = 0x00010101;
inline constexpr NDIS_OID OID_GEN_HARDWARE_STATUS = 0x00010102;
inline constexpr NDIS_OID OID_GEN_MEDIA_SUPPORTED = 0x00010103;
inline constexpr NDIS_OID OID_GEN_MEDIA_IN_USE = 0x00010104;
// Look-ahead sizes count the bytes after the media header, the same data NdisMEthIndicateReceive
// takes as its look-ahead buffer.
inline constexpr NDIS_OID OID_GEN_MAXIMUM_LOOKAHEAD = 0x00010105;
// Excludes the media header, unlike OID_GEN_MAXIMUM_TOTAL_SIZE: for standard Ethernet 1500 here
// and 1514 there, the difference being the 14-byte header.
inline constexpr NDIS_OID OID_GEN_MAXIMUM_FRAME_SIZE = 0x00010106;
// Counted in units of 100 bit/s, so 11 Mbit/s is reported as 110000.
inline constexpr NDIS_OID OID_GEN_LINK_SPEED = 0x00010107;
inline constexpr NDIS_OID OID_GEN_TRANSMIT_BUFFER_SPACE = 0x00010108;
inline constexpr NDIS_OID OID_GEN_RECEIVE_BUFFER_SPACE = 0x00010109;
inline constexpr NDIS_OID OID_GEN_TRANSMIT_BLOCK_SIZE = 0x0001010A;
inline constexpr NDIS_OID OID_GEN_RECEIVE_BLOCK_SIZE = 0x0001010B;
inline constexpr NDIS_OID OID_GEN_VENDOR_ID = 0x0001010C;
inline constexpr NDIS_OID OID_GEN_VENDOR_DESCRIPTION = 0x0001010D;
// Both queried and set; the payload is a mask of the NDIS_PACKET_TYPE bits below.
inline constexpr NDIS_OID OID_GEN_CURRENT_PACKET_FILTER = 0x0001010E;
inline constexpr NDIS_OID OID_GEN_CURRENT_LOOKAHEAD = 0x0001010F;
// The NDIS version the miniport uses, major number in the high byte, so 5.1 is 0x0501; the
// driver's own version goes in OID_GEN_VENDOR_DRIVER_VERSION.
inline constexpr NDIS_OID OID_GEN_DRIVER_VERSION = 0x00010110;
inline constexpr NDIS_OID OID_GEN_MAXIMUM_TOTAL_SIZE = 0x00010111;
inline constexpr NDIS_OID OID_GEN_PROTOCOL_OPTIONS = 0x00010112;
inline constexpr NDIS_OID OID_GEN_MAC_OPTIONS = 0x00010113;
inline constexpr NDIS_OID OID_GEN_MEDIA_CONNECT_STATUS = 0x00010114;
// The largest packet array the miniport accepts in one call of its SendPacketsHandler.
inline constexpr NDIS_OID OID_GEN_MAXIMUM_SEND_PACKETS = 0x00010115;
inline constexpr NDIS_OID OID_GEN_VENDOR_DRIVER_VERSION = 0x00010116;
inline constexpr NDIS_OID OID_GEN_SUPPORTED_GUIDS = 0x00010117;
inline constexpr NDIS_OID OID_GEN_MACHINE_NAME = 0x0001021A;
inline constexpr NDIS_OID OID_GEN_MEDIA_CAPABILITIES = 0x00010201;
inline constexpr NDIS_OID OID_GEN_PHYSICAL_MEDIUM = 0x00010202;

// General statistics.
inline constexpr NDIS_OID OID_GEN_XMIT_OK = 0x00020101;
inline constexpr NDIS_OID OID_GEN_RCV_OK = 0x00020102;
inline constexpr NDIS_OID OID_GEN_XMIT_ERROR = 0x00020103;
inline constexpr NDIS_OID OID_GEN_RCV_ERROR = 0x00020104;
inline constexpr NDIS_OID OID_GEN_RCV_NO_BUFFER = 0x00020105;

// 802.3.
inline constexpr NDIS_OID OID_802_3_PERMANENT_ADDRESS = 0x01010101;
inline constexpr NDIS_OID OID_802_3_CURRENT_ADDRESS = 0x01010102;
// A set replaces the whole list rather than adding to it. The payload is packed 6-byte addresses,
// so three addresses take 18 bytes and a length that isn't a multiple of 6 is invalid.
inline constexpr NDIS_OID OID_802_3_MULTICAST_LIST = 0x01010103;
inline constexpr NDIS_OID OID_802_3_MAXIMUM_LIST_SIZE = 0x01010104;
inline constexpr NDIS_OID OID_802_3_MAC_OPTIONS = 0x01010105;
inline constexpr NDIS_OID OID_802_3_RCV_ERROR_ALIGNMENT = 0x01020101;
inline constexpr NDIS_OID OID_802_3_XMIT_ONE_COLLISION = 0x01020102;
inline constexpr NDIS_OID OID_802_3_XMIT_MORE_COLLISIONS = 0x01020103;

// Power management.
inline constexpr NDIS_OID OID_PNP_CAPABILITIES = 0xFD010100;
inline constexpr NDIS_OID OID_PNP_SET_POWER = 0xFD010101;
// Asks whether the device can go to the given state; the change itself comes with
// OID_PNP_SET_POWER.
inline constexpr NDIS_OID OID_PNP_QUERY_POWER = 0xFD010102;

// 802.11.
inline constexpr NDIS_OID OID_802_11_BSSID = 0x0D010101;
inline constexpr NDIS_OID OID_802_11_SSID = 0x0D010102;
inline constexpr NDIS_OID OID_802_11_NETWORK_TYPE_IN_USE = 0x0D010204;
inline constexpr NDIS_OID OID_802_11_RSSI = 0x0D010206;
inline constexpr NDIS_OID OID_802_11_INFRASTRUCTURE_MODE = 0x0D010108;
inline constexpr NDIS_OID OID_802_11_SUPPORTED_RATES = 0x0D01020E;
inline constexpr NDIS_OID OID_802_11_CONFIGURATION = 0x0D010211;
inline constexpr NDIS_OID OID_802_11_ADD_WEP = 0x0D010113;
inline constexpr NDIS_OID OID_802_11_REMOVE_WEP = 0x0D010114;
inline constexpr NDIS_OID OID_802_11_DISASSOCIATE = 0x0D010115;
inline constexpr NDIS_OID OID_802_11_BSSID_LIST = 0x0D010217;
inline constexpr NDIS_OID OID_802_11_AUTHENTICATION_MODE = 0x0D010118;
// Only starts a scan; the networks found are read afterwards with OID_802_11_BSSID_LIST.
inline constexpr NDIS_OID OID_802_11_BSSID_LIST_SCAN = 0x0D01011A;
inline constexpr NDIS_OID OID_802_11_WEP_STATUS = 0x0D01011B;
inline constexpr NDIS_OID OID_802_11_RELOAD_DEFAULTS = 0x0D01011C;

// Packet filter bits.
inline constexpr ULONG NDIS_PACKET_TYPE_DIRECTED = 0x0001;
inline constexpr ULONG NDIS_PACKET_TYPE_MULTICAST = 0x0002;
inline constexpr ULONG NDIS_PACKET_TYPE_ALL_MULTICAST = 0x0004;
// Bits combine with OR: directed, multicast and broadcast together give 0x0001 | 0x0002 | 0x0008 =
// 0x000B.
inline constexpr ULONG NDIS_PACKET_TYPE_BROADCAST = 0x0008;
inline constexpr ULONG NDIS_PACKET_TYPE_SOURCE_ROUTING = 0x0010;
inline constexpr ULONG NDIS_PACKET_TYPE_PROMISCUOUS = 0x0020;
inline constexpr ULONG NDIS_PACKET_TYPE_SMT = 0x0040;
inline constexpr ULONG NDIS_PACKET_TYPE_ALL_LOCAL = 0x0080;
inline constexpr ULONG NDIS_PACKET_TYPE_GROUP = 0x1000;
inline constexpr ULONG NDIS_PACKET_TYPE_ALL_FUNCTIONAL = 0x2000;
inline constexpr ULONG NDIS_PACKET_TYPE_FUNCTIONAL = 0x4000;
inline constexpr ULONG NDIS_PACKET_TYPE_MAC_FRAME = 0x8000;

// OID_GEN_MAC_OPTIONS bits.
inline constexpr ULONG NDIS_MAC_OPTION_COPY_LOOKAHEAD_DATA = 0x0001;
inline constexpr ULONG NDIS_MAC_OPTION_RECEIVE_SERIALIZED = 0x0002;
inline constexpr ULONG NDIS_MAC_OPTION_TRANSFERS_NOT_PEND = 0x0004;
// Tells NDIS that the miniport doesn't loop sent packets back itself, leaving loopback to NDIS.
inline constexpr ULONG NDIS_MAC_OPTION_NO_LOOPBACK = 0x0008;

// OID_GEN_MEDIA_CAPABILITIES bits, OID_GEN_MEDIA_CONNECT_STATUS and OID_GEN_PHYSICAL_MEDIUM.
inline constexpr ULONG NDIS_MEDIA_CAP_TRANSMIT = 0x0001;
inline constexpr ULONG NDIS_MEDIA_CAP_RECEIVE = 0x0002;
// Connected is 0, so the value can't be tested as a "link is up" boolean.
inline constexpr ULONG NdisMediaStateConnected = 0;
inline constexpr ULONG NdisMediaStateDisconnected = 1;
inline constexpr ULONG NdisPhysicalMediumUnspecified = 0;
inline constexpr ULONG NdisPhysicalMediumWirelessLan = 1;
inline constexpr ULONG NdisHardwareStatusReady = 0;

// Device power states (OID_PNP_SET_POWER, OID_PNP_QUERY_POWER).
inline constexpr ULONG NdisDeviceStateUnspecified = 0;
// Values run one ahead of the D number because 0 means unspecified: D0 is 1 and D3 is 4.
inline constexpr ULONG NdisDeviceStateD0 = 1;
inline constexpr ULONG NdisDeviceStateD1 = 2;
inline constexpr ULONG NdisDeviceStateD2 = 3;
inline constexpr ULONG NdisDeviceStateD3 = 4;
