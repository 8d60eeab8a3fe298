/*
 * Keeps the event bits, the ids they announce and the interrupt line that follows from them. A
 * queued id shows at once if its event bit is clear; otherwise it waits until an acknowledgement
 * clears the bit and brings up the next. Changes to the bits or the enable mask lead to
 * UpdateLine, which calls the listeners only when the level differs from the one last reported.
 */
#include "event_registers.h"

#include "mac_registers.h"

namespace hvw::card {

void EventRegisters::SetEnable(std::uint16_t bits) {
    enable_ = bits;
    UpdateLine();
}

void EventRegisters::Raise(std::uint16_t bits) {
    status_ |= bits & static_cast<std::uint16_t>(~EV_CARD_GONE_MASK);
    UpdateLine();
}

void EventRegisters::Acknowledge(std::uint16_t bits) {
    if (faults_.acknowledge_ignored) {
        return;
    }
    // Only bits that were set count, so acknowledging an event that is not raised moves no queue
    // on.
    const std::uint16_t cleared = status_ & bits;
    status_ &= static_cast<std::uint16_t>(~bits);
    for (Announced* kind : {&allocations_, &information_, &receives_}) {
        if ((cleared & kind->bit) != 0) {
            DeliverNext(*kind);
        }
    }
    UpdateLine();
}

void EventRegisters::Queue(Announced& kind, std::uint16_t fid) {
    kind.pending.push_back(fid);
    if ((status_ & kind.bit) == 0) {
        DeliverNext(kind);
    }
}

void EventRegisters::DeliverNext(Announced& kind) {
    if (kind.pending.empty()) {
        return;
    }
    // The id is in place before Raise, because a listener called from there may read it at once.
    kind.fid = kind.pending.front();
    kind.pending.pop_front();
    Raise(kind.bit);
}

std::size_t EventRegisters::FramesWaiting() const {
    std::size_t waiting = information_.pending.size() + receives_.pending.size();
    waiting += (status_ & EV_INFO) != 0 ? 1 : 0;
    waiting += (status_ & EV_RX) != 0 ? 1 : 0;
    return waiting;
}

void EventRegisters::Clear() {
    status_ = 0;
    for (Announced* kind : {&allocations_, &information_, &receives_}) {
        kind->fid = 0;
        kind->pending.clear();
    }
    UpdateLine();
}

bool EventRegisters::LineAsserted() const {
    return !faults_.card_removed && (status_ & enable_) != 0;
}

void EventRegisters::SetHostListener(std::function<void(bool asserted)> listener) {
    host_listener_ = std::move(listener);
    line_reported_ = LineAsserted();
}

void EventRegisters::UpdateLine() {
    const bool asserted = LineAsserted();
    if (asserted == line_reported_) {
        return;
    }
    // Stored ahead of the calls, so that a listener that changes the events again is compared with
    // the new level.
    line_reported_ = asserted;
    if (host_listener_) {
        host_listener_(asserted);
    }
    if (bus_listener_) {
        bus_listener_();
    }
}

}  // namespace hvw::card
