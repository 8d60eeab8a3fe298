/*
 * Checks the sections of a machine description that set up the air: access points under [network
 * NAME] and peers under [ibss peer NAME]. Literal text goes through ParseMachineDescription, and
 * the resulting networks and peers are compared with the values given or with the defaults. Times
 * are written in seconds and held in microseconds. Refused text must give an exact message with
 * its line.
 */
#include <gtest/gtest.h>

#include "machine_description.h"

namespace hvw::hvwsim {
namespace {

// Every key of the first network is set, while the second has none, so the defaults can be seen
// next to it.
TEST(NetworkDescription, ReadsAccessPointsAndPeersWithTheirTimes) {
    const auto parsed = ParseMachineDescription(
        "[network Office Net]\n"
        "channel = 11\n"
        "bssid = 00:11:22:33:44:55\n"
        "beacon_interval = 200\n"
        "privacy = YES\n"
        "key2 = 0102030405\n"
        "transmit_key = 2\n"
        "authentication = shared\n"
        "off_at = 5\n"
        "off_for = 2.5\n"
        "[network HVWNET]\n"
        "[ibss peer lab]\n"
        "channel = 3\n"
        "address = 02:00:00:00:00:09\n"
        "bssid = 02:4c:41:42:00:01\n"
        "beacon_period = 50\n"
        "leave_at = 20\n"
        "return_at = 40.000001\n");
    ASSERT_TRUE(std::holds_alternative<MachineDescription>(parsed))
        << std::get<DescriptionError>(parsed).Message();
    const MachineDescription& d = std::get<MachineDescription>(parsed);
    ASSERT_EQ(d.networks.size(), 2u);
    const air::AccessPointConfig& office = d.networks[0].config;
    // The name is everything behind the word network, with its space and capitals kept.
    EXPECT_EQ(office.ssid, "Office Net");
    EXPECT_EQ(office.channel, 11);
    EXPECT_EQ(office.bssid, (air::MacAddress{{0x00, 0x11, 0x22, 0x33, 0x44, 0x55}}));
    EXPECT_EQ(office.beacon_interval, 200);
    EXPECT_TRUE(office.privacy);
    // Keys are numbered from 1 in the text and from 0 in the array: key2 lands in keys[1], and
    // transmit_key 2 becomes 1.
    EXPECT_EQ(office.keys[1], (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(office.transmit_key, 1);
    // Shared authentication alone switches open system off; the default is the other way round.
    EXPECT_FALSE(office.open_system);
    EXPECT_TRUE(office.shared_key);
    EXPECT_EQ(d.networks[0].off_at, 5'000'000u);
    EXPECT_EQ(d.networks[0].off_for, 2'500'000u);
    // Left out: channel 6, open, a BSSID of its own, never off.
    const air::AccessPointConfig& plain = d.networks[1].config;
    EXPECT_EQ(plain.channel, 6);
    EXPECT_TRUE(plain.open_system);
    EXPECT_FALSE(plain.shared_key);
    EXPECT_NE(plain.bssid, office.bssid);
    // Without off_at the optional stays empty, which is different from a time of zero.
    EXPECT_FALSE(d.networks[1].off_at);

    ASSERT_EQ(d.peers.size(), 1u);
    EXPECT_EQ(d.peers[0].config.ssid, "lab");
    EXPECT_EQ(d.peers[0].config.channel, 3);
    EXPECT_EQ(d.peers[0].config.address.bytes[5], 9);
    EXPECT_EQ(d.peers[0].config.beacon_period, 50);
    EXPECT_EQ(d.peers[0].leave_at, 20'000'000u);
    // The last decimal is one microsecond: 40.000001 s must become 40000001 exactly, with nothing
    // lost in rounding.
    EXPECT_EQ(d.peers[0].return_at, 40'000'001u);
}

// A repeated wired_host line adds a host instead of replacing the one before.
TEST(NetworkDescription, WiredHostsStandBehindTheirNetworkInOrder) {
    const auto parsed =
        ParseMachineDescription("[network A]\nwired_host = 10.0.0.1\nwired_host = 10.0.0.254\n");
    ASSERT_TRUE(std::holds_alternative<MachineDescription>(parsed));
    const auto& hosts = std::get<MachineDescription>(parsed).networks.at(0).wired_hosts;
    ASSERT_EQ(hosts.size(), 2u);
    EXPECT_EQ(hosts[0].ip, (net::Ipv4Address{10, 0, 0, 1}));
    EXPECT_EQ(hosts[1].ip, (net::Ipv4Address{10, 0, 0, 254}));
    // The host's MAC address is made from its place in the list: the second one ends in 02,
    // whatever its IP address is.
    EXPECT_EQ(hosts[1].address, (air::MacAddress{{0x02, 0xEE, 0x00, 0x00, 0x00, 0x02}}));
}

TEST(NetworkDescription, RefusesWhatItCannotUse) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Both ends of the channel range are tried, 0 and 15. There are four keys, so key5 is unknown,
    // and off_at belongs to a network but not to a peer. Messages show the section in lower case,
    // [network a] for [network A], and a network without a name is no known section.
    for (const Case c : {
             Case{"[network A]\nchannel = 15\n", "line 2: channel: not a channel from 1 to 14"},
             Case{"[network A]\nchannel = 0\n", "line 2: channel: not a channel from 1 to 14"},
             Case{"[network A]\nkey1 = 0102\n", "line 2: key1: a WEP key is 10 or 26 hex digits"},
             Case{"[network A]\nkey5 = 0102030405\n", "line 2: unknown key 'key5' in [network a]"},
             Case{"[network A]\nauthentication = wpa\n",
                  "line 2: authentication: open, shared or both"},
             Case{"[network A]\noff_at = soon\n",
                  "line 2: off_at: needs seconds such as 5 or 0.25"},
             Case{"[ibss peer B]\nbssid = 02:00\n",
                  "line 2: bssid: not a MAC address like 02:48:56:ac:00:01"},
             Case{"[ibss peer B]\noff_at = 1\n", "line 2: unknown key 'off_at' in [ibss peer b]"},
             Case{"[network A]\nwired_host = 192.168.1\n",
                  "line 2: wired_host: a dotted IPv4 address such as 192.168.1.1"},
             Case{"[network]\n", "line 1: unknown section [network]"},
         }) {
        const auto parsed = ParseMachineDescription(c.text);
        ASSERT_TRUE(std::holds_alternative<DescriptionError>(parsed)) << c.text;
        // The whole message is compared, so a change of its wording must be made here too.
        EXPECT_EQ(std::get<DescriptionError>(parsed).Message(), c.message);
    }
}

}  // namespace
}  // namespace hvw::hvwsim
