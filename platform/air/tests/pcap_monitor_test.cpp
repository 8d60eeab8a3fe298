/*
 * Checks the capture file written by the monitor in two ways: byte by byte against the test's own
 * log of the same air, and through tshark as an independent reader. A scenario is first played out
 * on a virtual clock, then the file is read back, either directly or as tab-separated rows from
 * tshark. Rows and log entries are matched by position, so both observers must see the same
 * transmissions in the same order. The last test records a WEP exchange and lets tshark decrypt
 * it. The tshark tests are skipped where the tool is not installed.
 */
#include "air/pcap_monitor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "air/access_point.h"
#include "air/ibss_peer.h"
#include "air_test_radio.h"
#include "scripted_station.h"
#include "timeline.h"
#include "tshark.h"

namespace hvw::air {
namespace {

using testing::RunTshark;

using testing::AirLog;
using testing::AirRecord;
using testing::FrameName;
using testing::ScriptedStation;
using Bytes = std::vector<std::uint8_t>;

constexpr MacAddress kBssid{{0x02, 0xA0, 0, 0, 0, 0x01}};

MacAddress Station(std::uint8_t n) {
    return MacAddress{{0x02, 0x48, 0x56, 0, 0, n}};
}

// An AP with two joining stations, one of them on a lossy channel, and an IBSS on another
// channel, all recorded by a monitor and by the test's own log.
struct RecordedAir {
    explicit RecordedAir(const std::string& path) : monitor(medium, path) {
        medium.AddObserver(log);
        AccessPointConfig config;
        config.bssid = kBssid;
        config.ssid = "lab";
        config.channel = 6;
        // The access point, the peer and the stations live only as long as this constructor. What
        // a test gets afterwards is the finished recording: the log and the monitor, with the
        // medium and clock behind them.
        AccessPoint ap(medium, config);
        IbssPeerConfig peer_config;
        peer_config.address = Station(0x20);
        peer_config.bssid = MacAddress{{0x06, 0x11, 0x22, 0x33, 0x44, 0x55}};
        peer_config.ssid = "adhoc";
        peer_config.channel = 3;
        IbssPeer peer(medium, peer_config);
        ScriptedStation first(medium, Station(1), 6, "lab");
        ScriptedStation second(medium, Station(2), 6, "lab");
        // Causes retries on the air, which the tshark test needs in order to see the retry flag
        // both set and clear.
        medium.Knobs(second.Radio()).loss = 0.4;
        first.Start();
        second.Start();
        clock.Advance(400'000);
        // The monitor stays open as a member while the tests read the file, so its records have to
        // be written out here.
        monitor.Flush();
    }

    sim::Scheduler clock;
    Medium medium{clock, {3, 7}};
    AirLog log;
    PcapMonitor monitor;
};

// Output beyond 63 characters is cut off by snprintf, so this is for short fields only; longer
// texts such as hex strings are put together from several calls.
std::string Printf(const char* format, auto... values) {
    char text[64];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// tshark shows an SSID as the hex of its bytes.
std::string Hex(const std::string& text) {
    std::string out;
    for (const char c : text) {
        out += Printf("%02x", static_cast<unsigned char>(c));
    }
    return out;
}

std::string TempFile(const std::string& name) {
    return ::testing::TempDir() + name;
}

// A file that cannot be opened gives an empty vector, which the size check in the layout test then
// catches.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads four bytes, low byte first: 0x10, 0x27, 0, 0 gives 10000. The caller checks the range.
std::uint32_t U32(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                                      (bytes[at + 3] << 24));
}

TEST(PcapMonitorTest, WritesTheFileHeaderAndOneRecordPerTransmissionWithoutFcs) {
    const std::string path = TempFile("air_layout.pcap");
    const RecordedAir air(path);
    const Bytes file = ReadFile(path);
    // Has to stop the test on failure, because the next check takes iterators 24 bytes into the
    // file.
    ASSERT_GE(file.size(), 24u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 24),
              (Bytes{0xD4, 0xC3, 0xB2, 0xA1, 2,    0,    4, 0, 0,   0, 0, 0,
                     0,    0,    0,    0,    0xFF, 0xFF, 0, 0, 105, 0, 0, 0}));
    std::size_t at = 24;
    // Each record is a 16-byte header followed by the frame. The header holds seconds,
    // microseconds and the length twice, so a frame at 350'000 is stored as 0 and 350000.
    for (const AirRecord& frame : air.log.frames) {
        ASSERT_LE(at + 16, file.size());
        EXPECT_EQ(U32(file, at), frame.start / 1'000'000);
        EXPECT_EQ(U32(file, at + 4), frame.start % 1'000'000);
        const std::uint32_t length = U32(file, at + 8);
        EXPECT_EQ(length, frame.bytes.size() - 4);
        EXPECT_EQ(U32(file, at + 12), length);
        EXPECT_EQ(Bytes(file.begin() + at + 16, file.begin() + at + 16 + length),
                  Bytes(frame.bytes.begin(), frame.bytes.end() - 4));
        at += 16 + length;
    }
    // Ending exactly at the end of the file shows that there are no records beyond those in the
    // log.
    EXPECT_EQ(at, file.size());
    EXPECT_EQ(air.monitor.Records(), air.log.frames.size());
}

// Splits tshark's output into lines and tab-separated fields. Empty fields are kept, so a column
// keeps its index when a frame lacks that value: "a", tab, tab, "b" gives three fields.
std::vector<std::vector<std::string>> Rows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos;
             start = tab + 1) {
            fields.push_back(line.substr(start, tab - start));
        }
        // The last field has no tab after it and is added even when empty; without this, a row
        // whose last column is blank would come out one field short.
        fields.push_back(line.substr(start));
        rows.push_back(fields);
    }
    return rows;
}

