// The driver's CPU per 1500-byte frame with WEP in the driver: a packet sent through NDIS to the
// air and a sealed frame received from it, on a card whose register file is a stub that answers
// at once (stubbed_register_file.h), so the time is the driver's own and the HAL's. Beside each,
// a peer doing the same cryptographic work on the same bytes: OpenSSL's RC4 and zlib's crc32.
// The register accesses per frame are a counter; the summary gives ours over the peer's time
// and the share of the frame's airtime at 11 Mbit/s that the driver's time takes.

#include <benchmark/benchmark.h>
#include <openssl/rc4.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "air/access_point.h"
#include "air/medium.h"
#include "air/phy.h"
#include "bus/bus.h"
#include "card/mac_controller.h"
#include "hvxwnds/adapter_context.h"
#include "hvxwnds/driver_package.h"
#include "hvxwnds/wep.h"
#include "machine/default_registry.h"
#include "machine/installer.h"
#include "ndis/host.h"
#include "ndis/ndis_oids.h"
#include "ndis/protocol_binding.h"
#include "ratio_report.h"
#include "rx_frame_descriptor.h"
#include "stubbed_register_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using hvw::win32::WindowsVersion;

// Times single frames through a simulated station and, beside it, the bare cipher and checksum
// work on the same plaintext. A StubbedStation first associates over the simulated air using the
// card model and only then switches its registers to the stub, so setup stays outside the timed
// loops. Send and Receive advance the virtual clock, which makes the driver's deferred work run
// inside the iteration that caused it. The peers use neither station nor clock. Results are
// checked after each loop, and main's reporter pairs the runs by their Ours and Peer name
// prefixes.
constexpr std::size_t kPayload = 1500;  // the IP datagram; the packet is 1514 bytes
constexpr std::size_t kSnap = 8;        // RFC 1042 header and type
constexpr std::size_t kPlain = kSnap + kPayload;
// Four bytes before the ciphertext and four after the data, so a sealed body is 1508 + 8 = 1516
// bytes.
constexpr std::size_t kWepBytes = 8;  // IV and key index, ICV
// As many frames as one byte can number: ReceivedIv and the sequence byte would repeat beyond 256.
constexpr std::size_t kReceivedFrames = 256;
constexpr std::uint16_t kFirstReceiveFid = 0x2000;
constexpr hvw::sim::Microseconds kSettle = 100;  // the interrupt and its deferred handler
constexpr int kRepetitions = 10;
// The driver gets the same five bytes as the first ten hex digits of DefaultKeys, and the access
// point as key 0. All three must agree, or association or the ICV check on received frames can
// fail.
const std::array<std::uint8_t, 5> kKey = {0x01, 0x02, 0x03, 0x04, 0x05};
constexpr hvw::air::MacAddress kBssid{{0x02, 0x48, 0x56, 0xAC, 0x00, 0x01}};
const Bytes kWired = {0x02, 0xEE, 0x00, 0x00, 0x00, 0x01};
const Bytes kElsewhere = {0x02, 0x48, 0x56, 0x24, 0x10, 0x99};

Bytes Payload() {
    Bytes payload(kPayload);
    for (std::size_t k = 0; k < payload.size(); ++k) {
        // The cast wraps modulo 256: k = 36 gives 255, k = 37 gives 262, stored as 6.
        payload[k] = static_cast<std::uint8_t>(k * 7 + 3);
    }
    return payload;
}

// What WEP covers: the RFC 1042 header with IPv4's type, then the datagram.
Bytes Plaintext() {
    Bytes plain = {0xAA, 0xAA, 0x03, 0x00, 0x00, 0x00, 0x08, 0x00};
    const Bytes payload = Payload();
    plain.insert(plain.end(), payload.begin(), payload.end());
    return plain;
}

