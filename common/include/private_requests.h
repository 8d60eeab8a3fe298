/*
 * Fixes the request numbers and payload values that a user program and the driver must agree on,
 * so changing one breaks every program built with the old value. A request is an OID plus a buffer
 * in one of the packed little-endian layouts of rid_record.h, mac_command_record.h, aux_record.h
 * or request_records.h, or a small scalar whose values are listed after the OIDs. MibRecord
 * requests add a second level of numbering, since one OID reaches many attributes through the
 * record's first field.
 */
#pragma once

// The driver's private request set: the OID numbers the utilities and the firmware tool send,
// and the values those requests carry. 0xFF01 and 0xFF02 numbers serve both directions; 0xFF03
// numbers have one per direction.

#include <cstdint>

// Card maintenance.
inline constexpr std::uint32_t OID_MAC_RID = 0xFF010181;
inline constexpr std::uint32_t OID_MAC_PDA = 0xFF010182;
// Carries the 8-byte MacCommandRecord. The status and responses overwrite the command and
// parameters in the same buffer, so a caller that wants to repeat the command must fill it again.
inline constexpr std::uint32_t OID_MAC_COMMAND = 0xFF010183;
inline constexpr std::uint32_t OID_MAC_AUX_ENABLE = 0xFF010184;
inline constexpr std::uint32_t OID_MAC_AUX_DISABLE = 0xFF010185;
// Carries an AuxRecord. An odd length loses its last byte: length 5 moves 5 / 2 = 2 words, or 4
// bytes.
inline constexpr std::uint32_t OID_MAC_AUX = 0xFF010186;
inline constexpr std::uint32_t OID_MAC_BLOCK_PROTOCOLS = 0xFF010187;
inline constexpr std::uint32_t OID_MAC_UNBLOCK_PROTOCOLS = 0xFF010188;
// The answer is two 16-bit ones, in bytes 01 00 01 00.
inline constexpr std::uint32_t OID_MAC_INTERFACE_VERSION = 0xFF010189;
inline constexpr std::uint32_t OID_MAC_AUX_WRITE = 0xFF01018B;
inline constexpr std::uint32_t OID_MAC_FLASH_WRITE = 0xFF01018C;
inline constexpr std::uint32_t OID_MAC_NETWORK_TYPE = 0xFF010194;
inline constexpr std::uint32_t OID_MAC_CURRENT_BSSID = 0xFF010195;
inline constexpr std::uint32_t OID_MAC_LINK_STATE = 0xFF010199;

// Status and settings.
inline constexpr std::uint32_t OID_MAC_ECHO = 0xFF020101;
inline constexpr std::uint32_t OID_MAC_PING = 0xFF020102;
inline constexpr std::uint32_t OID_MAC_TALLIES = 0xFF02018D;
// Needs 54 bytes. Words 14 and 17 are not written, so a caller should clear the buffer first or
// ignore them.
inline constexpr std::uint32_t OID_MAC_REGISTER_SNAPSHOT = 0xFF02018E;
// Carries a MibRecord, whose status field the driver fills in; MIB_STATUS_SUCCESS there is 0.
inline constexpr std::uint32_t OID_MAC_MIB = 0xFF020191;
inline constexpr std::uint32_t OID_MAC_FIRMWARE_VERSION = 0xFF020196;
inline constexpr std::uint32_t OID_MAC_FIRMWARE_IDENTITY = 0xFF020197;
inline constexpr std::uint32_t OID_MAC_REINITIALIZE = 0xFF020198;
inline constexpr std::uint32_t OID_MAC_ENCAPSULATION = 0xFF02019B;
inline constexpr std::uint32_t OID_MAC_WEP_MODE = 0xFF02019C;
inline constexpr std::uint32_t OID_MAC_TX_RATE = 0xFF02019D;
inline constexpr std::uint32_t OID_MAC_LINK_QUALITY = 0xFF02019E;
inline constexpr std::uint32_t OID_MAC_SIGNAL_LEVEL = 0xFF02019F;

// The interface library's notification services; the driver answers none of them.
inline constexpr std::uint32_t OID_MAC_MEMORY_SIZE = 0xFF020201;
inline constexpr std::uint32_t OID_MAC_MEMORY_ALLOCATE = 0xFF020202;
inline constexpr std::uint32_t OID_MAC_MEMORY_FREE = 0xFF020203;
inline constexpr std::uint32_t OID_MAC_MESSAGE_CREATE_QUEUE = 0xFF020301;
inline constexpr std::uint32_t OID_MAC_MESSAGE_DESTROY_QUEUE = 0xFF020302;
inline constexpr std::uint32_t OID_MAC_EVENT_CREATE = 0xFF020401;
inline constexpr std::uint32_t OID_MAC_EVENT_DESTROY = 0xFF020402;