TEST(PcapMonitorTest, TsharkReadsEveryFrameWithItsTimeKindAndFields) {
    if (std::system("command -v tshark >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "tshark is not installed (scripts/test installs it)";
    }
    const std::string path = TempFile("air_tshark.pcap");
    const RecordedAir air(path);
    // The order of the -e options fixes the column numbers used below, from row[0] for the time to
    // row[9] for the IBSS bit.
    const auto rows = Rows(RunTshark(
        "-r " + path +
        " -T fields -E separator=/t -e frame.time_epoch -e wlan.fc.type_subtype -e wlan.fc.retry"
        " -e wlan.ra -e wlan.ssid -e wlan.fixed.auth_seq -e wlan.fixed.status_code"
        " -e wlan.fixed.aid -e wlan.ds.current_channel -e wlan.fixed.capabilities.ibss"));
    ASSERT_EQ(rows.size(), air.log.frames.size());
    std::set<std::string> kinds;
    std::size_t retries = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        ASSERT_EQ(row.size(), 10u) << "row " << i;
        const AirRecord& frame = air.log.frames[i];
        // The log holds the FCS, so it is cut off here to keep it out of the parsed body.
        const auto view = ParseFrame(std::span(frame.bytes).first(frame.bytes.size() - 4));
        ASSERT_TRUE(view);
        const MacHeader& header = view->header;
        const std::string kind = FrameName(frame.bytes);
        kinds.insert(kind);
        retries += testing::IsRetry(frame);
        SCOPED_TRACE("row " + std::to_string(i) + ", " + kind);
        // The expected time has nine decimals: six padded digits of microseconds and three zeros.
        // A start of 12'345 becomes 0.012345000.
        EXPECT_EQ(row[0],
                  Printf("%llu.%06llu000", static_cast<unsigned long long>(frame.start / 1'000'000),
                         static_cast<unsigned long long>(frame.start % 1'000'000)));
        // The expected value has the type above the four subtype bits, unlike the byte on the air:
        // an ACK, type 1 and subtype 13, is 0x001d.
        EXPECT_EQ(row[1], Printf("0x%04x", (static_cast<unsigned>(header.control.type) << 4) |
                                               header.control.subtype));
        EXPECT_EQ(row[2], testing::IsRetry(frame) ? "1" : "0");
        EXPECT_EQ(row[3], testing::Format(header.address1));
        if (header.control.Is(FrameType::kManagement, subtype::kBeacon) ||
            header.control.Is(FrameType::kManagement, subtype::kProbeResponse)) {
            const auto body = ParseBssBody(view->body);
            // The SSID "lab" is expected as 6c6162.
            EXPECT_EQ(row[4], Hex(*body->elements.ssid));
            EXPECT_EQ(row[8], std::to_string(*body->elements.channel));
            EXPECT_EQ(row[9], body->capability & capability::kIbss ? "1" : "0");
        }
        if (header.control.Is(FrameType::kManagement, subtype::kAuthentication)) {
            const auto body = ParseAuthenticationBody(view->body);
            EXPECT_EQ(row[5], Printf("0x%04x", body->sequence));
            EXPECT_EQ(row[6], Printf("0x%04x", body->status));
        }
        if (header.control.Is(FrameType::kManagement, subtype::kAssociationResponse)) {
            const auto body = ParseAssociationResponseBody(view->body);
            EXPECT_EQ(row[6], Printf("0x%04x", body->status));
            // The two top bits of the field on the air are not part of the id: 0xC001 stands for
            // association id 1.
            EXPECT_EQ(row[7], Printf("0x%04x", body->association_id & 0x3FFF));
        }
    }
    EXPECT_EQ(RunTshark("-r " + path + " -Y _ws.malformed -T fields -e frame.number"), "");
    // The field checks in the loop run only for frame kinds that occur, so this makes sure that
    // each kind did occur.
    for (const char* kind : {"beacon", "probe request", "probe response", "authentication",
                             "association request", "association response", "ack"}) {
        EXPECT_TRUE(kinds.contains(kind)) << kind;
    }
    EXPECT_GT(retries, 0u);
}