// Gives frames 0 to 255 distinct IVs. Sealing and opening must both derive the IV here, since the
// receive peer keeps no IV with its sealed bytes.
hvw::air::WepInitVector ReceivedIv(std::size_t frame) {
    return {static_cast<std::uint8_t>(frame), 0x12, 0x34};
}

// A station associated through the driver with WEP in the driver, then its register file stubbed.
class StubbedStation {
  public:
    // The order counts: registry values go in before the adapter is added, association needs the
    // card's live registers, and the stub takes over last.
    StubbedStation() {
        hvw::machine::AddDefaultRegistry(registry_, kVersion);
        const hvw::machine::InstalledAdapter installed =
            hvw::machine::InstallAdapter(registry_, {kVersion, &driver_, &profile_, 0});
        const std::string& key = installed.key;
        // Must equal the SSID in Network(), or the station has no network to join.
        registry_.PutString(key, "SSID", "HVWNET");
        registry_.PutString(key, "WepReq", "1");
        registry_.PutString(key, "DefaultKeys", "0102030405060708090a0b0c0d0e0f1011121314");
        card_.AttachRadio(air_);
        // The bus gets the stub, which wraps the card's device, so the driver talks to the same
        // bus device before and after the switch.
        const hvw::bus::SlotId slot =
            bus_.Attach(stub_, {hvw::bus::BusKind::kPci, profile_.io_base, profile_.memory_base,
                                profile_.interrupt_line});
        // Registered before the driver is loaded, so the rule already holds for its first
        // allocation.
        for (const ULONG tag : driver_.wiped_pool_tags) {
            host_.RequireWipeOnFree(tag);
        }
        // Starts as a failure, so a miniport that does not load leaves up_ false without a
        // separate check.
        NDIS_STATUS status = NDIS_STATUS_FAILURE;
        if (host_.LoadMiniport(driver_.image) == NDIS_STATUS_SUCCESS) {
            adapter_ =
                host_.AddAdapter({slot, key, installed.name, {}, {NdisMedium802_3}}, &status);
        }
        // Three virtual seconds in which the scheduled events of initialization and association
        // run.
        scheduler_.Advance(3'000'000);
        // Successful initialization is not enough: the access point must also list a station.
        up_ = status == NDIS_STATUS_SUCCESS && !ap_.Stations().empty();
        // A failed station keeps its unstubbed registers and has no frames placed, so callers must
        // test Up() before Send or Receive.
        if (!up_) {
            return;
        }
        // The adapter context is the driver's own state, so it is touched only as one of its
        // handlers would. The directed filter makes frames for kElsewhere unwanted, and the copied
        // address becomes the source of transmitted packets.
        host_.RunAsHandler(adapter_, [&] {
            auto& adapter = *static_cast<hvxwnds::AdapterContext*>(host_.AdapterContext(adapter_));
            adapter.receive.packet_filter = NDIS_PACKET_TYPE_DIRECTED;
            std::copy_n(adapter.station.current_mac_address, 6, station_.begin());
        });
        PlaceReceivedFrames();
        stub_.Stub();
    }

    bool Up() const { return up_; }
    // A running total; benchmarks subtract a reading taken just before their loop to leave out
    // setup.
    std::uint64_t Accesses() const { return stub_.Accesses(); }

    // The caller reuses one packet for every call, so the clock must advance far enough here for
    // the driver to complete it and hand it back.
    void Send(NDIS_PACKET& packet) {
        host_.Binding(adapter_).Send(&packet);
        scheduler_.Advance(kSettle);
    }
    // Only indexes below kReceivedFrames have a frame placed under their FID, 0x2000 to 0x20FF.
    void Receive(std::size_t frame) {
        stub_.SetReceived(static_cast<std::uint16_t>(kFirstReceiveFid + frame));
        scheduler_.Advance(kSettle);
    }
    // Counts completions since the station was built, so it can be compared with the iterations
    // only because each benchmark call builds a new station.
    std::size_t Completed() { return host_.Binding(adapter_).SendCompletions().size(); }
    ULONG IcvFailures() {
        return static_cast<const hvxwnds::AdapterContext*>(host_.AdapterContext(adapter_))
            ->receive.icv_failure_count;
    }
    const Bytes& Station() const { return station_; }

