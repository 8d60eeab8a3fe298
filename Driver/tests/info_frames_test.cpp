/*
 * Checks what the driver does with the card's info frames: tallies, results of its own and of host
 * scans, and frames of a wrong or short length. The first tests have the simulated card firmware
 * deliver the frames, let the machine settle and then read the adapter's link state. The last one
 * calls HandleInfoFrame directly with a hand-built frame, so that the byte count can disagree with
 * the length word. Cases within a test share one adapter, so the order of a table matters: later
 * rows build on what earlier ones left.
 */
#include "info_frames.h"

#include <gtest/gtest.h>

#include "card/card_timing.h"
#include "events_fixture.h"
#include "hvxwnds/commands.h"
#include "hvxwnds/info_frame_handler.h"
#include "hvxwnds/records.h"
#include "little_endian.h"
#include "mac_commands.h"
#include "record_ids.h"

namespace hvxwnds::testing {
namespace {

using hvw::card::ScanResult;

// The signal is also the last BSSID byte, so one number identifies a result in two fields of its
// table slot. The cast keeps the low byte only, which loses nothing for the signals used here, at
// most 49.
ScanResult Network(std::uint16_t signal) {
    ScanResult result;
    result.channel = 6;
    result.signal = signal;
    result.bssid = {0x02, 0x00, 0x00, 0x00, 0x00, static_cast<std::uint8_t>(signal)};
    result.capability = CAPABILITY_IBSS;
    result.ssid = "ANY";
    result.rates = {0x82, 0x84};
    result.atim_window = 7;
    return result;
}

// Tallies add up frame after frame; entry 18 is the driver's own ICV failure count.
TEST_F(EventsTest, TallyFramesAddUp) {
    Start();
    struct Case {
        std::uint16_t word0, word18, word31;
        ULONG sum0, sum18, sum31;
    };
    // Sums carry over from row to row: counter 0 goes 5, then 5 + 1 = 6, and counter 31 goes
    // 0xFFFF, then 0x1FFFE, which needs a sum wider than the 16-bit counter. Entry 18 stays at 77
    // both times, so the frame's 9 is neither stored nor added.
    const Case cases[] = {{5, 9, 0xFFFF, 5, 77, 0xFFFF}, {1, 9, 0xFFFF, 6, 77, 0x1FFFE}};
    machine.Run([](AdapterContext& adapter) { adapter.receive.icv_failure_count = 77; });
    for (const Case& c : cases) {
        hvw::card::CardFirmware::Tallies tallies{};
        tallies[0] = c.word0;
        tallies[18] = c.word18;
        tallies[31] = c.word31;
        machine.card.Firmware().SetTallies(tallies);
        machine.Run([](AdapterContext& adapter) { RequestTallies(adapter); });
        Settle();
        const ULONG* sums = machine.Adapter().link.tally_sums;
        EXPECT_EQ(sums[0], c.sum0);
        EXPECT_EQ(sums[18], c.sum18);
        EXPECT_EQ(sums[31], c.sum31);
        EXPECT_EQ(sums[32], 0u) << "the frame's 32 counters only";
    }
}

class ScanFrames : public EventsTest {
  protected:
    // Queues the results before the request is written, then advances the clock by the scan time
    // so that the frame arrives before Settle returns. The pending flag is set by hand because the
    // record is written directly.
    void Scan(std::uint16_t rid, std::vector<ScanResult> results) {
        machine.card.Firmware().QueueScanResults(std::move(results));
        machine.Run([&](AdapterContext& adapter) {
            adapter.link.scan_pending = 1;
            std::vector<USHORT> request(rid == RID_SCAN_REQUEST ? 18 : 2, 0);
            request[0] = 0xFFFF;
            request[1] = 2;
            // A failed ASSERT leaves only this lambda; Scan itself goes on.
            ASSERT_TRUE(WriteWordsRecord(adapter, rid, request.data(),
                                         static_cast<USHORT>(request.size())));
        });
        machine.scheduler.Advance(hvw::card::kScanMicros);
        Settle();
    }
    const ScanTableEntry& Slot(UINT k) const { return machine.Adapter().link.scan_table[k]; }
};

TEST_F(ScanFrames, FillTheTableWhileAScanIsPending) {
    Start();
    struct Case {
        std::uint16_t rid;
        std::size_t results;
        USHORT count;
        USHORT atim;  // what the second slot's ATIM window holds afterwards
    };
    // Slot 1 keeps state between rows: the first own scan leaves its ATIM window 0, the host scan
    // writes 7, and the following own scans leave that 7 alone. 33 and 40 results both stop at 32
    // entries.
    const Case cases[] = {
        {RID_SCAN_REQUEST, 3, 3, 0},        {RID_HOST_SCAN_REQUEST, 2, 2, 7},
        {RID_SCAN_REQUEST, 33, 32, 7},  // the host scan's ATIM window is not overwritten
        {RID_HOST_SCAN_REQUEST, 40, 32, 7}, {RID_SCAN_REQUEST, 0, 0, 7},
    };
    for (const Case& c : cases) {
        std::vector<ScanResult> results;
        for (std::size_t i = 0; i < c.results; ++i) {
            results.push_back(Network(static_cast<std::uint16_t>(10 + i)));
        }
        Scan(c.rid, results);
        const AdapterContext& adapter = machine.Adapter();
        EXPECT_EQ(adapter.link.scan_pending, 0);
        ASSERT_EQ(adapter.link.scan_entry_count, c.count) << c.results;
        // The empty result has no slots to compare. Result i has signal 10 + i, so slot 1 holds 11
        // and, with 32 entries, the last holds 41: the first results are kept and the surplus
        // dropped.
        if (c.count > 1) {
            EXPECT_EQ(LoadLe16(Slot(1).bytes + SCAN_ENTRY_SIGNAL), 11);
            EXPECT_EQ(Slot(1).bytes[SCAN_ENTRY_BSSID + 5], 11);
            EXPECT_EQ(LoadLe16(Slot(c.count - 1).bytes + SCAN_ENTRY_SIGNAL), 10 + c.count - 1);
            EXPECT_EQ(LoadLe16(Slot(1).bytes + SCAN_ENTRY_ATIM_WINDOW), c.atim);
        }
    }
}

// Results of the station's own scan make the port look for the desired network again.
TEST_F(ScanFrames, ScanResultsRestartTheSearchForTheDesiredNetwork) {
    machine.SetString("SSID", "any");
    Start();
    // Taken after Start, so that the disable and enable commands of initialisation are not
    // counted.
    const std::size_t issued = machine.card.Inspect().CommandLog().size();
    Scan(RID_SCAN_REQUEST, {Network(1)});
    std::vector<std::uint16_t> codes;
    const auto& log = machine.card.Inspect().CommandLog();
    for (std::size_t i = issued; i < log.size(); ++i) {
        if (log[i].code == CMD_DISABLE || log[i].code == CMD_ENABLE) {
            codes.push_back(log[i].code);
        }
    }
    EXPECT_EQ(codes, (std::vector<std::uint16_t>{CMD_DISABLE, CMD_ENABLE}));
    EXPECT_EQ(machine.card.Inspect().Record(RID_DESIRED_SSID)->front(), 0) << "any network";
    EXPECT_TRUE(machine.card.Inspect().PortEnabled());
}

// Frames of other lengths than the header and whole entries are logged and change nothing.
TEST_F(EventsTest, MalformedScanFramesAreLogged) {
    Start();
    machine.Run([](AdapterContext& adapter) {
        adapter.link.scan_pending = 1;
        adapter.link.scan_entry_count = 5;
    });
    struct Case {
        std::uint16_t type;
        std::size_t data_words;  // L - 1
    };
    // An own-scan entry is 31 words after a two-word header, so 30 is one short; 31 is not a whole
    // host-scan entry. The last two rows do not even fill the header.
    const Case cases[] = {{INFO_SCAN_RESULTS, 2 + 30},
                          {INFO_HOST_SCAN_RESULTS, 2 + 31},
                          {INFO_HOST_SCAN_RESULTS, 1},
                          {INFO_SCAN_RESULTS, 0}};
    for (const Case& c : cases) {
        machine.card.Firmware().RaiseInfoFrame(c.type, std::vector<std::uint16_t>(c.data_words));
        Settle();
        EXPECT_EQ(machine.ErrorValues(NDIS_ERROR_CODE_HARDWARE_FAILURE).back(),
                  (std::vector<ULONG>{5, 3}));
        EXPECT_EQ(machine.Adapter().link.scan_entry_count, 5);
    }
    // A header without entries is well formed, unlike no data at all.
    machine.card.Firmware().RaiseInfoFrame(INFO_SCAN_RESULTS, {0, 0});
    Settle();
    EXPECT_EQ(machine.Adapter().link.scan_entry_count, 0) << "an empty result empties the table";
    EXPECT_EQ(machine.Adapter().link.scan_pending, 0);
}

// Whatever the length word says, only the bytes that were read are looked at.
TEST_F(EventsTest, FramesShorterThanTheirTypeAreIgnored) {
    Start();
    machine.Run([](AdapterContext& adapter) {
        adapter.link.scan_pending = 1;
        UCHAR frame[INFO_FRAME_BYTES] = {};
        // The length word claims the type, two header words and 40 entries of 31 words.
        StoreLe16(frame, 3 + 31 * 40);
        StoreLe16(frame + INFO_TYPE_OFFSET, INFO_SCAN_RESULTS);
        // Only 8 header bytes, two entries of 62 bytes and 61 bytes of a third are passed, so two
        // entries count.
        HandleInfoFrame(adapter, frame, 8 + 62 * 2 + 61);
        EXPECT_EQ(adapter.link.scan_entry_count, 2);
        StoreLe16(frame + INFO_TYPE_OFFSET, INFO_TALLIES);
        frame[4] = 9;
        // One byte short of the 32 counters' 64 bytes, so even the complete first counter, 9, is
        // not added.
        HandleInfoFrame(adapter, frame, 4 + 63);
        EXPECT_EQ(adapter.link.tally_sums[0], 0u);
        StoreLe16(frame + INFO_TYPE_OFFSET, INFO_LINK_STATUS);
        // Five bytes hold half a status word, and three do not cover the length and type words.
        HandleInfoFrame(adapter, frame, 5);
        HandleInfoFrame(adapter, frame, 3);
    });
    EXPECT_TRUE(Media().empty());
}

}  // namespace
}  // namespace hvxwnds::testing
