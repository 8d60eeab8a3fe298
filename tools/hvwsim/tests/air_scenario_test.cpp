// Machines on the air checked from the outside: what NDIS was told, what the driver's link state
// says, and what tshark reads in the capture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "hvxwnds/adapter_context.h"
#include "hvxwnds/driver_package.h"
#include "link_codes.h"
#include "machine/machine.h"
#include "network_description.h"
#include "options.h"
#include "record_ids.h"
#include "run.h"
#include "tshark.h"

namespace hvw::hvwsim {
namespace {

using air::testing::RunTshark;

// Virtual time counts in microseconds, so waits of many seconds are written as multiples of this.
constexpr sim::Microseconds kSecond = 1'000'000;

// Picks the connect and disconnect indications out of the host's record in the order they came.
// Their times stay with them, which the outage test needs to measure the delays.
std::vector<ndis::StatusIndication> MediaIndications(const machine::Machine& machine) {
    std::vector<ndis::StatusIndication> media;
    for (const ndis::StatusIndication& indication : machine.Host().Indications()) {
        if (indication.status == NDIS_STATUS_MEDIA_CONNECT ||
            indication.status == NDIS_STATUS_MEDIA_DISCONNECT) {
            media.push_back(indication);
        }
    }
    return media;
}

// Drops the times, so a whole sequence can be compared with a list of statuses in one check.
std::vector<NDIS_STATUS> Statuses(const std::vector<ndis::StatusIndication>& indications) {
    std::vector<NDIS_STATUS> statuses;
    for (const auto& indication : indications) {
        statuses.push_back(indication.status);
    }
    return statuses;
}

// Looks up the driver's own context by the station's adapter handle, so the station must have been
// booted first. The cast relies on the machine running the hvxwnds driver, as the machines in
// these tests do.
const hvxwnds::AdapterContext& AdapterOf(const machine::Machine& machine,
                                         const machine::Station& station) {
    return *static_cast<const hvxwnds::AdapterContext*>(
        machine.Host().AdapterContext(station.adapter));
}

// One station on a machine, booted with the given registry parameters.
machine::Station& BootOne(machine::Machine& machine, card::CardProfile profile,
                          const std::vector<std::pair<std::string, std::string>>& parameters) {
    machine::Station& station = machine.AddStation(profile);
    // The values go into the registry under the station's key before the driver is loaded and the
    // station booted, so they are in place when the adapter starts.
    for (const auto& [name, value] : parameters) {
        machine.Registry().PutString(station.key, name, value);
    }
    // The driver is loaded once per machine; a second station added to the same machine finds it
    // already there.
    if (!machine.DriverLoaded()) {
        EXPECT_EQ(machine.LoadDriver(), NDIS_STATUS_SUCCESS);
    }
    // EXPECT is used because gtest's ASSERT macros return without a value and so cannot stand in a
    // function that returns one. A failed boot is reported and the test goes on.
    EXPECT_EQ(machine.BootStation(station), NDIS_STATUS_SUCCESS);
    return station;
}

// The default machine against an open AP on channel 6, through hvwsim as a user runs it.
TEST(AirScenario, InfrastructureConnectsOnceAndTsharkShowsTheExchange) {
    // The shell's command -v gives a nonzero status when the program is not found, and the test is
    // then skipped rather than failed.
    if (std::system("command -v tshark >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "tshark is not installed (scripts/test installs it)";
    }
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("hvwsim_air_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string pcap = (dir / "air.pcap").string();
    const ParseResult parsed =
        ParseOptions({"--pcap", pcap, "--run", "2", "--dump", "indications"});
    // Stops here on a parse error, as the options would not describe the run that the checks below
    // expect.
    ASSERT_EQ(parsed.error, "");
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(hvwsim::Run(parsed.options, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("link state 1 (connected)"), std::string::npos) << out.str();
    // Takes everything from the header to the end of the output, so the count below holds just
    // when this dump comes last.
    const std::string indications = out.str().substr(out.str().find("[indications]"));
    // Three line ends are the header's and those of two entries, one of which has to be the
    // connect.
    EXPECT_EQ(std::count(indications.begin(), indications.end(), '\n'), 3) << indications;
    EXPECT_NE(indications.find(" us media connect\n"), std::string::npos) << indications;

    const std::string station = "02:48:56:24:10:01";
    const std::string ap = "02:48:56:ac:00:01";
    std::set<std::string> seen;
    // The filter keeps management frames (type 0) and prints subtype, source and destination
    // separated by tabs, one row a frame. The set folds repeated frames, such as the beacons, into
    // one row.
    std::istringstream rows(RunTshark("-r " + pcap +
                                      " -Y wlan.fc.type==0 -T fields -e wlan.fc.type_subtype -e "
                                      "wlan.sa -e wlan.da"));
    for (std::string row; std::getline(rows, row);) {
        seen.insert(row);
    }
    // Each row has to occur at least once; neither order nor number is checked. Authentication has
    // the same subtype in both directions, so the two rows differ just in their addresses.
    for (const std::string& expected : {
             "0x0004\t" + station + "\tff:ff:ff:ff:ff:ff",  // probe request
             "0x0005\t" + ap + "\t" + station,              // probe response
             "0x000b\t" + station + "\t" + ap,              // authentication, both ways
             "0x000b\t" + ap + "\t" + station,
             "0x0000\t" + station + "\t" + ap,         // association request
             "0x0001\t" + ap + "\t" + station,         // association response
             "0x0008\t" + ap + "\tff:ff:ff:ff:ff:ff",  // beacons
         }) {
        EXPECT_TRUE(seen.contains(expected)) << expected;
    }
    std::filesystem::remove_all(dir);
}

// A machine description's timed events as hvwsim runs them: the AP's outage and an IBSS peer
// that leaves and returns, each seen in the indications.
TEST(AirScenario, DescribedDeparturesShowInTheIndications) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("hvwsim_air_events_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        std::string description;
        std::string parameters;
        std::vector<std::string> expected;
    };
    const std::string key =
        R"([HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Class\{4D36E972-E325-11CE-BFC1-08002BE10318}\0000])";
    // Both events end before the 45 seconds of the run do: the AP goes at 5 and is back at 5 + 10
    // = 15, the peer leaves at 5 and returns at 40. The IBSS case has no connect at the front
    // because its media starts out connected.
    for (const Case& c : {
             Case{"[network HVWNET]\noff_at = 5\noff_for = 10\n",
                  "",
                  {"media connect", "media disconnect", "media connect"}},
             Case{"[ibss peer LAB]\nchannel = 3\nleave_at = 5\nreturn_at = 40\n",
                  "\"NetworkType\"=\"0\"\n\"IBSSInDriver\"=\"1\"\n\"SSID\"=\"LAB\"\n",
                  {"media disconnect", "media connect"}},
         }) {
        SCOPED_TRACE(c.description);
        const std::string machine = (dir / "air.ini").string();
        const std::string reg = (dir / "air.reg").string();
        // The unnamed streams are destroyed at the end of their statements, which closes and
        // flushes both files before the run reads them. Opening them again for the next case
        // empties them first.
        std::ofstream(machine) << "[machine]\nwindows = XP\n" << c.description;
        std::ofstream(reg) << "REGEDIT4\n\n" << key << "\n" << c.parameters;
        const ParseResult parsed = ParseOptions(
            {"--machine", machine, "--reg", reg, "--run", "45", "--dump", "indications"});
        ASSERT_EQ(parsed.error, "");
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(hvwsim::Run(parsed.options, out, err), 0) << err.str();
        // 14 is the length of "[indications]\n", so reading starts at the first entry.
        std::istringstream lines(out.str().substr(out.str().find("[indications]\n") + 14));
        std::vector<std::string> media;
        for (std::string line; std::getline(lines, line);) {
            // An entry is a time, " us " and the event; skipping the four characters of " us "
            // leaves the event, and the exact times do not matter.
            media.push_back(line.substr(line.find(" us ") + 4));
        }
        EXPECT_EQ(media, c.expected) << out.str();
        // In both cases what went away has come back, so the run has to end connected.
        EXPECT_NE(out.str().find("link state 1 (connected)"), std::string::npos) << out.str();
    }
    std::filesystem::remove_all(dir);
}

// An AP off for a moment keeps the media; off for long, the disconnect comes when the driver's
// countdown after the out-of-range code runs out, and the connect when the AP returns.
TEST(AirScenario, AnAccessPointOffForAWhile) {
    struct Case {
        sim::Microseconds off_for;
        std::vector<NDIS_STATUS> media;
    };
    // The two lengths lie on either side of the driver's countdown: 3 seconds end before it runs
    // out, 10 seconds outlast it.
    for (const Case& c : {Case{3 * kSecond, {NDIS_STATUS_MEDIA_CONNECT}},
                          Case{10 * kSecond,
                               {NDIS_STATUS_MEDIA_CONNECT, NDIS_STATUS_MEDIA_DISCONNECT,
                                NDIS_STATUS_MEDIA_CONNECT}}}) {
        SCOPED_TRACE(c.off_for);
        // Each case gets a new machine, so indications and link codes start from nothing and can
        // be checked by index.
        machine::Machine machine(win32::WindowsVersion::kWindowsXp, hvxwnds::DriverPackage());
        air::AccessPoint& ap = machine.AddAccessPoint(DefaultNetwork().config);
        machine::Station& station = BootOne(machine, {}, {});
        // Five seconds are enough for the station to find the AP and connect; the check below
        // makes sure the outage hits a working link.
        machine.Scheduler().Advance(5 * kSecond);
        ASSERT_EQ(AdapterOf(machine, station).link.LinkState, hvxwnds::LINK_STATE_CONNECTED);
        // The moment of switching off, from which the bounds on the reconnect are reckoned.
        const sim::Microseconds off = machine.Scheduler().Now();
        ap.SwitchOffFor(c.off_for);
        // Runs until five seconds after the AP is back, which leaves time for the reconnect.
        machine.Scheduler().Advance(c.off_for + 5 * kSecond);

        const auto media = MediaIndications(machine);
        EXPECT_EQ(Statuses(media), c.media);
        EXPECT_EQ(AdapterOf(machine, station).link.LinkState, hvxwnds::LINK_STATE_CONNECTED);
        const std::vector<card::LinkEvent>& codes = station.card.LinkLog();
        // Entry 0 is from the first connection, entry 1 has to be the loss, and at least one more
        // must follow for the return. The assertion also guards the indexing below.
        ASSERT_GE(codes.size(), 3u);
        EXPECT_EQ(codes[1].code, LINK_CODE_OUT_OF_RANGE);
        // The short outage has a single indication and nothing to measure. A wrong count has
        // already failed above, and testing the size here keeps the indexes within the vector.
        if (media.size() == 3) {
            // A countdown of five ticks: the disconnect at the fifth tick after the code.
            const sim::Microseconds after = media[1].time - codes[1].time;
            // The code arrives somewhere between two ticks that are a second apart, so the fifth
            // tick follows more than 4 and at most 5 seconds later.
            EXPECT_GT(after, 4 * kSecond);
            EXPECT_LE(after, 5 * kSecond);
            // Back within a search round of the AP's return.
            EXPECT_GT(media[2].time, off + c.off_for);
            // For the 10-second outage the connect has to fall between 10 and 11 seconds after the
            // switch-off.
            EXPECT_LT(media[2].time, off + c.off_for + kSecond);
        }
    }
}

// Two of our stations in driver-side IBSS on two machines sharing one clock and air.
TEST(AirScenario, TwoDriverSideIbssStationsFindEachOther) {
    // Both machines are given this clock and this medium, so advancing the clock moves both. They
    // are declared first and therefore outlive the machines that use them.
    sim::Scheduler clock;
    air::Medium air(clock);
    machine::Machine first_machine(clock, air, win32::WindowsVersion::kWindowsXp,
                                   hvxwnds::DriverPackage());
    machine::Machine second_machine(clock, air, win32::WindowsVersion::kWindowsXp,
                                    hvxwnds::DriverPackage());
    const std::vector<std::pair<std::string, std::string>> ibss = {
        {"NetworkType", "0"}, {"IBSSInDriver", "1"}, {"SSID", "LAB"}, {"DSChannel", "3"}};
    card::CardProfile second_card;
    // Changes the last byte of the address; with the default profile twice, both stations would
    // have the same one.
    second_card.mac_address[5] = 0x02;
    machine::Station& first = BootOne(first_machine, {}, ibss);
    // The first station has two seconds alone on the air to start its network before the second
    // comes looking for it.
    clock.Advance(2 * kSecond);
    machine::Station& second = BootOne(second_machine, second_card, ibss);
    clock.Advance(3 * kSecond);

    // Equal BSSID, channel and beacon period show that the second station joined the first one's
    // network instead of starting its own.
    for (const std::uint16_t rid : {RID_OWN_BSSID, RID_OWN_CHANNEL, RID_BEACON_PERIOD}) {
        EXPECT_EQ(second.card.Inspect().Record(rid), first.card.Inspect().Record(rid)) << rid;
    }
    EXPECT_EQ(first.card.Inspect().Record(RID_OWN_CHANNEL), std::vector<std::uint16_t>{3});
    EXPECT_EQ(AdapterOf(second_machine, second).link.LinkState, hvxwnds::LINK_STATE_CONNECTED);
    EXPECT_EQ(AdapterOf(first_machine, first).link.LinkState, hvxwnds::LINK_STATE_CONNECTED);
    EXPECT_TRUE(MediaIndications(second_machine).empty()) << "IBSS media starts connected";

    // Silences the first station's radio without stopping its machine, so to the second it looks
    // like a peer gone out of range.
    air.SetEnabled(*first.card.Radio(), false);
    // Long enough for the second station to notice the silence and report it.
    clock.Advance(25 * kSecond);
    EXPECT_EQ(Statuses(MediaIndications(second_machine)),
              std::vector<NDIS_STATUS>{NDIS_STATUS_MEDIA_DISCONNECT});
    EXPECT_EQ(AdapterOf(second_machine, second).link.LinkState, hvxwnds::LINK_STATE_NOT_CONNECTED);

    air.SetEnabled(*first.card.Radio(), true);
    clock.Advance(kSecond);
    // The indications pile up over the whole test, so the earlier disconnect is still at the front
    // of the list.
    EXPECT_EQ(Statuses(MediaIndications(second_machine)),
              (std::vector<NDIS_STATUS>{NDIS_STATUS_MEDIA_DISCONNECT, NDIS_STATUS_MEDIA_CONNECT}));
    EXPECT_EQ(AdapterOf(second_machine, second).link.LinkState, hvxwnds::LINK_STATE_CONNECTED);
}

}  // namespace
}  // namespace hvw::hvwsim
