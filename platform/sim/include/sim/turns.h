// Hands the one turn to run among host threads: emulated processes run on host threads of their
// own, yet only the holder of the turn runs while every other waits for it to be handed over.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace hvw::sim {

class Turns {
  public:
    struct Participant {
        std::uint32_t index = 0;
        friend bool operator==(Participant, Participant) = default;
    };
    // The scheduler's thread, which holds the turn first.
    static constexpr Participant kScheduler{0};

    // A new participant, waiting for the turn.
    Participant Join();

    // Hands the turn from `from` to `to`. Throws std::logic_error when `from` does not hold the
    // turn or `to` is no participant, faults that would otherwise hang the machine.
    void Give(Participant from, Participant to);

    // Blocks the calling host thread until `self` holds the turn.
    void Wait(Participant self);

    // `self`, which holds the turn, leaves for good and hands the turn back to the scheduler.
    void Leave(Participant self);

  private:
    void CheckHolder(Participant from) const;
    void HandOver(std::unique_lock<std::mutex>& lock, Participant to);

    std::mutex mutex_;
    std::condition_variable turn_changed_;
    Participant holder_ = kScheduler;
    std::vector<bool> present_{true};  // by index: joined and not left
};

}  // namespace hvw::sim
