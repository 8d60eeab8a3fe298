// --adapters and --ioctl: what HVXWIOC finds on each release, under the name and description its
// family gives, and requests through it that answer the same bytes everywhere.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "options.h"
#include "run.h"

namespace hvw::hvwsim {
namespace {

// Runs the option parser and the simulator in process and compares what they write with exact
// expected text. Each row of the release table pairs a Windows version with the adapter name,
// description and registry path expected there. The fixture turns a version into a small machine
// file, runs the given options against it and hands back the output, which the tests search for
// strings built from the same row. Parser mistakes are checked on the error text alone, with no
// machine run.
struct Release {
    const char* windows;
    const char* name;
    const char* description;
    const char* path;
};

constexpr char kNt5Path[] =
    "System\\CurrentControlSet\\Control\\Class\\{4d36e972-e325-11ce-bfc1-08002be10318}\\0000";
constexpr char k9xPath[] = "System\\CurrentControlSet\\Services\\Class\\Net\\0000";
constexpr char kGuid[] = "{48565732-3431-3041-8000-000000000000}";
constexpr char kVendor[] = "Halvex HVW2410A WLAN PCI adapter PC Card";

// Both looping tests walk this table, so a new row is covered by each. The name comes from a
// different place per family: on 9x it is the last part of the registry path, on NT4 the service
// key inside the path, and on 2000 and XP a GUID that the path does not contain.
const Release kReleases[] = {
    {"95", "0000", kVendor, k9xPath},
    {"98", "0000", kVendor, k9xPath},
    {"ME", "0000", kVendor, k9xPath},
    {"NT4", "HVXWNDS1", "[1] HVW2410A Wireless LAN Adapter",
     "System\\CurrentControlSet\\Services\\HVXWNDS1\\Parameters"},
    {"2000", kGuid, "[0000] HVW2410A Wireless LAN Adapter", kNt5Path},
    {"XP", kGuid, "[0000] HVW2410A Wireless LAN Adapter", kNt5Path},
};

class LibraryOptions : public ::testing::Test {
  protected:
    void SetUp() override { std::filesystem::create_directories(dir_); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Takes args by value because the machine option is inserted in front of the caller's. The
    // checks here are EXPECTs, so after a failure the output is still returned and the caller's
    // search runs too.
    std::string RunOn(const char* windows, std::vector<std::string> args) {
        const auto machine = dir_ / (std::string(windows) + ".ini");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // Run is called.
        std::ofstream(machine) << "[machine]\nwindows = " << windows << '\n';
        args.insert(args.begin(), {"--machine", machine.string()});
        const ParseResult parsed = ParseOptions(args);
        EXPECT_EQ(parsed.error, "");
        std::ostringstream out, err;
        EXPECT_EQ(hvwsim::Run(parsed.options, out, err), 0) << err.str();
        return out.str();
    }

    // The process id keeps test processes running at the same time from deleting each other's
    // files.
    std::filesystem::path dir_ = std::filesystem::temp_directory_path() /
                                 ("hvwsim_library_test_" + std::to_string(::getpid()));
};

TEST_F(LibraryOptions, AdaptersShowsEachFamilysNameDescriptionAndPath) {
    for (const Release& release : kReleases) {
        const std::string text = RunOn(release.windows, {"--adapters"});
        const std::string line = std::string("adapters: 1 found\nadapter ") + release.name +
                                 ": \"" + release.description + "\" at " + release.path + "\n";
        EXPECT_NE(text.find(line), std::string::npos) << release.windows << "\n" << text;
    }
}

// Through the virtual device on 9x, NDIS's device on the NT family: the same answers, and a set
// followed by a get answers what the driver stored.
TEST_F(LibraryOptions, IoctlAnswersTheSameEverywhereAndAGetSeesTheSet) {
    for (const Release& release : kReleases) {
        // The four requests share one run, so their order matters: the first get answers 01, the
        // set, given by number, stores 00, and the second get must answer 00. Its input byte cd
        // differs from both values, so an untouched buffer could not pass as an answer.
        const std::string text =
            RunOn(release.windows,
                  {"--ioctl", "OID_MAC_NETWORK_TYPE_GET 1", "--ioctl", "0xFF03000A 1 00", "--ioctl",
                   "OID_MAC_NETWORK_TYPE_GET 1 cd", "--ioctl", "OID_MAC_LINK_STATE 1"});
        const std::string on = std::string(" on ") + release.name + ": ";
        const std::string expected =
            "ioctl OID_MAC_NETWORK_TYPE_GET length 1" + on + "TRUE, returned 1, bytes 01\n" +
            "ioctl OID_MAC_NETWORK_TYPE_SET length 1" + on + "TRUE, returned 1, bytes 00\n" +
            "ioctl OID_MAC_NETWORK_TYPE_GET length 1" + on + "TRUE, returned 1, bytes 00\n" +
            "ioctl OID_MAC_LINK_STATE length 1" + on + "FALSE, returned 0\n";
        EXPECT_NE(text.find(expected), std::string::npos) << release.windows << "\n" << text;
    }
}

TEST(IoctlOption, MistakesAreExplained) {
    const std::pair<const char*, const char*> cases[] = {
        {"OID_MAC_LINK_STATE", "--ioctl takes \"OID LENGTH [HEXBYTES]\", not 'OID_MAC_LINK_STATE'"},
        {"OID_MAC_NOTHING 4", "--ioctl: unknown OID 'OID_MAC_NOTHING'"},
        {"OID_MAC_LINK_STATE 70000", "--ioctl: length '70000' is not a number up to 65536"},
        {"OID_MAC_ECHO 2 010203", "--ioctl: 3 bytes do not fit length 2"},
        {"OID_MAC_ECHO 4 0g", "--ioctl: '0g' is not hex bytes"},
    };
    // Whole messages are compared, so rewording one in the parser means changing it here.
    for (const auto& [text, error] : cases) {
        EXPECT_EQ(ParseOptions({"--ioctl", text}).error, error) << text;
    }
    EXPECT_EQ(ParseOptions({"--adapters=yes"}).error, "--adapters takes no value");
}

// --adapters asks for every adapter, so the one whose device never came up is still listed from
// the registry; a request finds no adapter to open.
TEST_F(LibraryOptions, AnAdapterThatDidNotStartIsListedButNotOpened) {
    // Written by hand because RunOn's file has no adapter section.
    const auto machine = dir_ / "none.ini";
    std::ofstream(machine)
        << "[machine]\nwindows = XP\n[adapter]\npci_device = 0x3872\nmemory_base = 0\n";
    const ParseResult parsed = ParseOptions(
        {"--machine", machine.string(), "--adapters", "--ioctl", "OID_MAC_LINK_STATE 2"});
    ASSERT_EQ(parsed.error, "");
    std::ostringstream out, err;
    // The result is not checked here, whereas RunOn insists on 0; only the text is pinned.
    hvwsim::Run(parsed.options, out, err);
    // One string spans both options, so the request's line must directly follow the listing.
    EXPECT_NE(out.str().find(std::string("adapters: 1 found\nadapter ") + kGuid +
                             ": \"[0000] HVW2410A Wireless LAN Adapter\" at " + kNt5Path +
                             "\nioctl OID_MAC_LINK_STATE length 2: no adapter opens\n"),
              std::string::npos)
        << out.str();
}

}  // namespace
}  // namespace hvw::hvwsim
