/*
 * Routes each host access to the part behind the register: the buffer paths first, then a switch
 * over command engine, event registers and auxiliary port, and plain storage for the rest. Read
 * and Write count the access and drop undecodable offsets before ReadLive and WriteLive run, so
 * those two rely on an even offset below 0x40, which keeps Plain inside its 32 entries. Byte
 * accesses go straight to the buffer paths, because a word access there would move two bytes.
 */
#include "register_file.h"

#include "mac_registers.h"

namespace hvw::card {
namespace {

constexpr std::uint16_t kRegisterFileEnd = 0x40;
constexpr std::uint16_t kAllOnes = 0xFFFF;

bool IsRegister(std::uint16_t offset) {
    return offset < kRegisterFileEnd && offset % 2 == 0;
}

// The path whose data, select or offset register stands at `offset`.
std::optional<std::size_t> PathOf(std::uint16_t offset, std::uint16_t path0, std::uint16_t path1) {
    if (offset == path0 || offset == path1) {
        return offset == path0 ? 0 : 1;
    }
    return std::nullopt;
}

std::optional<std::size_t> PathOfData(std::uint16_t offset) {
    return PathOf(offset, REG_DATA0, REG_DATA1);
}

}  // namespace

std::uint16_t RegisterFile::Read(std::uint16_t offset) {
    ++accesses_;
    if (faults_.card_removed || !IsRegister(offset)) {
        return kAllOnes;
    }
    return ReadLive(offset);
}

void RegisterFile::Write(std::uint16_t offset, std::uint16_t value) {
    ++accesses_;
    if (faults_.card_removed || !IsRegister(offset)) {
        return;
    }
    WriteLive(offset, value);
}

std::uint8_t RegisterFile::Read8(std::uint16_t offset) {
    // Both halves of a register map to its word, as 0x37 to 0x36. On a data register the half
    // makes no difference: the path's own position decides which byte moves.
    const std::uint16_t word_offset = offset & ~1u;
    if (const auto path = PathOfData(word_offset); path && !faults_.card_removed) {
        // Counted here because this branch bypasses Read, which counts for the fallback below.
        ++accesses_;
        return buffers_.ReadByte(*path);
    }
    const std::uint16_t word = Read(word_offset);
    // A word of 0x1234 gives 0x34 at the even offset and 0x12 at the odd one; a removed card gives
    // 0xFF for both.
    return static_cast<std::uint8_t>(offset % 2 == 0 ? word : word >> 8);
}

void RegisterFile::Write8(std::uint16_t offset, std::uint8_t value) {
    ++accesses_;
    const auto path = PathOfData(offset & ~1u);
    if (path && !faults_.card_removed) {
        buffers_.WriteByte(*path, value);
    }
}

std::uint16_t RegisterFile::ReadLive(std::uint16_t offset) {
    if (const auto path = PathOfData(offset)) {
        // The first byte is fetched in a statement of its own: both calls advance the path, and
        // C++ does not fix the order in which the operands of | are evaluated.
        const std::uint8_t low = buffers_.ReadByte(*path);
        return static_cast<std::uint16_t>(low | (buffers_.ReadByte(*path) << 8));
    }
    if (const auto path = PathOf(offset, REG_SELECT0, REG_SELECT1)) {
        return buffers_.Selected(*path);
    }
    if (const auto path = PathOf(offset, REG_OFFSET0, REG_OFFSET1)) {
        return buffers_.OffsetRegister(*path);
    }
    switch (offset) {
        case REG_COMMAND:
            return engine_.CommandRegister();
        case REG_STATUS:
            return engine_.Status();
        case REG_RESP0:
        case REG_RESP1:
        case REG_RESP2:
            // Turns the offset into an index: REG_RESP0 gives 0, and two bytes further gives 1.
            return engine_.Response((offset - REG_RESP0) / 2);
        case REG_INFO_FID:
            return events_.InfoFid();
        case REG_RX_FID:
            return events_.RxFid();
        case REG_ALLOC_FID:
            return events_.AllocFid();
        case REG_EV_STAT:
            return events_.Status();
        case REG_INT_EN:
            return events_.Enable();
        case REG_EV_ACK:
            return 0;
        case REG_CONTROL:
            return aux_.Control();
        case REG_AUX_PAGE:
            return aux_.Page();
        case REG_AUX_OFFSET:
            return aux_.Offset();
        case REG_AUX_DATA:
            return aux_.ReadData();
        default:
            return Plain(offset);
    }
}

// Registers the controller fills itself (status, responses, buffer ids, events) ignore writes.
void RegisterFile::WriteLive(std::uint16_t offset, std::uint16_t value) {
    if (const auto path = PathOfData(offset)) {
        // Low byte first, mirroring ReadLive: 0x5648 goes out as 0x48, then 0x56.
        buffers_.WriteByte(*path, static_cast<std::uint8_t>(value));
        buffers_.WriteByte(*path, static_cast<std::uint8_t>(value >> 8));
        return;
    }
    if (const auto path = PathOf(offset, REG_SELECT0, REG_SELECT1)) {
        buffers_.Select(*path, value);
        return;
    }
    if (const auto path = PathOf(offset, REG_OFFSET0, REG_OFFSET1)) {
        buffers_.Position(*path, value);
        return;
    }
    switch (offset) {
        case REG_COMMAND:
            // The parameters come from plain storage at this moment, so the host has to write them
            // before the command.
            engine_.Issue(value, {Plain(REG_PARAM0), Plain(REG_PARAM1), Plain(REG_PARAM2)});
            return;
        case REG_INT_EN:
            events_.SetEnable(value);
            return;
        case REG_EV_ACK:
            events_.Acknowledge(value);
            return;
        case REG_CONTROL:
            // The same three registers carry the port's keys. They stay there afterwards, so a
            // later command sees them as its parameters unless the host rewrites them.
            aux_.WriteControl(value, {Plain(REG_PARAM0), Plain(REG_PARAM1), Plain(REG_PARAM2)});
            return;
        case REG_AUX_PAGE:
            aux_.SetPage(value);
            return;
        case REG_AUX_OFFSET:
            aux_.SetOffset(value);
            return;
        case REG_AUX_DATA:
            aux_.WriteData(value);
            return;
        case REG_STATUS:
        case REG_RESP0:
        case REG_RESP1:
        case REG_RESP2:
        case REG_INFO_FID:
        case REG_RX_FID:
        case REG_ALLOC_FID:
        case REG_EV_STAT:
            return;
        default:
            Plain(offset) = value;
    }
}

}  // namespace hvw::card
