/*
 * Checks how link codes from the card turn into media connect and disconnect indications, and how
 * HandleLinkStatus derives a state from the port status record. The table cases start the adapter,
 * feed it link codes and timer ticks in order, then compare everything indicated with the expected
 * list. The remaining tests look at the BSSID read on connect, at a reset waiting for the link,
 * and at direct calls to HandleLinkStatus for combinations of mode and port status.
 */
#include "hvxwnds/link_status.h"

#include <gtest/gtest.h>

#include "events_fixture.h"
#include "record_ids.h"

namespace hvxwnds::testing {
namespace {

constexpr NDIS_STATUS C = NDIS_STATUS_MEDIA_CONNECT;
constexpr NDIS_STATUS D = NDIS_STATUS_MEDIA_DISCONNECT;

// A link code the card reports, or (code 0) timer ticks.
struct Step {
    std::uint16_t code;
    int ticks = 0;
};

// The steps run in order after a fresh start. The media list holds every indication expected over
// the whole run, so a superfluous one fails the case as surely as a lost one, and link_state is
// the state after the last step.
struct LinkCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<NDIS_STATUS> media;
    USHORT link_state;
};

// Adds parameters to the ordinary EventsTest fixture, so the table cases and the TEST_F tests
// share the same setup and helpers.
class LinkStatusFrames : public EventsTest, public ::testing::WithParamInterface<LinkCase> {};

// Infrastructure: the media starts disconnected.
TEST_P(LinkStatusFrames, IndicateTheMediaDebounced) {
    Start();
    for (const Step& step : GetParam().steps) {
        if (step.code != 0) {
            Link(step.code);
        } else {
            Tick(step.ticks);
        }
    }
    EXPECT_EQ(Media(), GetParam().media);
    EXPECT_EQ(machine.Adapter().link.LinkState, GetParam().link_state);
}

// Losing the link with code 4 starts a wait: after {1}, {4} and four ticks only the connect has
// been indicated, and the fifth tick adds the disconnect. Coming back within the wait must cancel
// it, which is why those cases end with six more ticks. Code 1 after code 2 then indicates a
// second connect, whereas code 5 after code 4 indicates nothing. Code 6 disconnects without
// waiting.
INSTANTIATE_TEST_SUITE_P(
    Codes, LinkStatusFrames,
    ::testing::Values(
        LinkCase{"ConnectIndicatesOnce", {{1}, {1}}, {C}, LINK_STATE_CONNECTED},
        LinkCase{"NetworkChangedIndicatesAgain", {{1}, {3}}, {C, C}, LINK_STATE_CONNECTED},
        LinkCase{"SearchingWaitsFourTicks", {{1}, {4}, {0, 4}}, {C}, LINK_STATE_SEARCHING},
        LinkCase{
            "SearchingDisconnectsAtTheFifthTick", {{1}, {4}, {0, 5}}, {C, D}, LINK_STATE_SEARCHING},
        LinkCase{"ReturnAfterDisconnectedIsANewNetwork",
                 {{1}, {2}, {0, 4}, {1}, {0, 6}},
                 {C, C},
                 LINK_STATE_CONNECTED},
        LinkCase{"ReturnAfterOutOfRangeIsQuiet",
                 {{1}, {4}, {0, 2}, {5}, {0, 6}},
                 {C},
                 LINK_STATE_CONNECTED},
        LinkCase{"BackInRangeAfterTheDisconnect",
                 {{1}, {4}, {0, 5}, {5}, {0, 2}},
                 {C, D, C},
                 LINK_STATE_CONNECTED},
        LinkCase{"NotSearchingDisconnectsAtOnce", {{1}, {6}}, {C, D}, LINK_STATE_NOT_CONNECTED},
        LinkCase{
            "NotConnectedWhileDisconnectedSaysNothing", {{2}, {0, 6}}, {}, LINK_STATE_SEARCHING}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventsTest, LinkStatusReadsTheCurrentBssid) {
    Start();
    Link(LINK_CODE_CONNECTED);
    const AdapterContext& adapter = machine.Adapter();
    EXPECT_TRUE(std::equal(kNetwork.begin(), kNetwork.end(), adapter.link.current_bssid));
}

// The pended reset completes at the tick after the link comes up, not after three.
TEST_F(EventsTest, APendedResetCompletesAtTheTickAfterTheLinkComesUp) {
    Start();
    BOOLEAN addressing = FALSE;
    // The reset must really be pending here, otherwise the later checks would pass without showing
    // anything.
    ASSERT_EQ(machine.host.ResetAdapter(machine.adapter, &addressing), NDIS_STATUS_PENDING);
    Link(LINK_CODE_CONNECTED);
    EXPECT_TRUE(machine.host.IsResetPending(machine.adapter));
    Tick();
    EXPECT_FALSE(machine.host.IsResetPending(machine.adapter));
    EXPECT_EQ(Media(), (std::vector<NDIS_STATUS>{C})) << "infrastructure: no second connect";
}

TEST_F(EventsTest, HandleLinkStatusByModeAndPortStatus) {
    Start();
    struct Case {
        ULONG radio;
        UCHAR ibss_in_driver;
        ULONG port_type;
        std::optional<std::uint16_t> port_status;  // none: the record is missing
        BOOLEAN result;
        ULONG media;
        USHORT link_state;
    };
    // A link_state of 99 means the function must leave the field alone, because 99 is stored there
    // before each call. Port status 3 shows the order of the decisions: with the radio off it
    // yields not connected, with the radio on and port type 1 it yields connected.
    const Case cases[] = {
        {0, 0, 1, 3, TRUE, kLinkMediaNotConnected, LINK_STATE_NOT_CONNECTED},
        {1, 1, 4, 1, TRUE, kLinkMediaConnected, 99},
        {1, 1, 0, 1, TRUE, kLinkMediaConnected, 99},
        {1, 0, 3, 1, TRUE, kLinkMediaConnected, 99},
        {1, 1, 1, 4, TRUE, kLinkMediaConnected, LINK_STATE_CONNECTED},
        {1, 0, 1, 3, TRUE, kLinkMediaConnected, LINK_STATE_CONNECTED},
        {1, 0, 1, 5, TRUE, kLinkMediaNotConnected, LINK_STATE_SEARCHING},
        {1, 0, 1, 2, TRUE, kLinkMediaNotConnected, LINK_STATE_SEARCHING},
        {1, 0, 0, 7, TRUE, kLinkMediaNotConnected, LINK_STATE_NOT_CONNECTED},
        {1, 0, 1, std::nullopt, FALSE, kLinkMediaNotConnected, LINK_STATE_NONE},
    };
    for (const Case& c : cases) {
        if (c.port_status) {
            machine.card.Firmware().SetRecord(RID_PORT_STATUS, {*c.port_status});
        } else {
            // Without the record the function cannot tell the state, so it returns FALSE, reports
            // the media as not connected and sets LINK_STATE_NONE.
            machine.card.Firmware().RemoveRecord(RID_PORT_STATUS);
        }
        machine.Run([&](AdapterContext& adapter) {
            adapter.station.EnableRadio = c.radio;
            adapter.station.IBSSInDriver = c.ibss_in_driver;
            adapter.station.port_type = c.port_type;
            adapter.link.LinkState = 99;
            ULONG media = 0;
            EXPECT_EQ(HandleLinkStatus(adapter, &media), c.result);
            EXPECT_EQ(media, c.media);
            EXPECT_EQ(adapter.link.LinkState, c.link_state);
        });
    }
    // The last row removed the record, so one is put back before the fixture is torn down.
    machine.card.Firmware().SetRecord(RID_PORT_STATUS, {1});
    machine.Run([](AdapterContext& adapter) {
        adapter.station.EnableRadio = 1;
        adapter.station.IBSSInDriver = 0;
        adapter.station.port_type = 1;
    });
}

}  // namespace
}  // namespace hvxwnds::testing
