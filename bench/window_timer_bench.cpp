// A virtual hour of a program that polls on a window timer every second (SetTimer(1000), its
// message loop, a little work in WM_TIMER), in host time; beside a peer in the same run, a
// plain std::thread ping-pong over a condition variable making the same number of hand-offs
// between two host threads. The ratio shows what the queue, the timers and the machine's turn
// add to the bare thread switches.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "ratio_report.h"
#include "sim/scheduler.h"
#include "thread_ping_pong.h"
#include "win32/process_api.h"
#include "win32/registry.h"
#include "win32/resource_styles.h"
#include "win32/system_info_api.h"
#include "win32/user_side.h"
#include "win32/window_api.h"

namespace {

constexpr int kTicks = 3600;
constexpr UINT_PTR kPollTimer = 0xBABEFACE;
// Each tick gives the program the turn and takes it back.
constexpr int kHandOffsPerTick = 2;

struct PollCount {
    int ticks = 0;
    std::uint64_t work = 0;
};

LRESULT PollProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWL_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    if (message == WM_TIMER && wParam == kPollTimer) {
        auto* count = reinterpret_cast<PollCount*>(GetWindowLongPtrA(hwnd, GWL_USERDATA));
        count->work += GetTickCount();
        if (++count->ticks == kTicks) {
            KillTimer(hwnd, kPollTimer);
            PostQuitMessage(0);
        }
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void Report(benchmark::State& state) {
    state.counters["hand_offs"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kTicks * kHandOffsPerTick,
                           benchmark::Counter::kIsRate);
}

void OursTimerPollHour(benchmark::State& state) {
    std::uint64_t work = 0;
    for (auto _ : state) {
        hvw::sim::Scheduler clock;
        hvw::win32::Registry registry;
        hvw::win32::UserSide user(clock, registry, hvw::win32::WindowsVersion::kWindowsXp);
        PollCount count;
        user.AddProgram("POLL.EXE", [&count](hvw::win32::Process&) {
            WNDCLASSA window_class{};
            window_class.lpfnWndProc = PollProcedure;
            window_class.lpszClassName = "Poll";
            RegisterClassA(&window_class);
            const HWND window =
                CreateWindowExA(0, "Poll", "poll", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, &count);
            SetTimer(window, kPollTimer, 1000, nullptr);
            MSG message;
            while (GetMessageA(&message, 0, 0, 0)) {
                DispatchMessageA(&message);
            }
            DestroyWindow(window);
            return 0;
        });
        user.Start("POLL.EXE", SW_HIDE);
        clock.RunUntilIdle();
        if (count.ticks != kTicks || clock.Now() != std::uint64_t{kTicks} * 1'000'000) {
            state.SkipWithError("the program did not poll a virtual hour");
        }
        work += count.work;
    }
    benchmark::DoNotOptimize(work);
    Report(state);
}

// The same hand-offs between two plain host threads and nothing else.
void PeerThreadPingPongHour(benchmark::State& state) {
    std::uint64_t work = 0;
    for (auto _ : state) {
        work += hvw::bench::ThreadPingPong(kTicks);
    }
    benchmark::DoNotOptimize(work);
    Report(state);
}

void RegisterPairs() {
    hvw::bench::RegisterTwoThreadPair("OursTimerPollHour", OursTimerPollHour, "PeerTimerPollHour",
                                      PeerThreadPingPongHour);
}

}  // namespace

int main(int argc, char** argv) {
    return hvw::bench::RunPairs(argc, argv, RegisterPairs,
                                hvw::bench::RatioReporter("Peer", "virtual hour"));
}
