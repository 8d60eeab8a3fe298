#pragma once

// The controller's events: REG_EV_STAT, REG_INT_EN and REG_EV_ACK, the buffer ids the events
// announce, and the level-triggered interrupt line they drive, (events & enable) != 0 while the
// card is present. Allocation, information and receive events each come one at a time: the id
// stays in REG_ALLOC_FID, REG_INFO_FID or REG_RX_FID until the host acknowledges the event, and
// the next one then shows. The bits of EV_CARD_GONE_MASK are never raised.

#include <cstdint>
#include <deque>
#include <functional>

#include "card/fault_knobs.h"
#include "mac_registers.h"

namespace hvw::card {

class EventRegisters {
  public:
    explicit EventRegisters(const FaultKnobs& faults) : faults_(faults) {}

    std::uint16_t Status() const { return status_; }
    std::uint16_t Enable() const { return enable_; }
    void SetEnable(std::uint16_t bits);
    void Raise(std::uint16_t bits);
    void Acknowledge(std::uint16_t bits);

    void QueueAllocation(std::uint16_t fid) { Queue(allocations_, fid); }
    void QueueInfo(std::uint16_t fid) { Queue(information_, fid); }
    void QueueReceive(std::uint16_t fid) { Queue(receives_, fid); }
    std::uint16_t InfoFid() const { return information_.fid; }
    std::uint16_t RxFid() const { return receives_.fid; }
    std::uint16_t AllocFid() const { return allocations_.fid; }
    // Information and received frames announced or waiting to be.
    std::size_t FramesWaiting() const;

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
    // One kind of event that announces a buffer id.
    struct Announced {
        std::uint16_t bit;
        std::uint16_t fid = 0;
        std::deque<std::uint16_t> pending;
    };

    void Queue(Announced& kind, std::uint16_t fid);
    void DeliverNext(Announced& kind);
    void UpdateLine();

    const FaultKnobs& faults_;
    std::uint16_t status_ = 0;
    std::uint16_t enable_ = 0;
    Announced allocations_{EV_ALLOC, 0, {}};
    Announced information_{EV_INFO, 0, {}};
    Announced receives_{EV_RX, 0, {}};

    std::function<void(bool)> host_listener_;
    std::function<void()> bus_listener_;
    bool line_reported_ = false;
};

}  // namespace hvw::card