// One number per direction.
inline constexpr std::uint32_t OID_MAC_DRIVER_DATE_GET = 0xFF030000;
// The direction can't be told from the low bit: here the get is odd and the set even, but
// OID_MAC_RADIO_GET is even and its set odd.
inline constexpr std::uint32_t OID_MAC_RID_GET = 0xFF030001;
inline constexpr std::uint32_t OID_MAC_RID_SET = 0xFF030002;
inline constexpr std::uint32_t OID_MAC_PDA_GET = 0xFF030003;
inline constexpr std::uint32_t OID_MAC_PDA_SET = 0xFF030004;
inline constexpr std::uint32_t OID_MAC_AUX_GET = 0xFF030005;
inline constexpr std::uint32_t OID_MAC_AUX_SET = 0xFF030006;
inline constexpr std::uint32_t OID_MAC_MIB_GET = 0xFF030007;
inline constexpr std::uint32_t OID_MAC_MIB_SET = 0xFF030008;
inline constexpr std::uint32_t OID_MAC_NETWORK_TYPE_GET = 0xFF030009;
inline constexpr std::uint32_t OID_MAC_NETWORK_TYPE_SET = 0xFF03000A;
inline constexpr std::uint32_t OID_MAC_ENCAPSULATION_GET = 0xFF03000B;
inline constexpr std::uint32_t OID_MAC_ENCAPSULATION_SET = 0xFF03000C;
inline constexpr std::uint32_t OID_MAC_WEP_MODE_GET = 0xFF03000D;
inline constexpr std::uint32_t OID_MAC_WEP_MODE_SET = 0xFF03000E;
inline constexpr std::uint32_t OID_MAC_TX_RATE_GET = 0xFF03000F;
inline constexpr std::uint32_t OID_MAC_TX_RATE_SET = 0xFF030010;
inline constexpr std::uint32_t OID_MAC_CHANNEL_MASK_GET = 0xFF030011;
inline constexpr std::uint32_t OID_MAC_TALLIES_GET = 0xFF030018;
inline constexpr std::uint32_t OID_MAC_RADIO_GET = 0xFF030020;
inline constexpr std::uint32_t OID_MAC_RADIO_SET = 0xFF030021;
// The 12 bytes match the serial number record, where L = 7 counts the rid word and 6 data words.
inline constexpr std::uint32_t OID_MAC_SERIAL_NUMBER_GET = 0xFF030022;
inline constexpr std::uint32_t OID_MAC_ENCRYPTION_SEEN_GET = 0xFF030023;

// Link state (16-bit); 2 and 3 are never reported.
inline constexpr std::uint16_t LINK_STATE_NONE = 0;
// These are not RID_PORT_STATUS values and must not be compared with them: port status 4 counts as
// connected, while link state 4 means searching.
inline constexpr std::uint16_t LINK_STATE_CONNECTED = 1;
inline constexpr std::uint16_t LINK_STATE_SEARCHING = 4;
inline constexpr std::uint16_t LINK_STATE_NOT_CONNECTED = 5;
inline constexpr std::uint16_t LINK_STATE_NO_INTERRUPTS = 6;
inline constexpr std::uint16_t LINK_STATE_DISASSOCIATED = 8;

// Network type (one byte); a set stores every value above 1 as NETWORK_TYPE_ADHOC_DEMO.
inline constexpr std::uint8_t NETWORK_TYPE_ADHOC = 0;
inline constexpr std::uint8_t NETWORK_TYPE_INFRASTRUCTURE = 1;
// A set of 2 is therefore stored as 3.
inline constexpr std::uint8_t NETWORK_TYPE_ADHOC_DEMO = 3;

// WEP mode (one byte): non-zero is on; bit 2 selects 13-byte keys, else 5-byte keys.
inline constexpr std::uint8_t WEP_MODE_OFF = 0;
inline constexpr std::uint8_t WEP_MODE_64BIT = 2;
// 6 & WEP_MODE_LONG_KEYS is 4, giving 13-byte keys; 2 & 4 is 0, giving 5-byte keys.
inline constexpr std::uint8_t WEP_MODE_128BIT = 6;
inline constexpr std::uint8_t WEP_MODE_LONG_KEYS = 0x04;

// Transmit rate mask (16-bit).
inline constexpr std::uint16_t TX_RATE_1M = 0x1;
inline constexpr std::uint16_t TX_RATE_2M = 0x2;
inline constexpr std::uint16_t TX_RATE_5_5M = 0x4;
inline constexpr std::uint16_t TX_RATE_11M = 0x8;
// The four rate bits together: 1 + 2 + 4 + 8 = 15.
inline constexpr std::uint16_t TX_RATE_ALL = 0xF;

// 802.11 MIB attributes of the MibRecord requests: subtree, table, entry, attribute.
inline constexpr std::uint32_t MIB_PRIVACY_OPTION_IMPLEMENTED = 0x01010107;
// One byte per level, highest first: 0x01010108 is subtree 1, table 1, entry 1, attribute 8.
inline constexpr std::uint32_t MIB_POWER_MANAGEMENT_MODE = 0x01010108;
inline constexpr std::uint32_t MIB_DESIRED_SSID = 0x01010109;
inline constexpr std::uint32_t MIB_DESIRED_BSS_TYPE = 0x0101010A;
inline constexpr std::uint32_t MIB_WEP_DEFAULT_KEY_INDEX = 0x01030101;
inline constexpr std::uint32_t MIB_WEP_DEFAULT_KEY_VALUE = 0x01030102;
inline constexpr std::uint32_t MIB_PRIVACY_INVOKED = 0x01050101;
inline constexpr std::uint32_t MIB_WEP_DEFAULT_KEY_ID = 0x01050102;
inline constexpr std::uint32_t MIB_EXCLUDE_UNENCRYPTED = 0x01050104;
inline constexpr std::uint32_t MIB_RTS_THRESHOLD = 0x02010102;
inline constexpr std::uint32_t MIB_FRAGMENTATION_THRESHOLD = 0x02010105;
// 3, 4, 13 and 14 are also the TallyBlock indices of the transmit and receive volume counters.
inline constexpr std::uint32_t MIB_TX_TALLY3 = 0x02020110;
inline constexpr std::uint32_t MIB_TX_TALLY4 = 0x02020111;
inline constexpr std::uint32_t MIB_RX_TALLY13 = 0x02020112;
inline constexpr std::uint32_t MIB_RX_TALLY14 = 0x02020113;
inline constexpr std::uint32_t MIB_PHY_TYPE = 0x04010101;
inline constexpr std::uint32_t MIB_CURRENT_REG_DOMAIN = 0x04010102;
inline constexpr std::uint32_t MIB_CURRENT_CHANNEL = 0x04050101;
