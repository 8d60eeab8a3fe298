#pragma once

// A card on its own clock and air, reached only as a device on the bus, and the host side of the
// protocol done the way a driver does it: bounded polls 10 µs apart.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "air/medium.h"
#include "bus/device.h"
#include "card/mac_controller.h"
#include "mac_commands.h"
#include "mac_registers.h"
#include "rid_record.h"

namespace hvw::card::testing {

inline std::uint16_t ResultOf(std::uint16_t status) {
    return static_cast<std::uint16_t>((status & STATUS_RESULT_MASK) >> STATUS_RESULT_SHIFT);
}
inline std::uint16_t Code(CommandResult result) {
    return static_cast<std::uint16_t>(result);
}

// A card of any profile with the host's side of the protocol; CardFixture for the default card.
class CardHost {
  public:
    explicit CardHost(CardProfile profile = {}) : card(scheduler, std::move(profile)) {}

    // The register file in region 0, wherever the attachment puts it: register r at port r, or
    // at byte 2r of a memory-mapped window (an odd byte the high byte of the register below).
    bool Windowed() const { return card.Profile().Attachment() == CardAttachment::kMemoryMapped; }
    std::uint32_t At(std::uint16_t reg) const { return Windowed() ? 2u * reg : reg; }
    std::uint32_t AtByte(std::uint16_t port) const {
        return Windowed() ? 2u * (port & ~1u) + (port & 1u) : port;
    }
    std::uint16_t Read(std::uint16_t reg) { return device.Read16(0, At(reg)); }
    void Write(std::uint16_t reg, std::uint16_t value) { device.Write16(0, At(reg), value); }
    std::uint8_t Read8(std::uint16_t port) { return device.Read8(0, AtByte(port)); }
    void Write8(std::uint16_t port, std::uint8_t value) { device.Write8(0, AtByte(port), value); }

    // True when `done` held within `polls` polls.
    bool PollUntil(const std::function<bool()>& done, int polls = 10000) {
        for (int i = 0; i < polls; ++i) {
            if (done()) {
                return true;
            }
            scheduler.Advance(10);
        }
        return done();
    }

    // The whole command protocol; the status, or none when the card never completed.
    std::optional<std::uint16_t> Command(std::uint16_t code, std::uint16_t param0 = 0,
                                         std::uint16_t param1 = 0, std::uint16_t param2 = 0) {
        if (!PollUntil([&] { return (Read(REG_COMMAND) & COMMAND_BUSY) == 0; })) {
            return std::nullopt;
        }
        Write(REG_PARAM0, param0);
        Write(REG_PARAM1, param1);
        Write(REG_PARAM2, param2);
        Write(REG_COMMAND, code);
        if (!PollUntil([&] { return (Read(REG_EV_STAT) & EV_CMD) != 0; }, 100000)) {
            return std::nullopt;
        }
        const std::uint16_t status = Read(REG_STATUS);
        Write(REG_EV_ACK, EV_CMD);
        return status;
    }

    static std::uint16_t SelectOf(int path) { return path == 0 ? REG_SELECT0 : REG_SELECT1; }
    static std::uint16_t OffsetOf(int path) { return path == 0 ? REG_OFFSET0 : REG_OFFSET1; }
    static std::uint16_t DataOf(int path) { return path == 0 ? REG_DATA0 : REG_DATA1; }

    bool Position(int path, std::uint16_t id, std::uint16_t offset) {
        Write(SelectOf(path), id);
        Write(OffsetOf(path), offset);
        return PollUntil([&] { return (Read(OffsetOf(path)) & OFFSET_BUSY) == 0; });
    }

    std::vector<std::uint16_t> ReadWords(int path, std::size_t count) {
        std::vector<std::uint16_t> words;
        for (std::size_t i = 0; i < count; ++i) {
            words.push_back(Read(DataOf(path)));
        }
        return words;
    }

    void WriteWords(int path, const std::vector<std::uint16_t>& words) {
        for (const std::uint16_t word : words) {
            Write(DataOf(path), word);
        }
    }

    // Fills the record's buffer through path 0 and commits it; the command's result, or none
    // when the card did not complete.
    std::optional<std::uint16_t> WriteRecord(std::uint16_t rid,
                                             const std::vector<std::uint16_t>& words) {
        if (!Position(0, rid, 0)) {
            return std::nullopt;
        }
        WriteWords(0, {RidRecordLength(static_cast<std::uint16_t>(words.size())), rid});
        WriteWords(0, words);
        const std::optional<std::uint16_t> status = Command(CMD_ACCESS_WRITE, rid);
        return status ? std::optional(ResultOf(*status)) : std::nullopt;
    }

    // The data words CMD_ACCESS_READ delivers; none when the read fails.
    std::optional<std::vector<std::uint16_t>> ReadRecord(std::uint16_t rid) {
        const std::optional<std::uint16_t> status = Command(CMD_ACCESS_READ, rid);
        if (!status || ResultOf(*status) != 0 || !Position(0, rid, 0)) {
            return std::nullopt;
        }
        const std::uint16_t length = ReadWords(0, 2).front();
        return ReadWords(0, length - 1u);
    }

    sim::Scheduler scheduler;
    air::Medium air{scheduler};  // the card is on it only once a test attaches it
    MacController card;
    bus::Device& device = card.BusDevice();
};

class CardFixture : public ::testing::Test, public CardHost {};

inline constexpr std::uint16_t kSuccess = 0;

}  // namespace hvw::card::testing