  private:
    static constexpr WindowsVersion kVersion = WindowsVersion::kWindowsXp;

    static hvw::air::AccessPointConfig Network() {
        hvw::air::AccessPointConfig config;
        config.bssid = kBssid;
        config.ssid = "HVWNET";
        config.channel = 6;
        config.privacy = true;
        config.keys[0].assign(kKey.begin(), kKey.end());
        return config;
    }

    // Sealed frames from the access point, each under an IV of its own, addressed so that the
    // packet filter turns them away at the very end: the protocol's copy is not the driver's.
    void PlaceReceivedFrames() {
        hvxwnds::WepKeyCache cache;
        hvxwnds::InitWepKeyCache(cache);
        const Bytes plain = Plaintext();
        for (std::size_t frame = 0; frame < kReceivedFrames; ++frame) {
            // Laid out as descriptor, IV and key index (4 bytes), ciphertext (1508) and ICV (4).
            Bytes bytes(RX_DESC_BYTES + plain.size() + kWepBytes, 0);
            bytes[RX_DESC_FRAME_CONTROL] = FRAME_CONTROL_DATA;
            // The frame is marked as still sealed, which leaves decryption to the driver. From the
            // distribution system, address 2 is the BSSID.
            bytes[RX_DESC_FRAME_FLAGS] = RX_FLAGS_WEP | RX_FLAGS_FROM_DS;
            std::copy(kBssid.bytes.begin(), kBssid.bytes.end(), bytes.begin() + RX_DESC_ADDRESS2);
            // Gives neighbouring frames different sequence fields, so that none looks like a
            // retransmission of the one before.
            bytes[RX_DESC_SEQUENCE + 1] = static_cast<std::uint8_t>(frame);
            const auto length = static_cast<std::uint16_t>(plain.size() + kWepBytes);
            // Low byte first: 1516 is 0x05EC, stored as EC 05.
            bytes[RX_DESC_DATA_LENGTH] = static_cast<std::uint8_t>(length);
            bytes[RX_DESC_DATA_LENGTH + 1] = static_cast<std::uint8_t>(length >> 8);
            std::copy(kElsewhere.begin(), kElsewhere.end(), bytes.begin() + RX_DESC_DESTINATION);
            std::copy(kWired.begin(), kWired.end(), bytes.begin() + RX_DESC_SOURCE);
            const hvw::air::WepInitVector iv = ReceivedIv(frame);
            // Fills three bytes; the fourth stays zero and selects key 0, the one the access point
            // uses.
            std::copy(iv.begin(), iv.end(), bytes.begin() + RX_DESC_BYTES);
            // CRC-32 starts from all ones. The output begins after the IV and key index and has
            // room for 1508 bytes of ciphertext and the ICV.
            std::uint32_t crc = 0xFFFFFFFF;
            hvxwnds::WepEncrypt(cache, kKey, iv, plain, std::span(bytes).subspan(RX_DESC_BYTES + 4),
                                crc, true);
            stub_.PlaceFrame(static_cast<std::uint16_t>(kFirstReceiveFid + frame), bytes);
        }
    }

    // Declaration order matters: the air, card and host take the scheduler by initializer, the
    // stub takes the card's device, and the host takes the bus and registry. Destruction runs in
    // reverse, so the host goes before what it was given.
    hvw::machine::DriverPackage driver_ = hvxwnds::DriverPackage();
    hvw::card::CardProfile profile_;
    hvw::sim::Scheduler scheduler_;
    hvw::win32::Registry registry_;
    hvw::air::Medium air_{scheduler_};
    hvw::air::AccessPoint ap_{air_, Network()};
    hvw::card::MacController card_{scheduler_, profile_};
    hvw::bench::StubbedRegisterFile stub_{card_.BusDevice()};
    hvw::bus::Bus bus_;
    hvw::ndis::NdisHost host_{scheduler_, registry_, bus_, kVersion};
    NDIS_HANDLE adapter_ = 0;
    Bytes station_ = Bytes(6);
    bool up_ = false;
};

