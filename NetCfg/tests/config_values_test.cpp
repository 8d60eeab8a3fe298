/*
 * Checks how the configuration page's fields and the text values of a registry key turn into each
 * other. The read cases sit in a table: each stores its texts, may preset fields, calls
 * ReadConfigValues once and checks the outcome. The write tests compare names, types, order and
 * bytes, and a round trip then joins both directions. The station name stands apart, since it is
 * written with the rest but read from the computer name that the fixture stores before each test.
 */
#include "hvxwcfg/config_values.h"

#include <functional>
#include <map>
#include <string>

#include "registry_fixture.h"

namespace hvxwcfg {
namespace {

using namespace std::string_literals;

class ConfigValuesTest : public RegistryFixture {
  protected:
    void SetUp() override {
        registry.PutString(std::string(R"(HKEY_LOCAL_MACHINE\)") + kComputerNameKey, "ComputerName",
                           "DESK-7");
    }
    // Stored as the applet stores them: REG_SZ with the terminator.
    void Store(const std::map<std::string, std::string>& values) {
        for (const auto& [name, text] : values) {
            // Adding the character '\0' makes the data one byte longer, so "Home" is stored as
            // five bytes.
            Put(name.c_str(), REG_SZ, text + '\0');
        }
    }
};

// One read: the texts in the registry, the fields ahead of it and the expectations after it.
// `before` may be null and is then skipped, but `check` is called without a test and must be set.
struct ReadCase {
    const char* name;
    std::map<std::string, std::string> stored;
    std::function<void(ConfigPageFields&)> before;  // the page's fields ahead of the read
    std::function<void(const ConfigPageFields&)> check;
};

void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

// Numbers are judged as unsigned. A DSChannel of "-1" becomes 4294967295 and is clamped to the
// last channel, 14, while a PSMode of "-5" counts as above three and gives index 2.
const ReadCase kReadCases[] = {
    {"MissingValuesLeaveTheFields",
     {},
     [](ConfigPageFields& f) {
         f.channel = 6;
         f.rateIndex = 2;
         f.powerSaveIndex = 1;
         f.networkTypeIndex = 0;
         f.ssid = "Office";
         f.profileName = "Work";
     },
     [](const ConfigPageFields& f) {
         EXPECT_EQ(f.channel, 6u);
         EXPECT_EQ(f.rateIndex, 2);
         EXPECT_EQ(f.powerSaveIndex, 1);
         EXPECT_EQ(f.networkTypeIndex, 0);
         EXPECT_EQ(f.ssid, "Office");
         EXPECT_EQ(f.profileName, "Work");
         // Nothing was stored for it, yet it is filled, because it comes from the computer name
         // and not from the page's key.
         EXPECT_EQ(f.stationName, "DESK-7");
     }},
    {"StoredValuesAreTaken",
     {{"ProfileName", "Home"},
      {"SSID", "net"},
      {"DSChannel", "3"},
      {"TxRate", "8"},
      {"PSMode", "2"},
      {"NetworkType", "0"}},
     nullptr,
     [](const ConfigPageFields& f) {
         EXPECT_EQ(f.profileName, "Home");
         EXPECT_EQ(f.ssid, "net");
         EXPECT_EQ(f.channel, 3u);
         // The field holds a position and not the stored number: 8 is at index 4 of the rate
         // table, just as the power-save value 2 is index 1.
         EXPECT_EQ(f.rateIndex, 4);
         EXPECT_EQ(f.powerSaveIndex, 1);
         EXPECT_EQ(f.networkTypeIndex, 0);
     }},
    {"ChannelsClampIntoTheBoundsAsUnsignedNumbers",
     {{"DSChannel", "-1"}},
     nullptr,
     [](const ConfigPageFields& f) { EXPECT_EQ(f.channel, 14u); }},
    {"ChannelZeroIsTheFirst",
     {{"DSChannel", "0"}},
     nullptr,
     [](const ConfigPageFields& f) { EXPECT_EQ(f.channel, 1u); }},
    {"ChannelBoundsOfThatMoment",
     {{"DSChannel", "3"}},
     [](ConfigPageFields& f) {
         // The bounds are taken from the fields as they stand at the read, so a stored 3 is raised
         // to 10.
         f.firstChannel = 10;
         f.lastChannel = 11;
     },
     [](const ConfigPageFields& f) { EXPECT_EQ(f.channel, 10u); }},
    {"MissingChannelIsClampedToo",
     {},
     [](ConfigPageFields& f) {
         // With no stored channel, the number already in the field is what gets clamped. Equal
         // bounds leave 14 as the one possible result.
         f.firstChannel = 14;
         f.lastChannel = 14;
     },
     [](const ConfigPageFields& f) { EXPECT_EQ(f.channel, 14u); }},
    {"RateNotInTheTableIsIndexFive",
     {{"TxRate", "5"}},
     [](ConfigPageFields& f) { f.rateIndex = 0; },
     [](const ConfigPageFields& f) { EXPECT_EQ(f.rateIndex, 5); }},
    {"RateByItsPositionInTheTable",
     {{"TxRate", "4"}},
     nullptr,
     [](const ConfigPageFields& f) { EXPECT_EQ(f.rateIndex, 3); }},
    {"PowerSaveZeroIsIndexZero",
     {{"PSMode", "0"}},
     [](ConfigPageFields& f) { f.powerSaveIndex = 2; },
     [](const ConfigPageFields& f) { EXPECT_EQ(f.powerSaveIndex, 0); }},
    {"PowerSaveAboveThreeIsIndexTwo",
     {{"PSMode", "-5"}},
     nullptr,
     [](const ConfigPageFields& f) { EXPECT_EQ(f.powerSaveIndex, 2); }},
    {"NetworkTypeTwoIsIndexTwo",
     {{"NetworkType", "2"}},
     nullptr,
     [](const ConfigPageFields& f) { EXPECT_EQ(f.networkTypeIndex, 2); }},
    {"NetworkTypeAboveThreeIsIndexTwo",
     {{"NetworkType", "4294967295"}},
     nullptr,
     [](const ConfigPageFields& f) { EXPECT_EQ(f.networkTypeIndex, 2); }},
    {"TextIsNoNumberReadsAsZero",
     {{"NetworkType", "adhoc"}, {"DSChannel", "x"}},
     nullptr,
     [](const ConfigPageFields& f) {
         // Both texts count as 0. That is network index 0, but for the channel it lies below the
         // first one and is raised to 1.
         EXPECT_EQ(f.networkTypeIndex, 0);
         EXPECT_EQ(f.channel, 1u);
     }},
    {"TextsAreCutTo127Characters",
     {{"ProfileName", std::string(200, 'p')}, {"SSID", std::string(128, 's')}},
     nullptr,
     [](const ConfigPageFields& f) {
         // 200 and 128 characters both come back as 127. The 259 characters of the next case are
         // not cut but treated as missing, so that field keeps "ANY".
         EXPECT_EQ(f.profileName, std::string(127, 'p'));
         EXPECT_EQ(f.ssid, std::string(127, 's'));
     }},
    {"TextsBeyondTheHelpersBufferReadAsMissing",
     {{"SSID", std::string(259, 's')}},
     nullptr,
     [](const ConfigPageFields& f) { EXPECT_EQ(f.ssid, "ANY"); }},
    {"TheStationNameIsNeverReadBack",
     {{"StationName", "OTHER"}},
     nullptr,
     [](const ConfigPageFields& f) { EXPECT_EQ(f.stationName, "DESK-7"); }},
};

class ConfigValuesRead : public ConfigValuesTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ConfigValuesRead, FollowTheReadRules) {
    const ReadCase& c = GetParam();
    Store(c.stored);
    ConfigPageFields fields;
    // An empty std::function would throw if called, so the cases with a null `before` start from
    // the default fields.
    if (c.before) {
        c.before(fields);
    }
    ReadConfigValues(kKey, fields);
    c.check(fields);
    // The read must have closed each key it opened, including the one for the computer name.
    EXPECT_EQ(registry.OpenHandleCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfigValuesRead, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigValuesTest, AMissingComputerNameLeavesTheStationName) {
    // Takes away what SetUp stored, so the read finds no computer name and the field keeps its
    // default.
    registry.DeleteTree(std::string(R"(HKEY_LOCAL_MACHINE\)") + kComputerNameKey);
    ConfigPageFields fields;
    ReadConfigValues(kKey, fields);
    EXPECT_EQ(fields.stationName, "ZIRCA-CE");
}

// The target key does not exist beforehand, so the write also has to create the path to it.
TEST_F(ConfigValuesTest, WritesSevenTextValuesInOrderWithTheirStoredForms) {
    ConfigPageFields fields;
    fields.profileName = "Home";
    // The write cuts the SSID to 32 characters, a tighter limit than the 127 that the read allows.
    fields.ssid = std::string(40, 'n');
    fields.channel = 6;
    // Indexes are turned into stored numbers: rate index 3 becomes "4", while index 2 becomes "3"
    // for both power save and network type.
    fields.rateIndex = 3;
    fields.powerSaveIndex = 2;
    fields.networkTypeIndex = 2;
    fields.stationName = "DESK-7";
    WriteConfigValues(R"(Software\Test\Fresh\Key)", fields);

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"ProfileName", "Home"},   {"SSID", std::string(32, 'n')},
        {"DSChannel", "6"},        {"TxRate", "4"},
        {"PSMode", "3"},           {"NetworkType", "3"},
        {"StationName", "DESK-7"},
    };
    const auto values = registry.Values(R"(HKEY_LOCAL_MACHINE\Software\Test\Fresh\Key)");
    // The loop indexes both lists by position, so a difference in length has to end the test here.
    ASSERT_EQ(values.size(), expected.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(values[i].name, expected[i].first);
        EXPECT_EQ(values[i].type, REG_SZ);
        const std::string text = expected[i].second + '\0';
        // The bytes are compared with the terminator included: channel 6 must be the two bytes '6'
        // and 0.
        EXPECT_EQ(values[i].data, std::vector<BYTE>(text.begin(), text.end())) << values[i].name;
    }
    EXPECT_EQ(registry.OpenHandleCount(), 0u);
}

