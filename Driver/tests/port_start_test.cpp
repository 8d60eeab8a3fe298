/*
 * Checks the sequence of record writes and commands that starts the port for each network type,
 * and what happens when a link of it fails. Configuration texts choose the type, Start runs the
 * sequence, and the card's command log, records and enabled port type show the outcome. The
 * failure tests plant a fault in the card before Start and compare the logged progress step. A
 * refused channel write on the pseudo IBSS port is the one failure here that does not stop the
 * start.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "mac_commands.h"
#include "record_ids.h"
#include "test_machine.h"

namespace hvxwnds::testing {
namespace {

using Words = std::vector<std::uint16_t>;

// The records and commands a start chain issues after the configuration, in order.
std::vector<std::uint16_t> WritesAfter(const TestMachine& machine, std::size_t first) {
    std::vector<std::uint16_t> chain;
    const auto& log = machine.card.Inspect().CommandLog();
    // Commands other than record writes and enables are passed over, so the allocation at the
    // starting index does not appear in the chain.
    for (std::size_t i = first; i < log.size(); ++i) {
        if (log[i].code == CMD_ACCESS_WRITE) {
            // The first parameter of a write access is the record id.
            chain.push_back(log[i].params[0]);
        } else if (log[i].code == CMD_ENABLE) {
            chain.push_back(0);  // the enable command
        }
    }
    return chain;
}

// Where the last allocation stands: the start chain follows the configuration's three.
std::size_t AfterConfiguration(const TestMachine& machine) {
    const auto& log = machine.card.Inspect().CommandLog();
    // Without an allocation in the log this stays 0, and the caller then sees the whole log.
    std::size_t last = 0;
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log[i].code == CMD_ALLOCATE) {
            last = i;
        }
    }
    return last;
}

// Expected outcome of one start. enabled_type is what the card was enabled with, which can differ
// from the adapter's own port type: the driver's IBSS has type 4 but enables the card as 1.
struct StartCase {
    const char* name;
    const char* network_type;
    const char* ibss_in_driver;
    std::vector<std::uint16_t> chain;  // rids written, 0 for the enable command
    std::uint16_t enabled_type;
    USHORT link_state;
};

void PrintTo(const StartCase& c, std::ostream* out) {
    *out << c.name;
}

class PortStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(PortStart, RunsItsChain) {
    const StartCase& c = GetParam();
    TestMachine machine;
    machine.SetString("NetworkType", c.network_type);
    machine.SetString("IBSSInDriver", c.ibss_in_driver);
    // Set for every type, although the infrastructure chain writes neither the channel nor the
    // beacon period.
    machine.SetString("DSChannel", "6");
    machine.SetString("BeaconPeriod", "200");
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    const std::vector<std::uint16_t> chain = WritesAfter(machine, AfterConfiguration(machine));
    // The configuration's own writes (address, keys) come first; the chain ends the list.
    ASSERT_GE(chain.size(), c.chain.size());
    // Compares just the tail, as many entries as the case expects.
    EXPECT_EQ(
        std::vector<std::uint16_t>(chain.end() - static_cast<long>(c.chain.size()), chain.end()),
        c.chain);
    // Compared as an optional, so a card with no enabled port fails too.
    EXPECT_EQ(machine.card.Inspect().EnabledPortType(),
              std::optional<std::uint16_t>(c.enabled_type));
    EXPECT_EQ(machine.Adapter().link.LinkState, c.link_state);
    EXPECT_TRUE(machine.host.ErrorLog().empty());
}

// The 0 stands for the enable and must follow the port type write. The driver's IBSS goes on after
// it with a host scan request, for which the port has to be running.
INSTANTIATE_TEST_SUITE_P(
    PortTypes, PortStart,
    ::testing::Values(
        StartCase{"Infrastructure", "1", "0", {RID_PORT_TYPE, 0}, 1, LINK_STATE_SEARCHING},
        StartCase{"FirmwareIbss",
                  "0",
                  "0",
                  {RID_BEACON_PERIOD, RID_OWN_CHANNEL, RID_PORT_TYPE, 0},
                  0,
                  LINK_STATE_SEARCHING},
        StartCase{"PseudoIbss",
                  "2",
                  "0",
                  {RID_OWN_CHANNEL, RID_PORT_TYPE, 0},
                  3,
                  LINK_STATE_NOT_CONNECTED},
        StartCase{"DriverIbssScansFirst",
                  "0",
                  "1",
                  {RID_ROAMING_MODE, RID_PORT_TYPE, 0, RID_HOST_SCAN_REQUEST},
                  1,
                  LINK_STATE_SEARCHING}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PortStartRecords, ChainValues) {
    TestMachine machine;
    machine.SetString("NetworkType", "0");
    machine.SetString("IBSSInDriver", "1");
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    // Values behind the chain of the driver's IBSS: the port type record holds 1, not the
    // adapter's 4.
    EXPECT_EQ(machine.card.Inspect().Record(RID_ROAMING_MODE), Words{3});
    EXPECT_EQ(machine.card.Inspect().Record(RID_PORT_TYPE), Words{1});
    EXPECT_EQ(machine.card.Inspect().Record(RID_HOST_SCAN_REQUEST), (Words{0xFFFF, 2}));

    // A second machine with IBSSInDriver left at its default, so the firmware runs the IBSS and
    // gets the beacon period and channel.
    TestMachine ibss;
    ibss.SetString("NetworkType", "0");
    ibss.SetString("DSChannel", "6");
    ibss.SetString("BeaconPeriod", "200");
    ASSERT_EQ(ibss.Start(), NDIS_STATUS_SUCCESS);
    EXPECT_EQ(ibss.card.Inspect().Record(RID_BEACON_PERIOD), Words{200});
    EXPECT_EQ(ibss.card.Inspect().Record(RID_OWN_CHANNEL), Words{6});
}

TEST(PortStartRecords, PseudoIbssTakesTheBssidTheCardMadeUp) {
    TestMachine machine;
    // The chain test reaches the same port type through the setting 2.
    machine.SetString("NetworkType", "3");
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    const auto bssid = machine.card.Inspect().Record(RID_CURRENT_BSSID);
    ASSERT_TRUE(bssid);
    const UCHAR* current = machine.Adapter().link.current_bssid;
    // The card's record is made of 16-bit words with the low byte first: bytes 0x12, 0x34 compare
    // as 0x3412. This covers the first two bytes of the address.
    EXPECT_EQ(current[0] | current[1] << 8, (*bssid)[0]);
    // Rules out a match between two fields that were never filled in.
    EXPECT_NE((*bssid)[0], 0);
}

struct StartFailureCase {
    const char* name;
    const char* network_type;
    const char* ibss_in_driver;
    std::function<void(TestMachine&)> fault;
    std::vector<ULONG> entry;  // (port type, 1, step)
};

void PrintTo(const StartFailureCase& c, std::ostream* out) {
    *out << c.name;
}

// The id is captured by value, since the returned function runs long after this call has ended.
std::function<void(TestMachine&)> Refuse(std::uint16_t rid) {
    return [rid](TestMachine& m) { m.card.Faults().refused_record_writes.insert(rid); };
}

// Makes the enable command complete with a nonzero result, whereas Refuse fails a record write.
void FailEnable(TestMachine& machine) {
    hvw::card::CommandFault fault;
    fault.result = 7;
    machine.card.Faults().commands[CMD_ENABLE] = fault;
}

class PortStartFailure : public ::testing::TestWithParam<StartFailureCase> {};

// A failed link ends the start with the progress of the last good one, and the adapter does
// not come up.
TEST_P(PortStartFailure, LogsTheLastGoodStep) {
    const StartFailureCase& c = GetParam();
    TestMachine machine;
    machine.SetString("NetworkType", c.network_type);
    machine.SetString("IBSSInDriver", c.ibss_in_driver);
    // The fault has to be planted before Start, which runs the whole chain.
    c.fault(machine);
    EXPECT_EQ(machine.Start(), NDIS_STATUS_FAILURE);
    const auto entries = machine.ErrorValues(NDIS_ERROR_CODE_HARDWARE_FAILURE);
    // Compares the complete list, so a second hardware failure entry would also fail the test.
    EXPECT_EQ(entries, (std::vector<std::vector<ULONG>>{c.entry}));
    EXPECT_TRUE(machine.Violations().empty());
    EXPECT_TRUE(machine.NothingLeaked());
}

// The step grows along a chain and names the last link that worked. For the firmware's IBSS a
// refused beacon period logs 0, a refused channel 10, a refused port type 11 and a failed enable
// 12.
INSTANTIATE_TEST_SUITE_P(
    Chains, PortStartFailure,
    ::testing::Values(
        StartFailureCase{"InfrastructurePortType", "1", "0", Refuse(RID_PORT_TYPE), {1, 1, 0}},
        StartFailureCase{"InfrastructureEnable", "1", "0", FailEnable, {1, 1, 14}},
        StartFailureCase{"FirmwareIbssBeacon", "0", "0", Refuse(RID_BEACON_PERIOD), {0, 1, 0}},
        StartFailureCase{"FirmwareIbssChannel", "0", "0", Refuse(RID_OWN_CHANNEL), {0, 1, 10}},
        StartFailureCase{"FirmwareIbssPortType", "0", "0", Refuse(RID_PORT_TYPE), {0, 1, 11}},
        StartFailureCase{"FirmwareIbssEnable", "0", "0", FailEnable, {0, 1, 12}},
        StartFailureCase{"PseudoIbssPortType", "3", "0", Refuse(RID_PORT_TYPE), {3, 1, 1}},
        StartFailureCase{
            "PseudoIbssPortTypeAfterFailedChannel",
            "3",
            "0",
            [](TestMachine& m) {
                // With the channel write refused as well, the progress stays at 0; when that write
                // succeeds, the same port type failure logs 1.
                m.card.Faults().refused_record_writes = {RID_OWN_CHANNEL, RID_PORT_TYPE};
            },
            {3, 1, 0}},
        StartFailureCase{"PseudoIbssEnable", "3", "0", FailEnable, {3, 1, 2}},
        StartFailureCase{"DriverIbssRoaming", "0", "1", Refuse(RID_ROAMING_MODE), {4, 1, 0}},
        StartFailureCase{"DriverIbssPortType", "0", "1", Refuse(RID_PORT_TYPE), {4, 1, 5}},
        StartFailureCase{"DriverIbssEnable", "0", "1", FailEnable, {4, 1, 6}},
        StartFailureCase{"DriverIbssScan", "0", "1", Refuse(RID_HOST_SCAN_REQUEST), {4, 1, 7}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PortStartRecords, PseudoIbssStartsDespiteAFailedChannelWrite) {
    TestMachine machine;
    machine.SetString("NetworkType", "3");
    // The channel is the first link of this chain, and its failure is neither fatal nor logged:
    // the port still comes up as type 3.
    machine.card.Faults().refused_record_writes.insert(RID_OWN_CHANNEL);
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    EXPECT_EQ(machine.card.Inspect().EnabledPortType(), std::optional<std::uint16_t>(3));
    EXPECT_TRUE(machine.host.ErrorLog().empty());
}

}  // namespace
}  // namespace hvxwnds::testing
