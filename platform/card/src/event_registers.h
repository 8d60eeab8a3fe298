#pragma once

// The controller's events: REG_EV_STAT, REG_INT_EN and REG_EV_ACK, the buffer ids the events
// announce, and the level-triggered interrupt line they drive, (events & enable) != 0 while the
// card is present. Allocation events come one at a time: the next id shows once the host
// acknowledged the last.

#include <cstdint>
#include <deque>
#include <functional>

#include "card/fault_knobs.h"

namespace hvw::card {

class EventRegisters {
  public:
    explicit EventRegisters(const FaultKnobs& faults) : faults_(faults) {}

    std::uint16_t Status() const { return status_; }
    std::uint16_t Enable() const { return enable_; }
    void SetEnable(std::uint16_t bits);
    void Raise(std::uint16_t bits);
    void Acknowledge(std::uint16_t bits);

    void QueueAllocation(std::uint16_t fid);
    std::uint16_t InfoFid() const { return info_fid_; }
    std::uint16_t RxFid() const { return rx_fid_; }
    std::uint16_t AllocFid() const { return alloc_fid_; }

    // The firmware restarted: no event, announced id or allocation waits any more.
    void Clear();

    // The line as it is now (a knob flipped from outside, such as FaultKnobs::card_removed,
    // shows here at once).
    bool LineAsserted() const;
    // Listeners hear every change of the line the card itself makes. The host's listener is
    // told the new level and, when set, takes the line's level as known.
    void SetHostListener(std::function<void(bool asserted)> listener);
    void SetBusListener(std::function<void()> listener) { bus_listener_ = std::move(listener); }

  private:
    void DeliverNextAllocation();
    void UpdateLine();

    const FaultKnobs& faults_;
    std::uint16_t status_ = 0;
    std::uint16_t enable_ = 0;
    std::uint16_t info_fid_ = 0;
    std::uint16_t rx_fid_ = 0;
    std::uint16_t alloc_fid_ = 0;
    std::deque<std::uint16_t> allocations_pending_;

    std::function<void(bool)> host_listener_;
    std::function<void()> bus_listener_;
    bool line_reported_ = false;
};

}  // namespace hvw::card