// Each index and its stored form, both ways; the third network type is stored as 3.
TEST_F(ConfigValuesTest, IndexesSurviveAWriteAndARead) {
    for (int rate = 0; rate < 6; ++rate) {
        for (int network = 0; network < 3; ++network) {
            ConfigPageFields written;
            written.rateIndex = rate;
            written.networkTypeIndex = network;
            // Goes through 0, 1, 2 twice while the rate runs from 0 to 5, which covers the three
            // power-save indexes without a third loop.
            written.powerSaveIndex = rate % 3;
            // Runs from 1 to 8, inside the default bounds, so clamping cannot change it.
            written.channel = 1 + static_cast<UINT>(rate + network);
            WriteConfigValues(kKey, written);
            ConfigPageFields read;
            // An index that is never written, so a read that left the field alone would fail the
            // check.
            read.rateIndex = -1;
            ReadConfigValues(kKey, read);
            EXPECT_EQ(read.rateIndex, rate);
            EXPECT_EQ(read.networkTypeIndex, network);
            EXPECT_EQ(read.powerSaveIndex, rate % 3);
            EXPECT_EQ(read.channel, written.channel);
        }
    }
    // The last pass wrote network index 2. The s suffix keeps the '\0' in the literal, which a
    // plain C string would lose in the comparison.
    EXPECT_EQ(Text("NetworkType"), "3\0"s);
}

}  // namespace
}  // namespace hvxwcfg