void CountAccesses(benchmark::State& state, std::uint64_t accesses) {
    // kAvgIterations divides the total by the iteration count, giving accesses per frame.
    state.counters["register_accesses"] =
        benchmark::Counter(static_cast<double>(accesses), benchmark::Counter::kAvgIterations);
}

void OursTransmit(benchmark::State& state) {
    StubbedStation station;
    if (!station.Up()) {
        state.SkipWithError("the station did not associate");
        return;
    }
    Bytes packet_bytes = kWired;
    packet_bytes.insert(packet_bytes.end(), station.Station().begin(), station.Station().end());
    const Bytes plain = Plaintext();
    // Skips the first six bytes of the RFC 1042 header, since an Ethernet packet goes from its
    // addresses straight to the type: 6 + 6 + 2 + 1500 = 1514 bytes.
    packet_bytes.insert(packet_bytes.end(), plain.begin() + 6, plain.end());
    // Points into packet_bytes, which must not grow or go away while the packet is in use.
    NDIS_BUFFER buffer{nullptr, packet_bytes.data(), static_cast<UINT>(packet_bytes.size()), 0};
    NDIS_PACKET packet{};
    NdisChainBufferAtBack(&packet, &buffer);
    const std::uint64_t accesses = station.Accesses();
    for (auto _ : state) {
        station.Send(packet);
    }
    // Checked after the loop, so the test adds nothing to the measured time.
    if (station.Completed() != static_cast<std::size_t>(state.iterations())) {
        state.SkipWithError("a packet was not completed");
    }
    CountAccesses(state, station.Accesses() - accesses);
}

void OursReceive(benchmark::State& state) {
    StubbedStation station;
    if (!station.Up()) {
        state.SkipWithError("the station did not associate");
        return;
    }
    const std::uint64_t accesses = station.Accesses();
    std::size_t frame = 0;
    for (auto _ : state) {
        // Cycles through the placed frames: iteration 256 takes frame 0 again, so an IV returns
        // only after 255 others.
        station.Receive(frame++ % kReceivedFrames);
    }
    if (station.IcvFailures() != 0) {
        state.SkipWithError("a frame failed its ICV");
    }
    CountAccesses(state, station.Accesses() - accesses);
}

// The peer keys RC4 with IV and key as the driver does. With WEPFactor 0 the driver's IV
// changes with every frame, and so does the access point's: every frame needs a key schedule.
RC4_KEY Schedule(const hvw::air::WepInitVector& iv) {
    // Eight bytes, the IV first and then the secret key, as WEP orders them.
    std::array<std::uint8_t, 3 + kKey.size()> cipher_key{};
    std::memcpy(cipher_key.data(), iv.data(), iv.size());
    std::memcpy(cipher_key.data() + iv.size(), kKey.data(), kKey.size());
    RC4_KEY schedule;
    RC4_set_key(&schedule, static_cast<int>(cipher_key.size()), cipher_key.data());
    return schedule;
}

