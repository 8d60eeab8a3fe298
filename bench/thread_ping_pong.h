#pragma once

// The peer of the user side's benchmarks: the same hand-offs between two plain host threads
// over a condition variable, and nothing else; and how such a pair is registered.

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace hvw::bench {

// `rounds` hand-offs there and back; the worker does the little work each round.
inline std::uint64_t ThreadPingPong(int rounds) {
    std::uint64_t work = 0;
    std::mutex mutex;
    std::condition_variable turn_changed;
    bool worker_turn = false;
    std::thread worker([&] {
        for (int round = 0; round < rounds; ++round) {
            std::unique_lock lock(mutex);
            turn_changed.wait(lock, [&] { return worker_turn; });
            work += static_cast<std::uint64_t>(round) * 1000;
            worker_turn = false;
            turn_changed.notify_all();
        }
    });
    for (int round = 0; round < rounds; ++round) {
        std::unique_lock lock(mutex);
        worker_turn = true;
        turn_changed.notify_all();
        turn_changed.wait(lock, [&] { return !worker_turn; });
    }
    worker.join();
    return work;
}

// Both sides run on two host threads: the CPU time of the whole process counts.
inline void RegisterTwoThreadPair(const char* ours_name, void (*ours)(benchmark::State&),
                                  const char* peer_name, void (*peer)(benchmark::State&)) {
    for (auto* benchmark : {benchmark::RegisterBenchmark(ours_name, ours),
                            benchmark::RegisterBenchmark(peer_name, peer)}) {
        benchmark->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->Repetitions(3)
            ->DisplayAggregatesOnly();
    }
}

}  // namespace hvw::bench
