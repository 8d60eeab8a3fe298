#pragma once

// The MAC controller's register file: byte offsets of its 16-bit registers as I/O ports (access
// modes 0 and 1). Memory-mapped controllers (access mode 2) place register r at window + 2 * r.

#include <cstdint>

inline constexpr std::uint16_t REG_COMMAND = 0x00;
inline constexpr std::uint16_t REG_PARAM0 = 0x02;
inline constexpr std::uint16_t REG_PARAM1 = 0x04;
inline constexpr std::uint16_t REG_PARAM2 = 0x06;
inline constexpr std::uint16_t REG_STATUS = 0x08;
inline constexpr std::uint16_t REG_RESP0 = 0x0A;
inline constexpr std::uint16_t REG_RESP1 = 0x0C;
inline constexpr std::uint16_t REG_RESP2 = 0x0E;
inline constexpr std::uint16_t REG_INFO_FID = 0x10;
inline constexpr std::uint16_t REG_CONTROL = 0x14;
inline constexpr std::uint16_t REG_SELECT0 = 0x18;
inline constexpr std::uint16_t REG_SELECT1 = 0x1A;
inline constexpr std::uint16_t REG_OFFSET0 = 0x1C;
inline constexpr std::uint16_t REG_OFFSET1 = 0x1E;
inline constexpr std::uint16_t REG_RX_FID = 0x20;
inline constexpr std::uint16_t REG_ALLOC_FID = 0x22;
inline constexpr std::uint16_t REG_24 = 0x24;  // only the register snapshot reads it
inline constexpr std::uint16_t REG_26 = 0x26;  // memory-mapped controllers: touched at initialise
inline constexpr std::uint16_t REG_28 = 0x28;
inline constexpr std::uint16_t REG_2A = 0x2A;
inline constexpr std::uint16_t REG_2C = 0x2C;
inline constexpr std::uint16_t REG_2E = 0x2E;  // memory-mapped controllers: touched at initialise
inline constexpr std::uint16_t REG_EV_STAT = 0x30;
inline constexpr std::uint16_t REG_INT_EN = 0x32;
inline constexpr std::uint16_t REG_EV_ACK = 0x34;
inline constexpr std::uint16_t REG_DATA0 = 0x36;
inline constexpr std::uint16_t REG_DATA1 = 0x38;
inline constexpr std::uint16_t REG_AUX_PAGE = 0x3A;
inline constexpr std::uint16_t REG_AUX_OFFSET = 0x3C;
inline constexpr std::uint16_t REG_AUX_DATA = 0x3E;

// Number of I/O ports the register file spans, and the smallest memory window that holds it.
inline constexpr std::uint32_t REG_FILE_PORTS = 64;
inline constexpr std::uint32_t REG_FILE_WINDOW_BYTES = 128;

// REG_COMMAND bit 15: the controller has not yet taken the last command.
inline constexpr std::uint16_t COMMAND_BUSY = 0x8000;
// REG_STATUS bits 8-14: the command's result, 0 = success.
inline constexpr std::uint16_t STATUS_RESULT_MASK = 0x7F00;
inline constexpr unsigned STATUS_RESULT_SHIFT = 8;
// REG_OFFSET0/1 bit 15: the controller is still positioning the path.
inline constexpr std::uint16_t OFFSET_BUSY = 0x8000;

// Event bits of REG_EV_STAT, REG_INT_EN and REG_EV_ACK.
inline constexpr std::uint16_t EV_RX = 0x0001;
inline constexpr std::uint16_t EV_ALLOC = 0x0008;
inline constexpr std::uint16_t EV_CMD = 0x0010;
inline constexpr std::uint16_t EV_INFO = 0x0080;
// Bits a working controller never raises: any of them means the card stopped answering.
inline constexpr std::uint16_t EV_CARD_GONE_MASK = 0x1F40;
inline constexpr std::uint16_t EV_ALL = 0xFFFF;

// Auxiliary port: REG_CONTROL values and the keys that must stand in REG_PARAM0..2 before a
// REG_CONTROL write.
inline constexpr std::uint16_t AUX_CONTROL_OPEN = 0x8000;
inline constexpr std::uint16_t AUX_CONTROL_CLOSE = 0x4000;
inline constexpr std::uint16_t AUX_CONTROL_OPENED = 0xC000;
inline constexpr std::uint16_t AUX_CONTROL_CLOSED = 0x0000;
inline constexpr std::uint16_t AUX_KEY0 = 0xFE01;
inline constexpr std::uint16_t AUX_KEY1 = 0xDC23;
inline constexpr std::uint16_t AUX_KEY2 = 0xBA45;
inline constexpr unsigned AUX_PAGE_SHIFT = 7;
inline constexpr std::uint16_t AUX_OFFSET_MASK = 0x007F;
inline constexpr std::uint16_t AUX_OFFSET_SECOND_WINDOW = 0x1000;
