// A virtual hour of hvwsim's default scenario in host time: the access point beaconing every
// 100 TU, our station associated through the driver, its timer ticking every second; beside a
// peer in the same run, the air alone carrying the same beacons to a station that only listens.
// Frames per host second and host time per frame show what the machine adds to the air.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "air/access_point.h"
#include "air/medium.h"
#include "hvxwnds/driver_package.h"
#include "machine/machine.h"
#include "network_description.h"
#include "ratio_report.h"

namespace {

constexpr hvw::sim::Microseconds kVirtualHour = 3'600'000'000;
constexpr int kRepetitions = 3;

class Listener : public hvw::air::RadioListener {
  public:
    void OnReceive(const hvw::air::ReceivedFrame&) override { ++frames; }
    std::uint64_t frames = 0;
};

void Report(benchmark::State& state, std::uint64_t frames) {
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["host_us_per_frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["times_real_time"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kVirtualHour / 1e6, benchmark::Counter::kIsRate);
}

void OursDefaultScenarioHour(benchmark::State& state) {
    std::uint64_t frames = 0;
    for (auto _ : state) {
        hvw::machine::Machine machine(hvw::win32::WindowsVersion::kWindowsXp,
                                      hvxwnds::DriverPackage());
        machine.AddAccessPoint(hvw::hvwsim::DefaultNetwork().config);
        hvw::machine::Station& station = machine.AddStation({});
        if (machine.LoadDriver() != NDIS_STATUS_SUCCESS ||
            machine.BootStation(station) != NDIS_STATUS_SUCCESS) {
            state.SkipWithError("the station did not boot");
            return;
        }
        machine.Scheduler().Advance(kVirtualHour);
        if (machine.AccessPoints().front()->Stations().empty()) {
            state.SkipWithError("the station did not associate");
        }
        frames += machine.Air().Counters().transmissions;
    }
    Report(state, frames);
}

// The same beacons with nothing but the air: no card, driver, NDIS host or timer.
void PeerDefaultScenarioHour(benchmark::State& state) {
    std::uint64_t frames = 0;
    for (auto _ : state) {
        hvw::sim::Scheduler clock;
        hvw::air::Medium medium(clock);
        hvw::air::AccessPoint ap(medium, hvw::hvwsim::DefaultNetwork().config);
        Listener station;
        medium.Attach({{0x02, 0x48, 0x56, 0x24, 0x10, 0x01}}, 6, station);
        clock.RunUntil(kVirtualHour);
        frames += medium.Counters().transmissions;
        benchmark::DoNotOptimize(station.frames);
    }
    Report(state, frames);
}

void RegisterPairs() {
    benchmark::RegisterBenchmark("OursDefaultScenarioHour", OursDefaultScenarioHour)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(kRepetitions)
        ->DisplayAggregatesOnly();
    benchmark::RegisterBenchmark("PeerDefaultScenarioHour", PeerDefaultScenarioHour)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(kRepetitions)
        ->DisplayAggregatesOnly();
}

}  // namespace

int main(int argc, char** argv) {
    return hvw::bench::RunPairs(argc, argv, RegisterPairs,
                                hvw::bench::RatioReporter("Peer", "virtual hour"));
}
