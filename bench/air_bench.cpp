// Frames on the air per host second: a virtual hour of an access point beaconing every 100 TU
// to one associated station, through the medium (DCF timing, FCS on send and receive, delivery),
// beside a peer that only builds the same beacons and runs zlib's crc32 over each.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "air/access_point.h"
#include "air/medium.h"
#include "ratio_report.h"

namespace {

using namespace hvw::air;

// 3600 seconds of 1,000,000 microseconds each.
constexpr hvw::sim::Microseconds kVirtualHour = 3'600'000'000;
constexpr int kRepetitions = 3;
// The 0x02 in the first byte marks a locally administered address, and its clear lowest bit a
// single receiver.
constexpr MacAddress kBssid{{0x02, 0xA0, 0, 0, 0, 0x01}};
constexpr MacAddress kStation{{0x02, 0x48, 0x56, 0, 0, 0x01}};

// The peer takes its rates from here as well and repeats the same name and channel, so that both
// sides build like beacons.
AccessPointConfig Lab() {
    AccessPointConfig config;
    config.bssid = kBssid;
    config.ssid = "lab";
    config.channel = 6;
    return config;
}

// Counts the beacons it hears; associates by sending its requests blind, which a clean channel
// carries.
class CountingStation : public RadioListener {
  public:
    // 0x80 is the first frame control byte of a beacon: management type 0 with subtype 8 in the
    // upper four bits. The comparison adds 1 or 0.
    void OnReceive(const ReceivedFrame& frame) override { beacons += frame.bytes[0] == 0x80; }
    std::uint64_t beacons = 0;
};

// Authentication must go before association. The body {0, 1, 0} is an open-system request:
// algorithm 0, sequence number 1, status 0.
void Associate(Medium& medium, RadioId radio) {
    medium.Transmit(radio, ManagementFrame(subtype::kAuthentication, kBssid, kStation, kBssid,
                                           Encode(AuthenticationBody{0, 1, 0, {}})));
    AssociationRequestBody request;
    request.elements.ssid = "lab";
    request.elements.rates = {0x82, 0x84};
    medium.Transmit(radio, ManagementFrame(subtype::kAssociationRequest, kBssid, kStation, kBssid,
                                           Encode(request)));
}

void OursBeaconHour(benchmark::State& state) {
    std::uint64_t frames = 0;
    for (auto _ : state) {
        hvw::sim::Scheduler clock;
        Medium medium(clock);
        AccessPoint ap(medium, Lab());
        CountingStation station;
        Associate(medium, medium.Attach(kStation, 6, station));
        clock.RunUntil(kVirtualHour);
        // Counts every transmission on the medium, so the association exchange is included along
        // with the beacons.
        frames += medium.Counters().transmissions;
        // Up to 10 beacons may go unheard. Adding 10 on the left, instead of subtracting it on the
        // right, keeps unsigned counts from wrapping below zero.
        if (ap.Stations().empty() || station.beacons + 10 < ap.BeaconsSent()) {
            state.SkipWithError("the station did not associate or missed beacons");
        }
        benchmark::DoNotOptimize(station.beacons);
    }
    // kIsRate divides the total over all iterations by the elapsed time, giving frames per second
    // on both sides.
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

void PeerBeaconHour(benchmark::State& state) {
    // With the standard time unit of 1024 microseconds the interval is 102,400, so the hour holds
    // 35,156 beacons, rounded down.
    const std::uint64_t beacons = kVirtualHour / (100 * hvw::air::timing::kTimeUnit);
    std::uint64_t frames = 0;
    for (auto _ : state) {
        std::uint32_t fcs = 0;
        for (std::uint64_t n = 0; n < beacons; ++n) {
            BssBody body;
            // The time advances by one interval per beacon, so each frame, and with it the
            // checksum's input, differs.
            body.timestamp = n * 100 * timing::kTimeUnit;
            body.capability = capability::kEss;
            body.elements.ssid = "lab";
            body.elements.rates = Lab().rates;
            body.elements.channel = 6;
            body.elements.tim = TrafficIndicationMap{};
            const std::vector<std::uint8_t> frame = ManagementFrame(
                subtype::kBeacon, MacAddress::Broadcast(), kBssid, kBssid, Encode(body));
            // Folding each checksum into fcs, which DoNotOptimize then uses, keeps the compiler
            // from dropping the work.
            fcs ^=
                static_cast<std::uint32_t>(crc32(0, frame.data(), static_cast<uInt>(frame.size())));
        }
        frames += beacons;
        benchmark::DoNotOptimize(fcs);
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

// Both sides get the same unit and repetitions, and the console shows just the aggregates of the
// three runs.
void RegisterPairs() {
    benchmark::RegisterBenchmark("OursBeaconHour", OursBeaconHour)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(kRepetitions)
        ->DisplayAggregatesOnly();
    benchmark::RegisterBenchmark("PeerBeaconHour", PeerBeaconHour)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(kRepetitions)
        ->DisplayAggregatesOnly();
}

}  // namespace

int main(int argc, char** argv) {
    return hvw::bench::RunPairs(argc, argv, RegisterPairs,
                                hvw::bench::RatioReporter("Peer", "virtual hour"));
}
