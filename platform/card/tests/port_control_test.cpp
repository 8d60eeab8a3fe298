/*
 * Checks the card's port: which port types it can enable, and what the port status and current
 * BSSID records say while it runs and after it stops. Each case builds its own host and card,
 * writes the configuration records first and enables the port afterwards, because the enable
 * command acts on the port type already written. Records are then read back through the host
 * interface, while the enabled state is also inspected inside the card.
 */
#include "card_fixture.h"
#include "record_ids.h"

namespace hvw::card::testing {
namespace {

using Words = std::vector<std::uint16_t>;

TEST(Port, StartsAndStopsForItsPortType) {
    const Words host_bssid = {0x3412, 0x7856, 0xBC9A};
    const struct {
        std::uint16_t port_type;
        std::uint16_t status;  // RID_PORT_STATUS while enabled
        Words bssid;           // RID_CURRENT_BSSID while enabled
    } cases[] = {
        {0, 2, {0, 0, 0}},                 // firmware IBSS: searching, nobody there yet
        {1, 2, {0, 0, 0}},                 // infrastructure: searching
        {3, 3, {0x4802, 0x2456, 0x0110}},  // pseudo-IBSS: the station's own address
        {4, 3, host_bssid},                // IBSS joined by the host: the BSSID it set
    };
    for (const auto& c : cases) {
        CardHost host;
        ASSERT_EQ(host.WriteRecord(RID_OWN_BSSID, host_bssid), kSuccess);
        ASSERT_EQ(host.WriteRecord(RID_PORT_TYPE, {c.port_type}), kSuccess);
        // The whole status word is compared: it repeats the command code, and equality also means
        // that no result bits are set.
        EXPECT_EQ(host.Command(CMD_ENABLE), CMD_ENABLE) << c.port_type;
        EXPECT_EQ(host.card.Inspect().EnabledPortType(), c.port_type);
        EXPECT_EQ(host.ReadRecord(RID_PORT_STATUS), (Words{c.status})) << c.port_type;
        EXPECT_EQ(host.ReadRecord(RID_CURRENT_BSSID), c.bssid) << c.port_type;

        EXPECT_EQ(host.Command(CMD_DISABLE), CMD_DISABLE) << c.port_type;
        EXPECT_FALSE(host.card.Inspect().PortEnabled());
        EXPECT_EQ(host.card.Inspect().EnabledPortType(), std::nullopt);
        // Status 1 with a zero BSSID is the stopped state for every port type, so nothing from the
        // enabled port lingers.
        EXPECT_EQ(host.ReadRecord(RID_PORT_STATUS), (Words{1})) << c.port_type;
        EXPECT_EQ(host.ReadRecord(RID_CURRENT_BSSID), (Words{0, 0, 0})) << c.port_type;
    }
}

TEST(Port, PseudoIbssBssidFollowsTheAddressTheHostSet) {
    CardHost host;
    ASSERT_EQ(host.WriteRecord(RID_OWN_MAC_ADDRESS, {0x1100, 0x3322, 0x5544}), kSuccess);
    ASSERT_EQ(host.WriteRecord(RID_PORT_TYPE, {3}), kSuccess);
    EXPECT_EQ(host.Command(CMD_ENABLE), CMD_ENABLE);
    // The first address byte is the low half of the first word. It goes from 0x00 to 0x02 and the
    // other five bytes stay as written, so 0x1100 becomes 0x1102.
    EXPECT_EQ(host.ReadRecord(RID_CURRENT_BSSID), (Words{0x1102, 0x3322, 0x5544}));
}

// A lax firmware takes any port type word but will not run one it does not know.
TEST(Port, RefusesToStartAnUnknownPortType) {
    CardProfile profile;
    profile.strict_record_checks = false;
    profile.station_supplier.top = 4;
    // Type 0 is refused under this profile, although the default profile in the test above runs
    // it.
    for (const std::uint16_t port_type : {0, 2, 5}) {
        CardHost host(profile);
        ASSERT_EQ(host.WriteRecord(RID_PORT_TYPE, {port_type}), kSuccess);
        const std::optional<std::uint16_t> status = host.Command(CMD_ENABLE);
        // A refusal is still a completed command with a status; a missing one would mean that the
        // card never answered.
        ASSERT_TRUE(status);
        EXPECT_EQ(ResultOf(*status), Code(CommandResult::kValueRefused)) << port_type;
        EXPECT_FALSE(host.card.Inspect().PortEnabled()) << port_type;
    }
}

}  // namespace
}  // namespace hvw::card::testing
