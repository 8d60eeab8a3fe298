#include "work_queue.h"

namespace hvw::ndis {

WorkQueue::~WorkQueue() {
    if (next_) {
        scheduler_.Cancel(*next_);
    }
}

void WorkQueue::Submit(Work work) {
    if (!running_ && waiting_.empty()) {
        work();
        return;
    }
    waiting_.push_back(std::move(work));
    ScheduleNext();
}

bool WorkQueue::RunHandler(const std::function<void()>& handler) {
    if (running_) {
        return false;
    }
    running_ = true;
    handler();
    running_ = false;
    if (!waiting_.empty()) {
        ScheduleNext();
    }
    return true;
}

// A top-level event never runs inside a stall, so the next piece of work waits for the running
// handler to return to the machine's owner.
void WorkQueue::ScheduleNext() {
    if (!next_) {
        next_ = scheduler_.After(
            0, [this] { RunNext(); }, sim::EventClass::kTopLevel);
    }
}

void WorkQueue::RunNext() {
    next_.reset();
    if (running_ || waiting_.empty()) {
        return;
    }
    Work work = std::move(waiting_.front());
    waiting_.pop_front();
    work();
    if (!waiting_.empty()) {
        ScheduleNext();
    }
}

}  // namespace hvw::ndis
