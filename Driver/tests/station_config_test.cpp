/*
 * Checks how the driver puts station settings into the emulated card's records. A test starts a
 * machine, calls a driver function through Run, then compares two sides: the adapter context,
 * which holds the driver's own copy, and what the card reports through Inspect, meaning its
 * records and its command log. Injected faults make the card refuse a record, which shows what the
 * driver keeps after a failed write. Start has to succeed first, and since it issues commands of
 * its own, tests that count commands take a baseline after it.
 */
#include "hvxwnds/station_config.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "hvxwnds/restart.h"
#include "mac_commands.h"
#include "mac_registers.h"
#include "record_ids.h"
#include "test_machine.h"

namespace hvxwnds::testing {
namespace {

using Words = std::vector<std::uint16_t>;

// One row of the parameterised test: station_level picks the firmware level the card reports,
// operation does the write, and rid and expected give the record and words that must then be on
// the card.
struct WriteCase {
    const char* name;
    std::uint16_t station_level;
    std::function<BOOLEAN(AdapterContext&)> operation;
    std::uint16_t rid;
    Words expected;
    // Does nothing by default, so rows that look only at the card's record can leave it out.
    std::function<void(const AdapterContext&)> check = [](const AdapterContext&) {};
};

// googletest finds this by argument-dependent lookup and prints the name; without it a failing
// case would be shown as a dump of the struct's raw bytes.
void PrintTo(const WriteCase& c, std::ostream* out) {
    *out << c.name;
}

class StationWrite : public ::testing::TestWithParam<WriteCase> {};

// Each operation writes its one record on a running adapter and keeps the value it wrote.
TEST_P(StationWrite, WritesItsRecord) {
    const WriteCase& c = GetParam();
    hvw::card::CardProfile profile = BridgeProfile();
    // Has to be set before the machine is built, because the constructor creates the station from
    // this profile.
    profile.station_supplier.top = c.station_level;
    TestMachine machine(profile);
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    machine.Run([&](AdapterContext& a) {
        EXPECT_TRUE(c.operation(a));
        c.check(a);
    });
    // Compared as an optional, so a record that is absent fails the test instead of being
    // dereferenced.
    EXPECT_EQ(machine.card.Inspect().Record(c.rid), std::optional<Words>(c.expected));
}

// The first two rows sit on either side of the firmware boundary: level 7 must use
// RID_POWER_SAVE_ALT and level 6 RID_POWER_SAVE. The argument is not written as it stands: 2 and 3
// both become 1, while 1 becomes 0. The channel and threshold rows write their number unchanged
// and also check the field in a.station.
INSTANTIATE_TEST_SUITE_P(
    Operations, StationWrite,
    ::testing::Values(
        WriteCase{"PowerSaveOnNewFirmwareUsesTheAlternateRecord",
                  7,
                  [](AdapterContext& a) { return SetPowerSave(a, 2); },
                  RID_POWER_SAVE_ALT,
                  {1}},
        WriteCase{"PowerSaveOnOldFirmware",
                  6,
                  [](AdapterContext& a) { return SetPowerSave(a, 3); },
                  RID_POWER_SAVE,
                  {1}},
        WriteCase{"PowerSaveOffForOne",
                  6,
                  [](AdapterContext& a) { return SetPowerSave(a, 1); },
                  RID_POWER_SAVE,
                  {0}},
        WriteCase{"OwnChannel",
                  8,
                  [](AdapterContext& a) { return SetOwnChannel(a, 6); },
                  RID_OWN_CHANNEL,
                  {6},
                  [](const AdapterContext& a) { EXPECT_EQ(a.station.DSChannel, 6u); }},
        WriteCase{"RtsThreshold",
                  8,
                  [](AdapterContext& a) { return SetRtsThreshold(a, 500); },
                  RID_RTS_THRESHOLD,
                  {500},
                  [](const AdapterContext& a) { EXPECT_EQ(a.station.RTSThresh, 500u); }},
        WriteCase{"FragThreshold",
                  8,
                  [](AdapterContext& a) { return SetFragThreshold(a, 1000); },
                  RID_FRAG_THRESHOLD,
                  {1000},
                  [](const AdapterContext& a) { EXPECT_EQ(a.station.FragThresh, 1000u); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StationConfig, RefusedThresholdKeepsTheOldValue) {
    TestMachine machine;
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    // Set after Start, so that the refusal hits only the write under test and not the adapter's
    // configuration.
    machine.card.Faults().refused_record_writes.insert(RID_RTS_THRESHOLD);
    machine.Run([](AdapterContext& a) {
        EXPECT_FALSE(SetRtsThreshold(a, 500));
        // 2432 is the threshold in place after Start; the 500 must not be stored when the card
        // refuses it.
        EXPECT_EQ(a.station.RTSThresh, 2432u);
    });
}

// Only the first 16 of the stored addresses fit the record.
TEST(StationConfig, MulticastListTakesTheFirstSixteen) {
    TestMachine machine;
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    machine.Run([](AdapterContext& a) {
        a.receive.multicast_count = 20;
        for (UINT i = 0; i < 20; ++i) {
            // The last byte is the index, so each address is distinct and a wrong order or a wrong
            // cut-off shows up in the record.
            const UCHAR address[] = {0x01, 0x00, 0x5E, 0, 0, static_cast<UCHAR>(i)};
            NdisMoveMemory(a.receive.multicast_list[i], address, sizeof address);
        }
        WriteMulticastList(a);
    });
    Words expected;
    for (std::uint16_t i = 0; i < 16; ++i) {
        // Records are made of 16-bit words with the first byte in the low half. Address 01 00 5E
        // 00 00 05 becomes 0x0001, 0x005E, 0x0500, which is why the index is shifted up by 8.
        expected.insert(expected.end(), {0x0001, 0x005E, static_cast<std::uint16_t>(i << 8)});
    }
    EXPECT_EQ(machine.card.Inspect().Record(RID_MULTICAST_LIST), std::optional<Words>(expected));
}

// Writes only on a change of the promiscuous bit, and remembers what it wrote even when the card
// refused it.
TEST(StationConfig, PromiscuousFollowsThePacketFilter) {
    TestMachine machine;
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    // Counts write commands aimed at this record; the comparison adds 1 for a match and 0
    // otherwise. Refused writes count too, since the command is logged either way.
    const auto promiscuous_writes = [&] {
        std::size_t writes = 0;
        for (const hvw::card::IssuedCommand& command : machine.card.Inspect().CommandLog()) {
            writes += command.code == CMD_ACCESS_WRITE && command.params[0] == RID_PROMISCUOUS;
        }
        return writes;
    };
    // Baseline for the counts below, so writes made during Start do not matter.
    const std::size_t configured = promiscuous_writes();
    machine.Run([](AdapterContext& a) {
        a.receive.packet_filter = 0x20 | 0x01;
        UpdatePromiscuous(a);
        // Same filter as the call before, so this must not reach the card: the count rises by one,
        // not two.
        UpdatePromiscuous(a);
    });
    EXPECT_EQ(machine.card.Inspect().Record(RID_PROMISCUOUS), Words{1});
    EXPECT_EQ(promiscuous_writes(), configured + 1);

    machine.card.Faults().refused_record_writes.insert(RID_PROMISCUOUS);
    machine.Run([](AdapterContext& a) {
        a.receive.packet_filter = 0x01;
        UpdatePromiscuous(a);
        // The driver's copy goes to 0 although the card refused the write, so the next call sees
        // no change and does not retry. That gives configured + 2 in total: one write for
        // switching on, one for the refused switching off.
        EXPECT_EQ(a.receive.promiscuous_written, 0);
        UpdatePromiscuous(a);
    });
    EXPECT_EQ(promiscuous_writes(), configured + 2);
}

TEST(StationConfig, PromiscuousIsWrittenAgainAfterARestart) {
    TestMachine machine;
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    machine.Run([](AdapterContext& a) {
        a.receive.packet_filter = 0x20 | 0x01;
        UpdatePromiscuous(a);
        EXPECT_TRUE(RestartMac(a));
        // The filter is the same as before the restart, so a remembered value that survived
        // RestartMac would make this call skip the write.
        UpdatePromiscuous(a);
    });
    EXPECT_EQ(machine.card.Inspect().Record(RID_PROMISCUOUS), Words{1});
}

TEST(StationConfig, CurrentChannelNeedsAOneWordRecord) {
    TestMachine machine;
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    // Only the low byte is the channel: 0x0109 must be read as 9.
    machine.card.Firmware().SetRecord(RID_CURRENT_CHANNEL, {0x0109});
    UCHAR channel = 0;
    machine.Run([&](AdapterContext& a) { EXPECT_TRUE(ReadCurrentChannel(a, &channel)); });
    EXPECT_EQ(channel, 9);
    // The first word is a valid channel, so it is the length of two words alone that makes the
    // read fail.
    machine.card.Firmware().SetRecord(RID_CURRENT_CHANNEL, {9, 0});
    machine.Run([&](AdapterContext& a) { EXPECT_FALSE(ReadCurrentChannel(a, &channel)); });
}

// A new address takes effect through a disable and enable, with the interrupts masked meanwhile.
TEST(StationConfig, OwnAddressWriteCyclesThePort) {
    TestMachine machine;
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    // Log position after Start; the loop below begins here and so sees only commands caused by the
    // address change.
    const std::size_t before = machine.card.Inspect().CommandLog().size();
    const UCHAR address[] = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
    machine.Run([&](AdapterContext& a) {
        EXPECT_TRUE(WriteOwnMacAddress(a, address));
        UCHAR read[6] = {};
        EXPECT_TRUE(ReadOwnMacAddress(a, read));
        EXPECT_TRUE(std::equal(address, address + 6, read));
    });
    EXPECT_EQ(machine.card.Inspect().Record(RID_OWN_MAC_ADDRESS), (Words{0x1102, 0x3322, 0x5544}));
    std::vector<std::uint16_t> port_commands;
    for (std::size_t i = before; i < machine.card.Inspect().CommandLog().size(); ++i) {
        const std::uint16_t code = machine.card.Inspect().CommandLog()[i].code;
        if (code == CMD_DISABLE || code == CMD_ENABLE) {
            port_commands.push_back(code);
        }
    }
    // Exactly one disable followed by one enable; other commands in between, such as the record
    // write, were filtered out.
    EXPECT_EQ(port_commands, (std::vector<std::uint16_t>{CMD_DISABLE, CMD_ENABLE}));
    EXPECT_EQ(machine.card.Inspect().InterruptEnable(), 0x89);
    EXPECT_TRUE(machine.card.Inspect().PortEnabled());
}

}  // namespace
}  // namespace hvxwnds::testing
