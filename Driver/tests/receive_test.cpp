/*
 * Follows received frames from the card through the driver to the protocol bound above it. The
 * first tests build raw receive buffers with RxFrame, inject them into the card, let simulated
 * time pass and look at what was indicated; they cover SNAP headers, size limits, filtering,
 * software WEP, joining of fragments and data transfer. The later ones send frames from a
 * simulated access point instead, so that association, the air and the card's own work are
 * included. Indications accumulate during a test, so the checks go by count and position.
 */
#include "hvxwnds/receive.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "air/access_point.h"
#include "air/frames.h"
#include "hvxwnds/wep.h"
#include "ndis/ndis_oids.h"
#include "rx_frame_descriptor.h"
#include "test_machine.h"

namespace hvxwnds::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Mac = std::array<std::uint8_t, 6>;

// Simulated time, 10 ms, given to the driver after each injected frame before a test looks at the
// result.
constexpr hvw::sim::Microseconds kSettle = 10'000;
constexpr Mac kPeer = {0x02, 0x00, 0x00, 0x00, 0x00, 0x07};
constexpr Mac kBroadcast = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
const Bytes kRfc1042Ip = {0xAA, 0xAA, 0x03, 0x00, 0x00, 0x00, 0x08, 0x00};

// Low byte first, as the descriptor's words are stored. The caller makes sure that offset + 1 is
// still inside the buffer.
void Put16(Bytes& at, std::size_t offset, std::uint16_t value) {
    at[offset] = static_cast<std::uint8_t>(value);
    at[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

// A received frame as the card would hand it over: a descriptor of RX_DESC_BYTES, then the body.
// The defaults describe a plain, unencrypted and unfragmented frame.
struct RxFrame {
    Mac destination{};
    std::uint16_t status = 0;
    std::uint8_t flags = 0;
    std::uint16_t sequence = 0x0100;
    std::uint16_t length_or_type = 0;  // the 802.3 field, host order
    Bytes body;

    Bytes Build() const {
        Bytes frame(RX_DESC_BYTES, 0);
        Put16(frame, RX_DESC_STATUS, status);
        frame[RX_DESC_FRAME_CONTROL] = FRAME_CONTROL_DATA;
        frame[RX_DESC_FRAME_FLAGS] = flags;
        std::copy(kPeer.begin(), kPeer.end(), frame.begin() + RX_DESC_ADDRESS2);
        Put16(frame, RX_DESC_SEQUENCE, sequence);
        // Counts the body alone, not the zeros padded on below. A 3-byte body is announced as 3
        // although 16 bytes follow the descriptor, so the driver has to go by this field.
        Put16(frame, RX_DESC_DATA_LENGTH, static_cast<std::uint16_t>(body.size()));
        std::copy(destination.begin(), destination.end(), frame.begin() + RX_DESC_DESTINATION);
        std::copy(kPeer.begin(), kPeer.end(), frame.begin() + RX_DESC_SOURCE);
        // The 802.3 field is in network order, high byte first, unlike the words written by Put16.
        frame[RX_DESC_LENGTH_OR_TYPE] = static_cast<std::uint8_t>(length_or_type >> 8);
        frame[RX_DESC_LENGTH_OR_TYPE + 1] = static_cast<std::uint8_t>(length_or_type);
        frame.insert(frame.end(), body.begin(), body.end());
        // The controller's buffer is never shorter than its look-ahead.
        frame.resize(std::max<std::size_t>(frame.size(), RX_DESC_BYTES + 16), 0);
        return frame;
    }
};

// Byte i is seed + 7 * i modulo 256, so seed 1 gives 1, 8, 15. Neighbouring bytes differ, which
// makes shifted or wrongly joined data show up in a comparison.
Bytes Payload(std::size_t bytes, std::uint8_t seed) {
    Bytes payload(bytes);
    for (std::size_t i = 0; i < bytes; ++i) {
        payload[i] = static_cast<std::uint8_t>(seed + i * 7);
    }
    return payload;
}

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Starts from a machine that is already running, accepts directed and broadcast frames and keeps
// the station's address in own. Hear delivers a frame and Receives shows what reached the
// protocol.
class Receive : public StartedMachineTest {
  protected:
    void SetUp() override {
        // Must come first, because the adapter's filter and address are reached through the
        // started machine.
        StartedMachineTest::SetUp();
        machine.Run([&](AdapterContext& adapter) {
            adapter.receive.packet_filter = NDIS_PACKET_TYPE_DIRECTED | NDIS_PACKET_TYPE_BROADCAST;
            std::copy_n(adapter.station.current_mac_address, 6, own.begin());
        });
    }

    void Hear(const RxFrame& frame) {
        machine.card.InjectReceived(frame.Build());
        machine.scheduler.Advance(kSettle);
    }

    const std::vector<hvw::ndis::ReceiveIndication>& Receives() {
        return machine.host.Binding(machine.adapter).Receives();
    }

    // Switches the driver to decrypting by itself and puts the key in slot 1, the slot that
    // Encrypt names in its frames. The key is kept here as well, so both sides work with the same
    // bytes.
    void UseKey(const Bytes& key) {
        key_ = key;
        machine.Run([&](AdapterContext& adapter) {
            adapter.station.DecryptInDriver = 1;
            adapter.keys.key_length = static_cast<ULONG>(key.size());
            std::copy(key.begin(), key.end(), adapter.keys.key_slots[1].key);
            adapter.keys.key_slots[1].present = 1;
        });
    }

    // IV, key index 1, ciphertext, encrypted ICV.
    Bytes Encrypt(const Bytes& plain, std::uint8_t iv_seed) {
        // Starts from an empty cache each time, so no call depends on the one before.
        InitWepKeyCache(cache_);
        const std::array<std::uint8_t, 3> iv = {iv_seed, 0x22, 0x33};
        // Four bytes more than the plain text, for the ICV that the final true asks for.
        Bytes out(plain.size() + 4);
        std::uint32_t crc = 0xFFFFFFFF;
        WepEncrypt(cache_, key_, iv, plain, out, crc, true);
        // The key index sits in the top two bits of the fourth byte: 1 << 6 is 0x40.
        Bytes body = {iv[0], iv[1], iv[2], 0x40};
        return Concat(body, out);
    }

    // A running total since the machine started, read inside machine.Run like the other adapter
    // fields.
    ULONG IcvFailures() {
        ULONG count = 0;
        machine.Run([&](AdapterContext& adapter) { count = adapter.receive.icv_failure_count; });
        return count;
    }

    Mac own{};
    Bytes key_;
    WepKeyCache cache_{};
};

// The 14 bytes expected in front of an indicated frame: destination, kPeer as the source, then the
// type or length with its high byte first.
Bytes Header(const Mac& destination, std::uint16_t type) {
    Bytes header(destination.begin(), destination.end());
    header.insert(header.end(), kPeer.begin(), kPeer.end());
    header.push_back(static_cast<std::uint8_t>(type >> 8));
    header.push_back(static_cast<std::uint8_t>(type));
    return header;
}

TEST_F(Receive, SnapBodiesBecome8023FramesByTheStatusBits) {
    const Bytes ip = Payload(40, 1);
    // The type is what the indicated 802.3 header must carry, and the last field is the data that
    // must follow it.
    struct Case {
        const char* name;
        std::uint16_t status;
        Bytes body;
        std::uint16_t type;
        Bytes indicated;
    };
    const Bytes apple_snap = {0xAA, 0xAA, 0x03, 0x00, 0x00, 0x00, 0x80, 0xF3};
    const Bytes ipx_tunnel = {0xAA, 0xAA, 0x03, 0x00, 0x00, 0xF8, 0x81, 0x37};
    // Where the SNAP header is removed, its last two bytes become the type and 40 bytes remain.
    // Where it is kept, the header carries the length instead: 8 + 40 = 48.
    const std::vector<Case> cases = {
        {"RFC 1042 IP", RX_STATUS_RFC1042, Concat(kRfc1042Ip, ip), 0x0800, ip},
        {"RFC 1042 AppleTalk ARP keeps its SNAP header", RX_STATUS_RFC1042, Concat(apple_snap, ip),
         48, Concat(apple_snap, ip)},
        {"bridge tunnel IPX", RX_STATUS_BRIDGE_TUNNEL, Concat(ipx_tunnel, ip), 0x8137, ip},
        {"plain body keeps the 802.3 field", 0, ip, 40, ip},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = Receives().size();
        RxFrame frame{.destination = own, .status = c.status, .body = c.body};
        // Each frame arrives with its length in this field. The RFC 1042 IP case goes in with 48
        // and must come out with 0x0800.
        frame.length_or_type = static_cast<std::uint16_t>(c.body.size());
        Hear(frame);
        ASSERT_EQ(Receives().size(), before + 1);
        EXPECT_EQ(Receives().back().header, Header(own, c.type));
        EXPECT_EQ(Receives().back().lookahead, c.indicated);
        EXPECT_EQ(Receives().back().packet_size, c.indicated.size());
    }
}

TEST_F(Receive, BodySizeBoundsAndShortSnapBodies) {
    // 1520 bytes is the largest body let through; one byte more is dropped without an indication.
    Hear({.destination = own, .body = Payload(1520, 3)});
    Hear({.destination = own, .body = Payload(1521, 3)});
    ASSERT_EQ(Receives().size(), 1u);
    EXPECT_EQ(Receives()[0].packet_size, 1520u);
    // A body shorter than a SNAP header is indicated whole, never wrapped to a huge length.
    Hear({.destination = own, .status = RX_STATUS_RFC1042, .length_or_type = 3, .body = {1, 2, 3}});
    ASSERT_EQ(Receives().size(), 2u);
    EXPECT_EQ(Receives()[1].lookahead, (Bytes{1, 2, 3}));
}

TEST_F(Receive, PacketFilterAndMulticastList) {
    const Mac other = {0x02, 0, 0, 0, 0, 0x99};
    const Mac group = {0x01, 0x00, 0x5E, 0x00, 0x00, 0x01};
    // The filter from SetUp has no multicast bit, so of these four the broadcast and the directed
    // frame remain, in the order sent.
    for (const Mac& to : {other, group, kBroadcast, own}) {
        Hear({.destination = to, .body = Payload(20, 0)});
    }
    ASSERT_EQ(Receives().size(), 2u);
    EXPECT_EQ(Receives()[0].header, Header(kBroadcast, 0));
    EXPECT_EQ(Receives()[1].header, Header(own, 0));

    // Replaces the filter instead of adding to it: the listed group passes, while an unlisted
    // group and the broadcast accepted earlier are now dropped.
    machine.Run([&](AdapterContext& adapter) {
        adapter.receive.packet_filter = NDIS_PACKET_TYPE_MULTICAST;
        adapter.receive.multicast_count = 1;
        std::copy(group.begin(), group.end(), adapter.receive.multicast_list[0]);
    });
    Hear({.destination = group, .body = Payload(20, 0)});
    Hear({.destination = {0x01, 0x00, 0x5E, 0, 0, 2}, .body = Payload(20, 0)});
    Hear({.destination = kBroadcast, .body = Payload(20, 0)});
    ASSERT_EQ(Receives().size(), 3u);
    EXPECT_EQ(Receives()[2].header, Header(group, 0));
}

TEST_F(Receive, ExcludeUnencryptedPassesOnlyEapol) {
    UseKey({1, 2, 3, 4, 5});
    machine.Run([](AdapterContext& adapter) { adapter.keys.exclude_unencrypted = 1; });
    // A SNAP header with type 0x888E, followed by four bytes of EAPOL. Like the IP frame before
    // it, it is sent without the WEP flag.
    const Bytes eapol = {0xAA, 0xAA, 0x03, 0x00, 0x00, 0x00, 0x88, 0x8E, 1, 0, 0, 0};
    Hear({.destination = own,
          .status = RX_STATUS_RFC1042,
          .body = Concat(kRfc1042Ip, Payload(20, 1))});
    Hear({.destination = own, .status = RX_STATUS_RFC1042, .body = eapol});
    ASSERT_EQ(Receives().size(), 1u);
    EXPECT_EQ(Receives()[0].header, Header(own, 0x888E));
}

// The parameter is the key length in bytes: 5 for 40-bit and 13 for 104-bit WEP.
class SoftwareWep : public Receive, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(SoftwareWep, DecryptsSetsSeenAndCountsBadIcvs) {
    UseKey(Payload(GetParam(), 0x50));
    const Bytes ip = Payload(60, 9);
    // The status carries no RFC 1042 bit, yet the type 0x0800 is expected: the SNAP header becomes
    // visible once the driver has decrypted the body and has to be recognised there.
    Hear({.destination = own, .flags = RX_FLAGS_WEP, .body = Encrypt(Concat(kRfc1042Ip, ip), 1)});
    ASSERT_EQ(Receives().size(), 1u);
    EXPECT_EQ(Receives()[0].header, Header(own, 0x0800));
    EXPECT_EQ(Receives()[0].lookahead, ip);
    UCHAR seen = 0;
    machine.Run([&](AdapterContext& adapter) { seen = adapter.keys.encryption_seen; });
    EXPECT_EQ(seen, 1);

    Bytes corrupt = Encrypt(Concat(kRfc1042Ip, ip), 2);
    // The first four bytes are the IV and key index, so byte 10 is byte 6 of the ciphertext. RC4
    // passes a flipped bit straight into the plain text, and the ICV no longer matches.
    corrupt[10] ^= 0x01;
    Hear({.destination = own, .flags = RX_FLAGS_WEP, .body = corrupt});
    // The same bad frame again: it is counted a second time and still not indicated.
    Hear({.destination = own, .flags = RX_FLAGS_WEP, .body = corrupt});
    EXPECT_EQ(Receives().size(), 1u);
    EXPECT_EQ(IcvFailures(), 2u);
}

INSTANTIATE_TEST_SUITE_P(KeyLengths, SoftwareWep, ::testing::Values(5, 13));

// Adds a 5-byte key to the fixture, since these fragments reach the driver encrypted and it must
// open each one before joining them.
class Fragments : public Receive {
  protected:
    void SetUp() override {
        Receive::SetUp();
        UseKey({9, 8, 7, 6, 5});
    }
    // The low four bits of the sequence are the fragment number, so 0x0101 is fragment 1 of the
    // frame that began with 0x0100. The low byte also seeds the IV, and each fragment carries its
    // own ICV.
    void HearFragment(const Bytes& plain, std::uint16_t sequence, bool more) {
        Hear({.destination = own,
              .flags =
                  static_cast<std::uint8_t>(RX_FLAGS_WEP | (more ? RX_FLAGS_MORE_FRAGMENTS : 0)),
              .sequence = sequence,
              .body = Encrypt(plain, static_cast<std::uint8_t>(sequence))});
    }
};

TEST_F(Fragments, JoinedOnceAndALostMiddleLosesOnlyItsFrame) {
    const Bytes a = Concat(kRfc1042Ip, Payload(100, 1));
    const Bytes b = Payload(100, 2);
    const Bytes c = Payload(50, 3);
    HearFragment(a, 0x0100, true);
    HearFragment(b, 0x0101, true);
    HearFragment(c, 0x0102, false);
    HearFragment(c, 0x0102, false);  // retransmitted last fragment
    ASSERT_EQ(Receives().size(), 1u);
    EXPECT_EQ(Receives()[0].header, Header(own, 0x0800));
    // Just the first fragment carries a SNAP header, and it is taken off after joining: 108 + 100
    // + 50 bytes become 250.
    EXPECT_EQ(Receives()[0].lookahead, Concat(Concat(Payload(100, 1), b), c));

    HearFragment(a, 0x0200, true);
    HearFragment(c, 0x0202, false);  // the middle one was lost
    // A new first fragment has to replace the unfinished frame, or the leftover 0x0200 data would
    // spoil this one too.
    HearFragment(a, 0x0300, true);
    HearFragment(b, 0x0301, true);
    HearFragment(c, 0x0302, false);
    ASSERT_EQ(Receives().size(), 2u);
    EXPECT_EQ(Receives()[1].lookahead.size(), 250u);
}

TEST_F(Fragments, TooManyBytesAreRefusedWithoutWrapping) {
    HearFragment(Payload(1000, 1), 0x0100, true);
    // Either fragment alone is within the 1520-byte limit; together they make 2000, so the whole
    // frame is dropped.
    HearFragment(Payload(1000, 2), 0x0101, false);
    EXPECT_TRUE(Receives().empty());
}

TEST_F(Receive, TransferDataStaysInsideTheFrame) {
    hvw::ndis::ProtocolBinding& binding = machine.host.Binding(machine.adapter);
    // The binding asks for 20 bytes from offset 10 while it is handling the indication, which must
    // yield bytes 10 up to 30 of the body.
    binding.TransferOnReceive(10, 20);
    const Bytes body = Payload(40, 5);
    Hear({.destination = own, .body = body});
    ASSERT_EQ(Receives().size(), 1u);
    EXPECT_EQ(Receives()[0].transfer_status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(Receives()[0].transferred, Bytes(body.begin() + 10, body.begin() + 30));

    // 30 + 11 is one byte past the 40-byte body. 0xFFFFFFF0 + 0x20 wraps to 0x10 in 32 bits, so a
    // check of the plain sum would let it through.
    for (const auto& [offset, bytes] : {std::pair<UINT, UINT>{30, 11}, {0xFFFFFFF0u, 0x20}}) {
        binding.TransferOnReceive(offset, bytes);
        Hear({.destination = own, .body = body});
        EXPECT_EQ(Receives().back().transfer_status, NDIS_STATUS_FAILURE);
        EXPECT_TRUE(Receives().back().transferred.empty());
    }
}

}  // namespace
}  // namespace hvxwnds::testing

namespace hvxwnds::testing {
namespace {

// The whole way: a wired host's frame through the access point, the air, the card and the driver.
TEST(ReceiveFromTheAir, AnAccessPointsFramesReachTheProtocolAs8023Frames) {
    TestMachine machine;
    hvw::air::AccessPointConfig config;
    config.bssid = hvw::air::MacAddress{{0x00, 0x40, 0x96, 0x11, 0x22, 0x33}};
    config.ssid = "HVWNET";
    config.channel = 6;
    hvw::air::AccessPoint& ap = machine.machine.AddAccessPoint(config);
    // The network name is set before the start, which is when the driver is brought up with its
    // settings.
    machine.SetString("SSID", "HVWNET");
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    // Three simulated seconds in which the station finds the access point and joins it.
    machine.scheduler.Advance(3'000'000);
    Mac own{};
    machine.Run([&](AdapterContext& adapter) {
        adapter.receive.packet_filter = NDIS_PACKET_TYPE_DIRECTED;
        std::copy_n(adapter.station.current_mac_address, 6, own.begin());
    });
    const hvw::air::MacAddress wired{{0x02, 0x10, 0, 0, 0, 5}};
    const Bytes payload = Payload(64, 4);
    ap.DeliverFromDistribution({hvw::air::MacAddress{own}, wired, 0x0800, payload});
    machine.scheduler.Advance(100'000);
    const auto& receives = machine.host.Binding(machine.adapter).Receives();
    ASSERT_EQ(receives.size(), 1u);
    // The source is the wired host, not the access point that put the frame on the air.
    Bytes header(own.begin(), own.end());
    header.insert(header.end(), wired.bytes.begin(), wired.bytes.end());
    header.insert(header.end(), {0x08, 0x00});
    EXPECT_EQ(receives[0].header, header);
    EXPECT_EQ(receives[0].lookahead, payload);
    EXPECT_GE(machine.host.Binding(machine.adapter).ReceiveCompletes(), 1);
    machine.Halt();
    EXPECT_TRUE(machine.Violations().empty());
}

// Fragments of a wired host's frames, sent by the access point above its threshold, reach the
// protocol whole whoever joins them: the card (plain, or after opening each with its WEP) or the
// driver (opening them itself). A frame whose middle fragment never arrives is lost alone.
enum class Opener { kNoWep, kCard, kDriver };

// Keeps one fragment from the station: every attempt of the next fragment 1 is lost to it.
class MiddleFragmentLoss : public hvw::air::AirObserver {
  public:
    MiddleFragmentLoss(hvw::air::Medium& air, hvw::air::RadioId station)
        : air_(air), station_(station) {}
    // Takes effect from the next data frame and lasts until a fragment numbered 2 or higher is
    // seen.
    void Arm() { armed_ = true; }
    void OnAir(const hvw::air::AirFrame& frame) override {
        // The last four bytes are the frame check sequence, which the parser is not given.
        const auto view = hvw::air::ParseFrame(frame.bytes.first(frame.bytes.size() - 4));
        if (!armed_ || !view || view->header.control.type != hvw::air::FrameType::kData) {
            return;
        }
        const unsigned fragment = view->header.sequence_control & 0x0F;
        // While armed, fragment 0 sets the loss to 0, fragment 1 and its repeats set it to 1, and
        // fragment 2 sets it back to 0 and disarms. If it stayed armed, the following frame would
        // lose its fragment 1 as well. Other frame types return above and leave the loss as it is.
        air_.Knobs(station_).loss = fragment == 1 ? 1.0 : 0.0;
        armed_ = fragment < 2;
    }

  private:
    hvw::air::Medium& air_;
    hvw::air::RadioId station_;
    bool armed_ = false;
};

// Runs the same traffic for each way of opening frames. The access point and the driver's settings
// are prepared before the start, and the station has time to join before the loss observer is
// attached.
class FragmentsFromTheAir : public ::testing::TestWithParam<Opener> {
  protected:
    void SetUp() override {
        hvw::air::AccessPointConfig config;
        config.bssid = hvw::air::MacAddress{{0x00, 0x40, 0x96, 0x11, 0x22, 0x33}};
        config.ssid = "HVWNET";
        config.channel = 6;
        machine.SetString("SSID", "HVWNET");
        if (GetParam() != Opener::kNoWep) {
            config.privacy = true;
            config.keys[0] = {1, 2, 3, 4, 5};
            machine.SetString("WepReq", "1");
            // Twenty bytes in hex, four keys of five bytes. The first, 01 to 05, is the access
            // point's key 0.
            machine.SetString("DefaultKeys", "0102030405060708090a0b0c0d0e0f1011121314");
            // One switch for both directions: the driver does the WEP work itself, or leaves it to
            // the card.
            const char* in_driver = GetParam() == Opener::kDriver ? "1" : "0";
            machine.SetString("DecryptInDriver", in_driver);
            machine.SetString("EncryptInDriver", in_driver);
        }
        ap = &machine.machine.AddAccessPoint(config);
        // Low enough to split the 600-byte payloads into at least three fragments, so that there
        // is a middle one to lose.
        ap->SetFragmentationThreshold(200);
        ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
        machine.scheduler.Advance(3'000'000);
        machine.Run([&](AdapterContext& adapter) {
            adapter.receive.packet_filter = NDIS_PACKET_TYPE_DIRECTED;
            std::copy_n(adapter.station.current_mac_address, 6, own.bytes.begin());
        });
        loss = std::make_unique<MiddleFragmentLoss>(machine.machine.Air(), *machine.card.Radio());
        machine.machine.Air().AddObserver(*loss);
    }
    void TearDown() override {
        // The observer is detached while it still exists. Declared last, loss is destroyed before
        // the machine, whose medium would otherwise be left with a dangling observer.
        machine.machine.Air().RemoveObserver(*loss);
        machine.Halt();
        EXPECT_TRUE(machine.Violations().empty());
    }

    TestMachine machine;
    hvw::air::AccessPoint* ap = nullptr;
    hvw::air::MacAddress own;
    std::unique_ptr<MiddleFragmentLoss> loss;
};

TEST_P(FragmentsFromTheAir, ReachTheProtocolWholeAndALostMiddleLosesOnlyItsFrame) {
    const hvw::air::MacAddress wired{{0x02, 0x10, 0, 0, 0, 5}};
    for (std::uint8_t frame = 1; frame <= 3; ++frame) {
        if (frame == 2) {
            loss->Arm();
        }
        // The frame number is also the payload's seed, so the check below can tell which frames
        // arrived. The pause lets one frame finish, repeats included, before the next begins.
        ap->DeliverFromDistribution({own, wired, 0x0800, Payload(600, frame)});
        machine.scheduler.Advance(100'000);
    }
    const auto& receives = machine.host.Binding(machine.adapter).Receives();
    ASSERT_EQ(receives.size(), 2u);
    Bytes header(own.bytes.begin(), own.bytes.end());
    header.insert(header.end(), wired.bytes.begin(), wired.bytes.end());
    header.insert(header.end(), {0x08, 0x00});
    // Frame 2 is the one that loses a fragment, so the two indications must hold the payloads of
    // frames 1 and 3.
    for (const auto& [received, seed] : {std::pair{0, 1}, std::pair{1, 3}}) {
        EXPECT_EQ(receives[received].header, header);
        EXPECT_EQ(receives[received].lookahead, Payload(600, static_cast<std::uint8_t>(seed)));
    }
}

INSTANTIATE_TEST_SUITE_P(Openers, FragmentsFromTheAir,
                         ::testing::Values(Opener::kNoWep, Opener::kCard, Opener::kDriver),
                         [](const ::testing::TestParamInfo<Opener>& info) {
                             return info.param == Opener::kNoWep  ? "NoWep"
                                    : info.param == Opener::kCard ? "Card"
                                                                  : "Driver";
                         });

}  // namespace
}  // namespace hvxwnds::testing
