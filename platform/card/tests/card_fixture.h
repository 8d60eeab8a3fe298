#pragma once

// A card on its own clock, and the host side of the protocol done the way a driver does it:
// bounded polls 10 µs apart.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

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
        if (!PollUntil([&] { return (card.ReadRegister(REG_COMMAND) & COMMAND_BUSY) == 0; })) {
            return std::nullopt;
        }
        card.WriteRegister(REG_PARAM0, param0);
        card.WriteRegister(REG_PARAM1, param1);
        card.WriteRegister(REG_PARAM2, param2);
        card.WriteRegister(REG_COMMAND, code);
        if (!PollUntil([&] { return (card.ReadRegister(REG_EV_STAT) & EV_CMD) != 0; }, 100000)) {
            return std::nullopt;
        }
        const std::uint16_t status = card.ReadRegister(REG_STATUS);
        card.WriteRegister(REG_EV_ACK, EV_CMD);
        return status;
    }

    static std::uint16_t SelectOf(int path) { return path == 0 ? REG_SELECT0 : REG_SELECT1; }
    static std::uint16_t OffsetOf(int path) { return path == 0 ? REG_OFFSET0 : REG_OFFSET1; }
    static std::uint16_t DataOf(int path) { return path == 0 ? REG_DATA0 : REG_DATA1; }

    bool Position(int path, std::uint16_t id, std::uint16_t offset) {
        card.WriteRegister(SelectOf(path), id);
        card.WriteRegister(OffsetOf(path), offset);
        return PollUntil([&] { return (card.ReadRegister(OffsetOf(path)) & OFFSET_BUSY) == 0; });
    }

    std::vector<std::uint16_t> ReadWords(int path, std::size_t count) {
        std::vector<std::uint16_t> words;
        for (std::size_t i = 0; i < count; ++i) {
            words.push_back(card.ReadRegister(DataOf(path)));
        }
        return words;
    }

    void WriteWords(int path, const std::vector<std::uint16_t>& words) {
        for (const std::uint16_t word : words) {
            card.WriteRegister(DataOf(path), word);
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
    MacController card;
};

class CardFixture : public ::testing::Test, public CardHost {};

inline constexpr std::uint16_t kSuccess = 0;

}  // namespace hvw::card::testing
