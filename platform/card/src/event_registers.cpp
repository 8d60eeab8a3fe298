#include "event_registers.h"

#include "mac_registers.h"

namespace hvw::card {

void EventRegisters::SetEnable(std::uint16_t bits) {
    enable_ = bits;
    UpdateLine();
}

void EventRegisters::Raise(std::uint16_t bits) {
    status_ |= bits;
    UpdateLine();
}

void EventRegisters::Acknowledge(std::uint16_t bits) {
    status_ &= static_cast<std::uint16_t>(~bits);
    if ((bits & EV_ALLOC) != 0) {
        DeliverNextAllocation();
    }
    UpdateLine();
}

void EventRegisters::QueueAllocation(std::uint16_t fid) {
    allocations_pending_.push_back(fid);
    if ((status_ & EV_ALLOC) == 0) {
        DeliverNextAllocation();
    }
}

void EventRegisters::DeliverNextAllocation() {
    if (allocations_pending_.empty()) {
        return;
    }
    alloc_fid_ = allocations_pending_.front();
    allocations_pending_.pop_front();
    Raise(EV_ALLOC);
}

void EventRegisters::Clear() {
    status_ = 0;
    info_fid_ = rx_fid_ = alloc_fid_ = 0;
    allocations_pending_.clear();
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
    line_reported_ = asserted;
    if (host_listener_) {
        host_listener_(asserted);
    }
    if (bus_listener_) {
        bus_listener_();
    }
}

}  // namespace hvw::card