// tshark, given the key, undoes our WEP: the shared-key answer shows the AP's challenge, and the
// data frames both ways their LLC type.
TEST(PcapMonitorTest, TsharkDecryptsOurWepWithTheKey) {
    if (std::system("command -v tshark >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "tshark is not installed (scripts/test installs it)";
    }
    const std::string path = TempFile("air_wep.pcap");
    const Bytes key = {0x11, 0x22, 0x33, 0x44, 0x55};
    Bytes challenge;
    {
        // The inner block ends the monitor's life before tshark opens the file; nothing in it
        // calls Flush. The challenge is declared outside because it is compared afterwards.
        sim::Scheduler clock;
        Medium medium(clock);
        PcapMonitor monitor(medium, path);
        AccessPointConfig config;
        config.bssid = kBssid;
        config.ssid = "lab";
        config.privacy = true;
        config.keys[0] = key;
        AccessPoint ap(medium, config);
        testing::RecordingRadio station(clock);
        // The configuration sets no channel, so the station's channel 1 has to match the access
        // point's default.
        const RadioId radio = medium.Attach(Station(1), 1, station);
        // Only builds the frame. The caller transmits it, either as it is or after WEP protection.
        const auto send = [&](const AuthenticationBody& body) {
            return ManagementFrame(subtype::kAuthentication, kBssid, Station(1), kBssid,
                                   Encode(body));
        };
        medium.Transmit(radio, send({1, 1, 0, {}}));
        clock.Advance(20'000);
        ASSERT_EQ(station.heard.size(), 1u);
        // A radio hears frames without the FCS, so the bytes are parsed here without trimming. The
        // challenge must go back unchanged in the third message.
        challenge = *ParseAuthenticationBody(ParseFrame(station.heard[0].bytes)->body)->challenge;
        WepFrames wep;
        // The IV is chosen here so that tshark's column can be predicted: 7, 8, 9 reads as
        // 0x070809. The uplink frame below uses 7, 8, 10, which reads as 0x07080a.
        medium.Transmit(radio, wep.Protect(send({1, 3, 0, challenge}), key, 0, {7, 8, 9}));
        clock.Advance(20'000);
        AssociationRequestBody request;
        request.elements.ssid = "lab";
        request.elements.rates = {0x82};
        medium.Transmit(radio, ManagementFrame(subtype::kAssociationRequest, kBssid, Station(1),
                                               kBssid, Encode(request)));
        clock.Advance(20'000);
        // The data frames below depend on the association, so the test stops here if the handshake
        // did not complete.
        ASSERT_EQ(ap.Stations().at(Station(1)).state, StationState::kAssociated);
        const EthernetFrame uplink{kBssid, Station(1), 0x0800, Bytes(40, 0x45)};
        medium.Transmit(
            radio, wep.Protect(BuildDataFrame(DataDirection::kToDistribution, kBssid, uplink), key,
                               0, {7, 8, 10}));
        ap.DeliverFromDistribution({Station(1), kBssid, 0x0806, Bytes(28, 0x01)});
        clock.Advance(20'000);
    }
    const auto rows = Rows(RunTshark(
        "-r " + path +
        " -o wlan.enable_decryption:TRUE -o 'uat:80211_keys:\"wep\",\"1122334455\"'"
        " -Y 'wlan.fc.protected == 1' -T fields -E separator=/t -e wlan.fc.type_subtype"
        " -e wlan.wep.iv -e wlan.wep.key -e wlan.fixed.auth_seq -e wlan.tag.challenge_text"
        " -e llc.type"));
    // Three protected frames are expected: the challenge answer, the uplink frame and the downlink
    // frame. The other authentication messages and the association go out unencrypted.
    ASSERT_EQ(rows.size(), 3u);
    std::string challenge_hex;
    for (const std::uint8_t byte : challenge) {
        challenge_hex += Printf("%02x", byte);
    }
    EXPECT_EQ(rows[0],
              (std::vector<std::string>{"0x000b", "0x070809", "0", "0x0003", challenge_hex, ""}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"0x0020", "0x07080a", "0", "", "", "0x0800"}));
    // The access point picks the IV of the downlink frame itself, so that column is not compared.
    EXPECT_EQ(rows[2][0], "0x0020");
    EXPECT_EQ(rows[2][2], "0");
    EXPECT_EQ(rows[2][5], "0x0806");
}

}  // namespace
}  // namespace hvw::air
