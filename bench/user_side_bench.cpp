// A virtual hour of a program that wakes every second (Sleep(1000) and a little work), in host
// time; beside a peer in the same run, a plain std::thread ping-pong over a condition variable
// making the same number of hand-offs between two host threads. The ratio shows what the
// machine's clock, the turn and the wait bookkeeping add to the bare thread switches.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "ratio_report.h"
#include "sim/scheduler.h"
#include "thread_ping_pong.h"
#include "win32/process_api.h"
#include "win32/registry.h"
#include "win32/synch_api.h"
#include "win32/system_info_api.h"
#include "win32/user_side.h"

namespace {

constexpr int kWakeUps = 3600;
// Each wake-up gives the program the turn and takes it back.
constexpr int kHandOffsPerWakeUp = 2;

void Report(benchmark::State& state) {
    state.counters["hand_offs"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kWakeUps * kHandOffsPerWakeUp,
                           benchmark::Counter::kIsRate);
}

void OursSleepLoopHour(benchmark::State& state) {
    std::uint64_t work = 0;
    for (auto _ : state) {
        hvw::sim::Scheduler clock;
        hvw::win32::Registry registry;
        hvw::win32::UserSide user(clock, registry, hvw::win32::WindowsVersion::kWindowsXp);
        user.AddProgram("POLL.EXE", [&work](hvw::win32::Process&) {
            for (int wake_up = 0; wake_up < kWakeUps; ++wake_up) {
                Sleep(1000);
                work += GetTickCount();
            }
            return 0;
        });
        user.Start("POLL.EXE", SW_HIDE);
        clock.RunUntilIdle();
        if (clock.Now() != std::uint64_t{kWakeUps} * 1'000'000) {
            state.SkipWithError("the program did not sleep a virtual hour");
        }
    }
    benchmark::DoNotOptimize(work);
    Report(state);
}

// The same hand-offs between two plain host threads and nothing else.
void PeerThreadPingPongHour(benchmark::State& state) {
    std::uint64_t work = 0;
    for (auto _ : state) {
        work += hvw::bench::ThreadPingPong(kWakeUps);
    }
    benchmark::DoNotOptimize(work);
    Report(state);
}

void RegisterPairs() {
    hvw::bench::RegisterTwoThreadPair("OursSleepLoopHour", OursSleepLoopHour, "PeerSleepLoopHour",
                                      PeerThreadPingPongHour);
}

}  // namespace

int main(int argc, char** argv) {
    return hvw::bench::RunPairs(argc, argv, RegisterPairs,
                                hvw::bench::RatioReporter("Peer", "virtual hour"));
}
