/*
 * Checks the information frames the simulated card sends up to the host: tallies, scan results and
 * link status. A test makes the firmware raise a frame, either directly or by a command or record
 * write, waits for the information event, and reads the frame through the id register and the
 * card's second data path. Acknowledging the event is what lets the card announce the next frame,
 * so each test takes frames in the order they were raised. The last tests cover what happens to
 * waiting events on an initialise, on card removal and when acknowledgements are ignored.
 */
#include "info_frames.h"

#include <gtest/gtest.h>

#include "card/card_timing.h"
#include "card_fixture.h"
#include "link_codes.h"
#include "record_ids.h"

namespace hvw::card::testing {
namespace {

class InfoFrames : public CardFixture {
  protected:
    // The announced frame: its length word, then as many words as it says.
    std::vector<std::uint16_t> TakeFrame(std::uint16_t bit = EV_INFO) {
        EXPECT_TRUE(Read(REG_EV_STAT) & bit);
        const std::uint16_t fid = Read(bit == EV_INFO ? REG_INFO_FID : REG_RX_FID);
        EXPECT_TRUE(Position(1, fid, 0));
        // The length word does not count itself, so the returned vector holds length + 1 elements:
        // a tally frame of length 33 gives 34.
        const std::uint16_t length = ReadWords(1, 1).front();
        std::vector<std::uint16_t> frame{length};
        const std::vector<std::uint16_t> rest = ReadWords(1, length);
        frame.insert(frame.end(), rest.begin(), rest.end());
        // The acknowledgement comes last because the id register moves on to the next waiting
        // frame once it is written.
        Write(REG_EV_ACK, bit);
        return frame;
    }
};

TEST_F(InfoFrames, TalliesAnswerAnInquiryAndStartAgainAfterIt) {
    CardFirmware::Tallies tallies{};
    tallies[0] = 7;
    tallies[31] = 0xFFFF;
    card.Firmware().SetTallies(tallies);
    ASSERT_EQ(ResultOf(*Command(CMD_INQUIRE, INFO_TALLIES)), kSuccess);
    ASSERT_TRUE(PollUntil([&] { return (Read(REG_EV_STAT) & EV_INFO) != 0; }));
    const std::vector<std::uint16_t> frame = TakeFrame();
    ASSERT_EQ(frame.size(), 2u + INFO_TALLY_COUNTERS);
    // The 33 words are the type and 32 counters. Counter n sits at index n + 2, which puts counter
    // 31 at index 33.
    EXPECT_EQ(frame[0], 33);
    EXPECT_EQ(frame[1], INFO_TALLIES);
    EXPECT_EQ(frame[2], 7);
    EXPECT_EQ(frame[33], 0xFFFF);

    // Nothing sets the tallies again before this second inquiry, so a zero shows that the first
    // answer cleared them.
    ASSERT_EQ(ResultOf(*Command(CMD_INQUIRE, INFO_TALLIES)), kSuccess);
    ASSERT_TRUE(PollUntil([&] { return (Read(REG_EV_STAT) & EV_INFO) != 0; }));
    EXPECT_EQ(TakeFrame()[2], 0);
}

// Both scans report once, after the scan time, in their own entry sizes.
TEST_F(InfoFrames, ScanRequestsAreAnsweredWithTheQueuedResults) {
    struct Case {
        std::uint16_t rid;
        std::uint16_t type;
        std::uint16_t entry_words;
    };
    for (const Case c : {Case{RID_SCAN_REQUEST, INFO_SCAN_RESULTS, 31},
                         Case{RID_HOST_SCAN_REQUEST, INFO_HOST_SCAN_RESULTS, 32}}) {
        ScanResult result;
        result.channel = 11;
        result.signal = 40;
        result.bssid = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
        result.capability = 0x0022;
        result.ssid = "lab";
        result.rates = {0x82, 0x84, 0x0B, 0x16};
        result.atim_window = 9;
        // Two identical results are queued so that the checks can look at the second entry, whose
        // position depends on the entry size.
        card.Firmware().QueueScanResults({result, result});
        std::vector<std::uint16_t> request(c.rid == RID_SCAN_REQUEST ? 18 : 2, 0);
        request[0] = 0xFFFF;
        request[1] = 2;
        ASSERT_EQ(WriteRecord(c.rid, request), kSuccess);
        // The clock stops 200 microseconds short of the scan time, then covers the rest, which
        // pins the report to the end of the scan.
        scheduler.Advance(kScanMicros - 200);
        EXPECT_FALSE(Read(REG_EV_STAT) & EV_INFO) << "not before the scan ends";
        scheduler.Advance(200);
        const std::vector<std::uint16_t> frame = TakeFrame();
        ASSERT_EQ(frame[0], 3 + 2 * c.entry_words) << c.type;
        EXPECT_EQ(frame[1], c.type);
        // The second entry starts at word 35 with 31-word entries and at word 36 with 32-word
        // ones. The SCAN_ENTRY offsets used below count bytes, hence the division by two.
        const std::size_t second = 4u + c.entry_words;  // words: L, type, 2 header, entry 0
        EXPECT_EQ(frame[second + SCAN_ENTRY_CHANNEL / 2], 11);
        EXPECT_EQ(frame[second + SCAN_ENTRY_SIGNAL / 2], 40);
        // Bytes pair up low byte first: 02 11 reads as 0x1102, the letters "la" as 0x616C and the
        // rates 82 84 as 0x8482.
        EXPECT_EQ(frame[second + SCAN_ENTRY_BSSID / 2], 0x1102);
        EXPECT_EQ(frame[second + SCAN_ENTRY_SSID_LENGTH / 2], 3);
        EXPECT_EQ(frame[second + SCAN_ENTRY_SSID / 2], 0x616C);
        EXPECT_EQ(frame[second + SCAN_ENTRY_RATES / 2], 0x8482);
        if (c.entry_words == 32) {
            EXPECT_EQ(frame[second + SCAN_ENTRY_ATIM_WINDOW / 2], 9);
        }
        ASSERT_EQ(WriteRecord(c.rid, request), kSuccess);
        scheduler.Advance(kScanMicros);
        EXPECT_EQ(TakeFrame()[0], INFO_SCAN_EMPTY_LENGTH) << "the results are used up";
    }
}

TEST_F(InfoFrames, LinkStatusUpdatesThePortRecordsFirst) {
    struct Case {
        std::uint16_t code;
        std::uint16_t port_status;
    };
    const std::array<std::uint8_t, 6> bssid = {0x00, 0x40, 0x96, 0x01, 0x02, 0x03};
    for (const Case c : {Case{LINK_CODE_CONNECTED, 3}, Case{LINK_CODE_DISCONNECTED, 2},
                         Case{LINK_CODE_NETWORK_CHANGED, 3}, Case{LINK_CODE_OUT_OF_RANGE, 5},
                         Case{LINK_CODE_IN_RANGE, 3}, Case{LINK_CODE_JOIN_FAILED, 6}}) {
        card.Firmware().RaiseLinkStatus(c.code, bssid);
        // The records are read while the frame is still unacknowledged, so a host that reacts to
        // the event already finds the new state in them. The BSSID is reported for every code,
        // disconnection included.
        EXPECT_EQ(ReadRecord(RID_PORT_STATUS), (std::vector<std::uint16_t>{c.port_status}));
        EXPECT_EQ(ReadRecord(RID_CURRENT_BSSID),
                  (std::vector<std::uint16_t>{0x4000, 0x0196, 0x0302}));
        EXPECT_EQ(TakeFrame(), (std::vector<std::uint16_t>{2, INFO_LINK_STATUS, c.code}));
    }
}

// Each id stays until its event is acknowledged; the next frame waits behind it.
TEST_F(InfoFrames, AnnouncedIdsStayUntilAcknowledged) {
    card.Firmware().RaiseInfoFrame(0xF1F1, {1});
    card.Firmware().RaiseInfoFrame(0xF1F2, {2});
    card.Firmware().ReceiveFrame(std::vector<std::uint8_t>(64, 0xAB));
    const std::uint16_t first = Read(REG_INFO_FID);
    // Acknowledging the receive event must release only the received frame; the information id has
    // to stay put, or the host would lose a frame it has not read.
    Write(REG_EV_ACK, EV_RX);
    EXPECT_EQ(Read(REG_INFO_FID), first) << "another event's acknowledgement";
    EXPECT_EQ(TakeFrame(), (std::vector<std::uint16_t>{2, 0xF1F1, 1}));
    EXPECT_NE(Read(REG_INFO_FID), first);
    EXPECT_EQ(TakeFrame(), (std::vector<std::uint16_t>{2, 0xF1F2, 2}));
    EXPECT_FALSE(Read(REG_EV_STAT) & EV_INFO);
}

TEST_F(InfoFrames, NeverRaisesTheCardGoneBitsAndAnInitialiseDropsWhatWaits) {
    Write(REG_INT_EN, EV_ALL);
    for (int i = 0; i < 3; ++i) {
        card.Firmware().RaiseInfoFrame(INFO_LINK_STATUS, {1});
        card.Firmware().ReceiveFrame({1, 2, 3, 4});
    }
    // Each bit is raised on its own merits, so even with both kinds of frame queued the bits that
    // signal a missing card stay clear.
    EXPECT_EQ(Read(REG_EV_STAT) & EV_CARD_GONE_MASK, 0);
    ASSERT_EQ(ResultOf(*Command(CMD_INITIALIZE)), kSuccess);
    EXPECT_EQ(Read(REG_EV_STAT) & (EV_INFO | EV_RX), 0);
    // With the remaining events acknowledged the register reads zero, so the EV_ALL below can only
    // come from the removal.
    Write(REG_EV_ACK, EV_ALL);
    EXPECT_EQ(Read(REG_EV_STAT), 0);
    card.Faults().card_removed = true;
    EXPECT_EQ(Read(REG_EV_STAT), EV_ALL);
}

TEST_F(InfoFrames, IgnoredAcknowledgementsKeepTheEventsUp) {
    card.Firmware().RaiseInfoFrame(INFO_LINK_STATUS, {1});
    card.Faults().acknowledge_ignored = true;
    Write(REG_EV_ACK, EV_ALL);
    EXPECT_TRUE(Read(REG_EV_STAT) & EV_INFO);
}

}  // namespace
}  // namespace hvw::card::testing