void PeerTransmit(benchmark::State& state) {
    const Bytes plain = Plaintext();
    Bytes body(plain.size() + 4);
    std::uint32_t frame = 0;
    for (auto _ : state) {
        // The frame count fills the last two IV bytes, so 65,536 frames pass before one repeats;
        // frame 258 gets 5C 01 02.
        RC4_KEY working = Schedule(
            {0x5C, static_cast<std::uint8_t>(frame >> 8), static_cast<std::uint8_t>(frame)});
        ++frame;
        // zlib does the initial and final inversion itself, so it starts from 0 where WepEncrypt
        // is given all ones.
        const auto icv = static_cast<std::uint32_t>(crc32(0, plain.data(), plain.size()));
        RC4(&working, plain.size(), plain.data(), body.data());
        const std::uint8_t icv_bytes[4] = {
            static_cast<std::uint8_t>(icv), static_cast<std::uint8_t>(icv >> 8),
            static_cast<std::uint8_t>(icv >> 16), static_cast<std::uint8_t>(icv >> 24)};
        // Continues the same key stream after the body; a fresh schedule here would encrypt the
        // ICV with the wrong bytes.
        RC4(&working, 4, icv_bytes, body.data() + plain.size());
        benchmark::DoNotOptimize(body.data());
    }
}

void PeerReceive(benchmark::State& state) {
    hvxwnds::WepKeyCache cache;
    hvxwnds::InitWepKeyCache(cache);
    const Bytes plain = Plaintext();
    std::vector<Bytes> sealed;
    for (std::size_t frame = 0; frame < kReceivedFrames; ++frame) {
        Bytes bytes(plain.size() + 4);
        std::uint32_t crc = 0xFFFFFFFF;
        // Sealed by the driver's own routine before timing starts, so the ICV comparison below
        // also checks that both sides compute the same WEP.
        hvxwnds::WepEncrypt(cache, kKey, ReceivedIv(frame), plain, bytes, crc, true);
        sealed.push_back(std::move(bytes));
    }
    Bytes opened(plain.size());
    std::size_t frame = 0;
    std::size_t failures = 0;
    for (auto _ : state) {
        const std::size_t n = frame++ % kReceivedFrames;
        RC4_KEY working = Schedule(ReceivedIv(n));
        RC4(&working, plain.size(), sealed[n].data(), opened.data());
        std::uint8_t icv_bytes[4];
        RC4(&working, 4, sealed[n].data() + plain.size(), icv_bytes);
        // The ICV travels low byte first. The top byte is widened before its shift, which could
        // otherwise reach the sign bit of an int.
        const std::uint32_t icv = icv_bytes[0] | icv_bytes[1] << 8 | icv_bytes[2] << 16 |
                                  std::uint32_t{icv_bytes[3]} << 24;
        failures += icv != crc32(0, opened.data(), opened.size());
        benchmark::DoNotOptimize(opened.data());
    }
    if (failures != 0) {
        state.SkipWithError("ICV mismatch");
    }
}

// Both names of a pair must be the same after the prefix, because the reporter strips "Ours" and
// looks for "Peer" plus the rest.
void RegisterPairs() {
    const struct {
        const char* name;
        void (*ours)(benchmark::State&);
        void (*peer)(benchmark::State&);
    } operations[] = {{"Transmit1500", OursTransmit, PeerTransmit},
                      {"Receive1500", OursReceive, PeerReceive}};
    for (const auto& operation : operations) {
        for (const auto& [side, function] :
             {std::pair{"Ours", operation.ours}, std::pair{"Peer", operation.peer}}) {
            benchmark::RegisterBenchmark((std::string(side) + operation.name).c_str(), function)
                ->Repetitions(kRepetitions)
                ->DisplayAggregatesOnly();
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // A 1514-byte packet goes out as an 802.11 frame of header, sealed body and FCS.
    const hvw::sim::Microseconds airtime = hvw::air::Airtime(
        24 + kPlain + kWepBytes + 4, hvw::air::Rate::k11Mbps, hvw::air::Preamble::kLong);
    hvw::bench::RatioReporter reporter("Peer", "frame");
    // The airtime is in microseconds and AddBudget takes seconds, hence the factor 1e-6.
    reporter.AddBudget("the frame's airtime at 11 Mbit/s (" + std::to_string(airtime) + " us)",
                       static_cast<double>(airtime) * 1e-6);
    return hvw::bench::RunPairs(argc, argv, RegisterPairs, reporter);
}
