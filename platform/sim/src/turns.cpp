/*
 * The turn is the value of holder_, guarded by mutex_. Give and Leave check that the caller names
 * the current holder, then HandOver stores the next one and wakes the waiters. Wait sleeps until
 * holder_ equals its own participant.
 */
#include "sim/turns.h"

#include <stdexcept>

namespace hvw::sim {

Turns::Participant Turns::Join() {
    const std::scoped_lock lock(mutex_);
    present_.push_back(true);
    // Leave only clears a flag and never shrinks present_, so an index is not handed out twice.
    return Participant{static_cast<std::uint32_t>(present_.size() - 1)};
}

void Turns::Give(Participant from, Participant to) {
    std::unique_lock lock(mutex_);
    CheckHolder(from);
    if (to.index >= present_.size() || !present_[to.index]) {
        throw std::logic_error("the turn goes to a thread that is not taking part");
    }
    HandOver(lock, to);
}

void Turns::Wait(Participant self) {
    std::unique_lock lock(mutex_);
    if (self.index >= present_.size() || !present_[self.index]) {
        throw std::logic_error("a thread that is not taking part waits for the turn");
    }
    turn_changed_.wait(lock, [&] { return holder_ == self; });
}

void Turns::Leave(Participant self) {
    std::unique_lock lock(mutex_);
    CheckHolder(self);
    if (self == kScheduler) {
        throw std::logic_error("the scheduler's thread cannot leave");
    }
    present_[self.index] = false;
    HandOver(lock, kScheduler);
}

void Turns::CheckHolder(Participant from) const {
    if (holder_ != from) {
        throw std::logic_error("the turn is given away by a thread that does not hold it");
    }
}

void Turns::HandOver(std::unique_lock<std::mutex>& lock, Participant to) {
    holder_ = to;
    lock.unlock();
    // Waiters share one condition variable; waking a single one might pick a thread whose turn it
    // isn't, and the new holder would sleep on.
    turn_changed_.notify_all();
}

}  // namespace hvw::sim
