// The whole way through hvwsim's machine with WEP: a ping from the station through the driver,
// the card, the air and the access point to the wired host and back, and what the driver's
// tallies say about it afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "adapter_setup.h"
#include "air/frames.h"
#include "air_setup.h"
#include "hvxwnds/driver_package.h"
#include "hvxwnds/passphrase_keys.h"
#include "machine/machine.h"
#include "network_description.h"
#include "ping.h"
#include "request_records.h"
#include "station_label.h"
#include "tally_request.h"

namespace hvw::hvwsim {
namespace {

constexpr sim::Microseconds kSecond = 1'000'000;
constexpr net::Ipv4Address kWiredHost{192, 168, 1, 1};
const std::vector<std::uint8_t> kKey = {0x01, 0x02, 0x03, 0x04, 0x05};
const std::string kKeys = "0102030405060708090a0b0c0d0e0f1011121314";

using Parameters = std::vector<std::pair<std::string, std::string>>;

class EndToEnd : public ::testing::Test {
  protected:
    // The default scenario's network changed by `configure`, and the station booted with
    // `parameters` in its key; the station has joined when this returns.
    void Boot(const std::function<void(NetworkDescription&)>& configure,
              const Parameters& parameters) {
        MachineDescription description;
        NetworkDescription network = DefaultNetwork();
        configure(network);
        description.networks.push_back(network);
        ASSERT_TRUE(SetUpAir(machine, description, std::nullopt, out, err)) << err.str();
        station = &machine.AddStation(description.stations.front());
        for (const auto& [name, value] : parameters) {
            machine.Registry().PutString(station->key, name, value);
        }
        ASSERT_TRUE(BootStation(machine, *station, LabelOf(machine, *station), out)) << out.str();
        machine.Scheduler().Advance(3 * kSecond);
    }

    air::AccessPoint& Ap() { return *machine.AccessPoints().front(); }

    // Pings the wired host; `meanwhile` runs once the first reply had time to come back.
    std::string Ping(unsigned count, std::size_t size,
                     const std::function<void()>& meanwhile = {}) {
        std::ostringstream said;
        PingSession ping(machine, {kWiredHost, count, size}, station->card.Profile().mac_address,
                         said);
        const sim::Microseconds end = machine.Scheduler().Now() + ping.Duration();
        if (meanwhile) {
            machine.Scheduler().Advance(kSecond / 2);
            meanwhile();
        }
        machine.Scheduler().RunUntil(end);
        ping.PrintSummary();
        return said.str();
    }

    static std::string Summary(unsigned sent, unsigned received) {
        const unsigned loss = 100 * (sent - received) / sent;
        return std::to_string(sent) + " packets transmitted, " + std::to_string(received) +
               " received, " + std::to_string(loss) + "% packet loss\n";
    }

    std::vector<ULONG> Tallies() {
        const std::optional<std::vector<ULONG>> tallies = RequestTallies(machine, *station);
        EXPECT_TRUE(tallies);
        return tallies.value_or(std::vector<ULONG>(TALLY_COUNT));
    }

