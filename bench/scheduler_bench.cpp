// The scheduler side by side with a reference queue of the previous design (a std::map keyed by
// due time and order of scheduling, an unordered_map from id to due time, std::function actions)
// doing the same work; events per host second for each, and at the end our time over the
// reference's for each pair.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ratio_report.h"
#include "sim/scheduler.h"

namespace {

using hvw::sim::Microseconds;

class ReferenceQueue {
  public:
    using Action = std::function<void()>;
    struct Id {
        std::uint64_t value = 0;
    };

    Microseconds Now() const { return now_; }

    Id At(Microseconds when, Action action) {
        const Microseconds due = std::max(when, now_);
        const std::uint64_t sequence = next_sequence_++;
        queue_.emplace(Key{due, sequence}, std::move(action));
        due_.emplace(sequence, due);
        return Id{sequence};
    }
    Id After(Microseconds delay, Action action) { return At(now_ + delay, std::move(action)); }

    bool Cancel(Id id) {
        const auto found = due_.find(id.value);
        if (found == due_.end()) {
            return false;
        }
        queue_.erase(Key{found->second, id.value});
        due_.erase(found);
        return true;
    }

    bool RunNext() {
        if (queue_.empty()) {
            return false;
        }
        auto node = queue_.extract(queue_.begin());
        due_.erase(node.key().second);
        now_ = std::max(now_, node.key().first);
        node.mapped()();
        return true;
    }

    void RunUntil(Microseconds until) {
        while (!queue_.empty() && queue_.begin()->first.first <= until) {
            RunNext();
        }
        now_ = std::max(now_, until);
    }

  private:
    using Key = std::pair<Microseconds, std::uint64_t>;

    Microseconds now_ = 0;
    std::uint64_t next_sequence_ = 1;
    std::map<Key, Action> queue_;
    std::unordered_map<std::uint64_t, Microseconds> due_;
};

// Past any time a run reaches, so these events stay pending throughout.
constexpr Microseconds kFarFuture = Microseconds{1} << 60;
constexpr std::size_t kOffsetCount = 4096;
constexpr std::int64_t kBurst = 64;

// A card completion's captures: the card, the command and its result (24 bytes, past what
// std::function keeps in place).
struct Completion {
    std::uint64_t* sink;
    std::uint64_t command;
    std::uint64_t result;
    void operator()() const { *sink += command ^ result; }
};

// A miniport timer's captures: the host and the timer (16 bytes, as the NDIS host's).
template <typename Queue>
struct PeriodicTimer {
    Queue* queue;
    std::uint64_t* sink;
    void operator()() const {
        ++*sink;
        queue->After(1000, *this);
    }
};

std::vector<Microseconds> SpreadOffsets() {
    std::mt19937_64 random(2410);
    std::vector<Microseconds> offsets(kOffsetCount);
    for (Microseconds& offset : offsets) {
        offset = 1 + random() % 100'000;
    }
    return offsets;
}

std::size_t PendingOf(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0));
}

template <typename Queue>
void FillFarFuture(Queue& queue, std::size_t count, std::uint64_t& sink) {
    for (std::size_t n = 0; n < count; ++n) {
        queue.At(kFarFuture + n, Completion{&sink, n, 0});
    }
}

// (a) Each step schedules a completion at a spread time and runs the earliest event.
template <typename Queue>
void ScheduleAndRun(benchmark::State& state) {
    const std::vector<Microseconds> offsets = SpreadOffsets();
    Queue queue;
    std::uint64_t sink = 0;
    for (std::size_t n = 0; n < PendingOf(state); ++n) {
        queue.After(offsets[n % kOffsetCount], Completion{&sink, n, 1});
    }
    std::size_t step = 0;
    for (auto _ : state) {
        queue.After(offsets[step % kOffsetCount], Completion{&sink, step, 2});
        queue.RunNext();
        ++step;
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations());
}

// (b) A periodic timer re-arms itself while many other events wait.
template <typename Queue>
void PeriodicTimerAmongPending(benchmark::State& state) {
    Queue queue;
    std::uint64_t sink = 0;
    FillFarFuture(queue, PendingOf(state), sink);
    queue.After(1000, PeriodicTimer<Queue>{&queue, &sink});
    for (auto _ : state) {
        queue.RunNext();
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations());
}

// (c) An acknowledgement timeout armed and cancelled before it falls due.
template <typename Queue>
void ScheduleThenCancel(benchmark::State& state) {
    Queue queue;
    std::uint64_t sink = 0;
    FillFarFuture(queue, PendingOf(state), sink);
    std::uint64_t sequence = 0;
    std::size_t refused = 0;
    for (auto _ : state) {
        const auto timeout = queue.After(300, [&sink, sequence] { sink += sequence; });
        refused += !queue.Cancel(timeout);
        ++sequence;
    }
    if (refused != 0) {
        state.SkipWithError("a pending timeout could not be cancelled");
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations());
}

// (d) Bursts of completions due at the same time, run together.
template <typename Queue>
void SameTimeBursts(benchmark::State& state) {
    Queue queue;
    std::uint64_t sink = 0;
    FillFarFuture(queue, PendingOf(state), sink);
    for (auto _ : state) {
        const Microseconds when = queue.Now() + 1;
        for (std::int64_t n = 0; n < kBurst; ++n) {
            queue.At(when, Completion{&sink, static_cast<std::uint64_t>(n), when});
        }
        queue.RunUntil(when);
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * kBurst);
}

constexpr int kRepetitions = 10;

// Each of ours runs right before its reference twin, so both see the same machine.
void RegisterPairs() {
    using Ours = hvw::sim::Scheduler;
    using Reference = ReferenceQueue;
    const struct {
        const char* name;
        void (*ours)(benchmark::State&);
        void (*reference)(benchmark::State&);
    } operations[] = {
        {"ScheduleAndRun", ScheduleAndRun<Ours>, ScheduleAndRun<Reference>},
        {"PeriodicTimer", PeriodicTimerAmongPending<Ours>, PeriodicTimerAmongPending<Reference>},
        {"ScheduleThenCancel", ScheduleThenCancel<Ours>, ScheduleThenCancel<Reference>},
        {"SameTimeBursts", SameTimeBursts<Ours>, SameTimeBursts<Reference>},
    };
    for (const auto& operation : operations) {
        for (const std::int64_t pending : {64, 8192}) {
            for (const auto& [side, function] :
                 {std::pair{"Ours", operation.ours}, std::pair{"Reference", operation.reference}}) {
                benchmark::RegisterBenchmark((std::string(side) + operation.name).c_str(), function)
                    ->ArgNames({"pending"})
                    ->Arg(pending)
                    ->Repetitions(kRepetitions)
                    ->DisplayAggregatesOnly();
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    return hvw::bench::RunPairs(argc, argv, RegisterPairs,
                                hvw::bench::RatioReporter("Reference", "event"));
}
