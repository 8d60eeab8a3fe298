#include "sim/turns.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace hvw::sim {
namespace {

using Participant = Turns::Participant;

// Two threads hand the turn to each other; only the holder runs, so the log needs no lock of its
// own and comes out the same on every run.
TEST(Turns, TwoThreadsPingPongInAFixedOrder) {
    constexpr int kRounds = 50;
    Turns turns;
    const Participant ping = turns.Join();
    const Participant pong = turns.Join();
    std::vector<std::string> log;
    {
        const std::jthread ping_thread([&] {
            for (int round = 0; round < kRounds; ++round) {
                turns.Wait(ping);
                log.push_back("ping" + std::to_string(round));
                turns.Give(ping, pong);
            }
            turns.Wait(ping);
            turns.Leave(ping);
        });
        const std::jthread pong_thread([&] {
            for (int round = 0; round < kRounds; ++round) {
                turns.Wait(pong);
                log.push_back("pong" + std::to_string(round));
                turns.Give(pong, ping);
            }
        });
        turns.Give(Turns::kScheduler, ping);
        turns.Wait(Turns::kScheduler);
    }
    std::vector<std::string> expected;
    for (int round = 0; round < kRounds; ++round) {
        expected.push_back("ping" + std::to_string(round));
        expected.push_back("pong" + std::to_string(round));
    }
    EXPECT_EQ(log, expected);
}

TEST(Turns, AFinishedThreadHandsTheTurnBackForGood) {
    Turns turns;
    const Participant process = turns.Join();
    std::string log;
    std::jthread thread([&] {
        turns.Wait(process);
        log += "ran";
        turns.Leave(process);
    });
    turns.Give(Turns::kScheduler, process);
    turns.Wait(Turns::kScheduler);
    EXPECT_EQ(log, "ran");
    thread.join();
    EXPECT_THROW(turns.Give(Turns::kScheduler, process), std::logic_error);
    EXPECT_THROW(turns.Wait(process), std::logic_error);
}

// Faults that would hang the machine throw at once; the caller keeps the turn.
TEST(Turns, RefusesHandOversThatCouldNeverBeAnswered) {
    Turns turns;
    const Participant process = turns.Join();
    EXPECT_THROW(turns.Give(process, Turns::kScheduler), std::logic_error);
    EXPECT_THROW(turns.Leave(process), std::logic_error);
    EXPECT_THROW(turns.Give(Turns::kScheduler, Participant{7}), std::logic_error);
    EXPECT_THROW(turns.Leave(Turns::kScheduler), std::logic_error);
    turns.Wait(Turns::kScheduler);  // still holds the turn
}

}  // namespace
}  // namespace hvw::sim