    machine::Machine machine{win32::WindowsVersion::kWindowsXp, hvxwnds::DriverPackage()};
    machine::Station* station = nullptr;
    std::ostringstream out;
    std::ostringstream err;
};

// Both sides keyed from one passphrase, the station through its stored passphrase and the
// access point through the key library's derivation: every echo comes back, whether the driver
// or the card does WEP, with 5-byte and 13-byte keys.
struct PassphraseCase {
    const char* name;
    const char* wep_req;
    const char* in_driver;
};

class PassphrasePing : public EndToEnd, public ::testing::WithParamInterface<PassphraseCase> {};

TEST_P(PassphrasePing, EveryEchoComesBack) {
    const std::string passphrase = "correct horse battery";
    const bool long_keys = std::string(GetParam().wep_req) == "6";
    Boot(
        [&](NetworkDescription& network) {
            network.config.privacy = true;
            if (long_keys) {
                const hvxwnds::LongWepKey key = *hvxwnds::DeriveLongPassphraseKey(passphrase);
                network.config.keys.fill({key.begin(), key.end()});
                network.config.transmit_key = 0;
                return;
            }
            const hvxwnds::ShortPassphraseKeys keys =
                hvxwnds::DeriveShortPassphraseKeys(passphrase);
            for (std::size_t slot = 0; slot < keys.keys.size(); ++slot) {
                network.config.keys[slot].assign(keys.keys[slot].begin(), keys.keys[slot].end());
            }
            network.config.transmit_key = keys.defaultKeyId;
        },
        {{"WepReq", GetParam().wep_req},
         {"EsarHpsSap", passphrase},
         {"DecryptInDriver", GetParam().in_driver},
         {"EncryptInDriver", GetParam().in_driver}});
    const std::string said = Ping(3, 100);
    EXPECT_NE(said.find(Summary(3, 3)), std::string::npos) << said;
    EXPECT_EQ(Tallies()[TALLY_RX_BAD_ICV], 0u);
}

INSTANTIATE_TEST_SUITE_P(KeysAndCrypto, PassphrasePing,
                         ::testing::Values(PassphraseCase{"ShortKeysDriver", "1", "1"},
                                           PassphraseCase{"ShortKeysCard", "1", "0"},
                                           PassphraseCase{"LongKeysDriver", "6", "1"},
                                           PassphraseCase{"LongKeysCard", "6", "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Replies the access point spoils are lost, and the driver's tally of bad ICVs counts exactly
// those: what the utilities read back through OID_MAC_TALLIES.
TEST_F(EndToEnd, SpoiledRepliesAreCountedAsBadIcvs) {
    Boot(
        [](NetworkDescription& network) {
            network.config.privacy = true;
            network.config.keys[0] = kKey;
        },
        {{"WepReq", "1"}, {"DefaultKeys", kKeys}});
    ASSERT_NE(Ping(1, 32).find(Summary(1, 1)), std::string::npos);  // ARP resolved
    const std::string said = Ping(4, 32, [&] { Ap().InjectBadIcv(2); });
    EXPECT_NE(said.find(Summary(4, 2)), std::string::npos) << said;
    EXPECT_EQ(said.find("icmp_seq=2 "), std::string::npos) << said;
    EXPECT_EQ(said.find("icmp_seq=3 "), std::string::npos) << said;
    EXPECT_EQ(Tallies()[TALLY_RX_BAD_ICV], 2u);
}

// Keeps the station from hearing the next fragment 1 the access point sends it, every attempt.
class MiddleFragmentLoss : public air::AirObserver {
  public:
    MiddleFragmentLoss(air::Medium& air, air::RadioId station, air::MacAddress address)
        : air_(air), station_(station), address_(address) {
        air_.AddObserver(*this);
    }
    ~MiddleFragmentLoss() override { air_.RemoveObserver(*this); }
    void Arm() { armed_ = true; }
    void OnAir(const air::AirFrame& frame) override {
        const auto view = air::ParseFrame(frame.bytes.first(frame.bytes.size() - air::kFcsLength));
        if (!armed_ || !view || view->header.control.type != air::FrameType::kData ||
            view->header.address1 != address_) {
            return;
        }
        const unsigned fragment = view->header.sequence_control & 0x0F;
        air_.Knobs(station_).loss = fragment == 1 ? 1.0 : 0.0;
        armed_ = fragment < 2;
    }

  private:
    air::Medium& air_;
    air::RadioId station_;
    air::MacAddress address_;
    bool armed_ = false;
};

// Long replies come in fragments from the access point and are joined on the way up, by the
// card or by the driver; the one reply whose middle fragment is lost is the only one missing.
class FragmentedReplies : public EndToEnd, public ::testing::WithParamInterface<const char*> {};

TEST_P(FragmentedReplies, ArriveWholeAndALostMiddleLosesOneReply) {
    const std::string mode = GetParam();
    Parameters parameters;
    if (mode != "open") {
        parameters = {{"WepReq", "1"},
                      {"DefaultKeys", kKeys},
                      {"DecryptInDriver", mode == "driver" ? "1" : "0"}};
    }
    Boot(
        [&](NetworkDescription& network) {
            network.config.privacy = mode != "open";
            network.config.keys[0] = kKey;
        },
        parameters);
    Ap().SetFragmentationThreshold(300);
    ASSERT_NE(Ping(1, 32).find(Summary(1, 1)), std::string::npos);  // ARP resolved
    MiddleFragmentLoss loss(machine.Air(), *station->card.Radio(),
                            air::MacAddress{station->card.Profile().mac_address});
    const std::string said = Ping(4, 1000, [&] { loss.Arm(); });
    EXPECT_NE(said.find(Summary(4, 3)), std::string::npos) << said;
    EXPECT_NE(said.find("1008 bytes from 192.168.1.1: icmp_seq=1 "), std::string::npos) << said;
    EXPECT_EQ(said.find("icmp_seq=2 "), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Openers, FragmentedReplies, ::testing::Values("open", "card", "driver"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace hvw::hvwsim
