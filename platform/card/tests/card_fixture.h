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

namespace hvw::card::testing {

class CardFixture : public ::testing::Test {
  protected:
    explicit CardFixture(CardProfile profile = {}) : card(scheduler, std::move(profile)) {}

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

    sim::Scheduler scheduler;
    MacController card;
};

inline constexpr std::uint16_t kSuccess = 0;
inline std::uint16_t ResultOf(std::uint16_t status) {
    return static_cast<std::uint16_t>((status & STATUS_RESULT_MASK) >> STATUS_RESULT_SHIFT);
}

}  // namespace hvw::card::testing
