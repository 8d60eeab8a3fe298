#pragma once

// One adapter's calls into a serialised miniport, kept as NDIS keeps them: one handler at a time,
// and whatever arrives while a handler runs waits, in order, for a top-level event after it.

#include <deque>
#include <functional>
#include <optional>

#include "sim/scheduler.h"

namespace hvw::ndis {

class WorkQueue {
  public:
    using Work = std::function<void()>;

    explicit WorkQueue(sim::Scheduler& scheduler) : scheduler_(scheduler) {}
    ~WorkQueue();
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    // Runs `work` now when no handler runs and nothing waits; else it waits behind the rest.
    void Submit(Work work);
    // Runs one handler; false, running nothing, while another one runs.
    bool RunHandler(const std::function<void()>& handler);
    bool Running() const { return running_; }
    std::size_t Waiting() const { return waiting_.size(); }

  private:
    void ScheduleNext();
    void RunNext();

    sim::Scheduler& scheduler_;
    bool running_ = false;
    std::deque<Work> waiting_;
    std::optional<sim::EventId> next_;
};

}  // namespace hvw::ndis
