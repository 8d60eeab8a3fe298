/*
 * Runs the simulator's command line in process and checks what it prints, then checks the option
 * parser and the dump formatters on their own. A test based on MachineRun writes its input files,
 * passes arguments through ParseOptions to Run, and reads the result from the captured output and
 * error streams. Dumps appear in that output as sections under a bracketed header, which Section
 * cuts out. Times are virtual microseconds, so exact times can be expected in the text. The tests
 * at the end need no machine: they call ParseOptions or a line formatter with literal values.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dumps.h"
#include "run.h"

namespace hvw::hvwsim {
namespace {

// GoogleTest builds a new fixture for each test, so both streams start empty and the directory is
// made and removed around each one. Within one test the streams collect the output of every run.
class MachineRun : public ::testing::Test {
  protected:
    void SetUp() override { std::filesystem::create_directories(dir_); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Returns the full path, ready to be an argument. Binary mode keeps line ends as written, and
    // the temporary stream closes at the end of its statement, so the file is complete before a
    // run reads it.
    std::string Write(const std::string& name, const std::string& text) {
        const auto path = dir_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // Returns the exit status of the run. A parse error is recorded as a failure but does not stop
    // the call. Output is appended, so a test that runs twice clears out_ first where old text
    // could satisfy a check.
    int RunWith(const std::vector<std::string>& args) {
        const ParseResult parsed = ParseOptions(args);
        EXPECT_EQ(parsed.error, "");
        return hvwsim::Run(parsed.options, out_, err_);
    }
    // The lines of the output section that starts with `header`.
    std::vector<std::string> Section(const std::string& header) const {
        // The result is empty both when the section has no lines and when it is missing, so a test
        // that must tell these apart also searches out_ for the header.
        std::istringstream in(out_.str());
        std::vector<std::string> lines;
        bool inside = false;
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with('[')) {
                // Decided anew at each line that starts with '[', so the next header ends the
                // section. The header must match whole: "[records]" does not find "[records
                // adapter 1]".
                inside = line == header;
            } else if (inside) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    // The process id keeps test processes that run at the same time out of each other's files.
    std::filesystem::path dir_ = std::filesystem::temp_directory_path() /
                                 ("hvwsim_machine_test_" + std::to_string(::getpid()));
    std::ostringstream out_;
    std::ostringstream err_;
};

// The key of the first network adapter on Windows 2000 and XP; the last four digits count the
// instances from 0000.
constexpr const char* kClassKey =
    R"(HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Class\{4D36E972-E325-11CE-BFC1-08002BE10318}\0000)";

// The description and the registry both give a MAC address, and the registry's NetworkAddress must
// win.
TEST_F(MachineRun, BootsTheAdapterWithRegistryParametersAndDumps) {
    const std::string machine = Write("lab.ini",
                                      "[machine]\nwindows = XP\n"
                                      "[adapter]\nbus = pci\nmac_address = 02:48:56:24:10:77\n");
    const std::string params = Write("params.reg", std::string("REGEDIT4\n\n[") + kClassKey +
                                                       "]\n\"NetworkAddress\"=\"020000ABCDEF\"\n"
                                                       "\"RTSThresh\"=\"500\"\n");
    ASSERT_EQ(RunWith({"--machine", machine, "--reg", params, "--run", "2.5", "--dump", "records",
                       "--dump", "errorlog"}),
              0)
        << err_.str() << out_.str();
    // The run starts once the machine has booted, so the final time is 2500000 us plus a few
    // milliseconds of boot. The prefix 25 leaves that part open.
    EXPECT_NE(out_.str().find("adapter: initialised"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("now at 25"), std::string::npos) << out_.str();
    EXPECT_EQ(out_.str().find("verifier"), std::string::npos) << out_.str();

    const std::vector<std::string> records = Section("[records]");
    ASSERT_FALSE(records.empty());
    // Identifiers are printed with a fixed count of hex digits, so the order of the text is the
    // order of the records.
    EXPECT_TRUE(std::is_sorted(records.begin(), records.end()));
    // The address 02 00 00 ab cd ef as three words with the low byte first: 02 00 reads 0002, 00
    // ab reads ab00, cd ef reads efcd.
    EXPECT_NE(std::find(records.begin(), records.end(), "fc01: 0002 ab00 efcd"), records.end());
    EXPECT_NE(std::find(records.begin(), records.end(), "fd20: 0033 0000 0001 0007"),
              records.end());
    EXPECT_TRUE(Section("[errorlog]").empty());
}

// A described card starts with the production data its .pda text gives; a file that cannot be
// read stops the run before the machine boots.
TEST_F(MachineRun, ACardStartsWithTheFilesItsDescriptionNames) {
    const std::string pda = Write("card.pda", "4 0101 1234 5678 9abc\n");
    const std::string machine = Write("card.ini", "[adapter]\nproduction_data = " + pda + "\n");
    ASSERT_EQ(RunWith({"--machine", machine, "--dump", "memory:0x7f0000:10"}), 0) << err_.str();
    // Five words of text give ten bytes, the low byte of each first: 4 becomes 04 00 and 1234
    // becomes 34 12.
    EXPECT_EQ(Section("[memory 0x007f0000:10]"),
              (std::vector<std::string>{"007f0000: 04 00 01 01 34 12 78 56 bc 9a"}));

    const std::string missing = Write("missing.ini", "[adapter]\nflash_image = nowhere.hex\n");
    // Exit status 1, with the name of the unreadable file in the error text.
    EXPECT_EQ(RunWith({"--machine", missing}), 1);
    EXPECT_NE(err_.str().find("nowhere.hex"), std::string::npos) << err_.str();
}

// The card's memory as the auxiliary port shows it: the download buffer in RAM, and the
// non-volatile memory of a card with nothing programmed.
// The card's 32 counters, each named, as the driver answers OID_MAC_TALLIES after a ping of
// three echo requests: the station's own frames are in, nothing was discarded or undecryptable.
TEST_F(MachineRun, DumpsTheTalliesTheDriverAnswers) {
    ASSERT_EQ(RunWith({"--ping", "192.168.1.1:3", "--dump", "tallies"}), 0) << err_.str();
    const std::vector<std::string> lines = Section("[tallies]");
    // One line for each counter, so the index of a line is the number of its counter. This must be
    // an ASSERT, because the lambda below indexes the lines without a check.
    ASSERT_EQ(lines.size(), 32u);
    // Checks that the line starts with the counter's number and name, then converts what follows
    // the colon.
    auto value = [&](std::size_t entry, const std::string& name) {
        const std::string head = std::to_string(entry) + ' ' + name + ": ";
        EXPECT_TRUE(lines[entry].starts_with(head)) << lines[entry];
        return std::stoul(lines[entry].substr(head.size()));
    };
    // Authentication, association, ARP and three echo requests; their answers and the replies.
    EXPECT_GE(value(0, "tx unicast frames"), 5u);
    EXPECT_GE(value(10, "rx unicast frames"), 5u);
    EXPECT_GT(value(11, "rx multicast frames"), 20u);  // beacons
    EXPECT_EQ(value(9, "tx discards"), 0u);
    EXPECT_EQ(value(18, "rx bad icv"), 0u);
    EXPECT_EQ(value(31, "tally 31"), 0u);
}

// The first dump reads zeros from RAM, the second ff from non-volatile memory that holds nothing.
// Headers and lines show addresses with eight digits whatever the argument looked like, and 20
// bytes make one full line and one of four.
TEST_F(MachineRun, DumpsCardMemory) {
    ASSERT_EQ(
        RunWith({"--run", "0.1", "--dump", "memory:0x40000:4", "--dump", "memory:0x807f0000:20"}),
        0)
        << err_.str();
    EXPECT_EQ(Section("[memory 0x00040000:4]"),
              (std::vector<std::string>{"00040000: 00 00 00 00"}));
    EXPECT_EQ(Section("[memory 0x807f0000:20]"),
              (std::vector<std::string>{"807f0000: ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff",
                                        "807f0010: ff ff ff ff"}));
}

// With the driver running the IBSS the host scan is answered: nothing heard, so the driver
// starts a network of its own; the media stays as the initialise set it.
TEST_F(MachineRun, DriverIbssCreatesANetworkAndDumpsItsLink) {
    const std::string machine =
        Write("ibss.ini", "[machine]\nwindows = XP\n[adapter]\nbus = pci\n");
    // Both values matter: NetworkType 0 asks for an IBSS, and IBSSInDriver 1 has the driver run it
    // instead of the firmware, which shows as port type 4 rather than 0.
    const std::string params = Write("ibss.reg", std::string("REGEDIT4\n\n[") + kClassKey +
                                                     "]\n\"NetworkType\"=\"0\"\n"
                                                     "\"IBSSInDriver\"=\"1\"\n");
    ASSERT_EQ(RunWith({"--machine", machine, "--reg", params, "--run", "2", "--dump", "indications",
                       "--dump", "peers"}),
              0)
        << err_.str() << out_.str();
    EXPECT_NE(out_.str().find("port type 4 (IBSS by the driver), link state 5 (not connected)"),
              std::string::npos)
        << out_.str();
    // The two headers directly after one another prove that the indications were dumped and that
    // there were none; Section could not tell this from a missing dump.
    EXPECT_NE(out_.str().find("[indications]\n[peers]\n"), std::string::npos) << out_.str();
}

// On Windows 98 the driver registers with the virtual device; the dump shows each service call.
TEST_F(MachineRun, VxdDumpShowsTheRegistrationOn98AndNothingOnXp) {
    const std::string on98 = Write("w98.ini", "[machine]\nwindows = 98\n");
    ASSERT_EQ(RunWith({"--machine", on98, "--run", "1", "--dump", "vxd"}), 0) << err_.str();
    const std::vector<std::string> calls = Section("[vxd]");
    // An ASSERT, since the four lines are indexed next. Their order is the order of the calls: the
    // loader's version, loading the device, the device's version, the registration.
    ASSERT_EQ(calls.size(), 4u) << out_.str();
    EXPECT_EQ(calls[0], "VXDLDR_Get_Version() = 0x400");
    EXPECT_EQ(calls[1], "VXDLDR_LoadDevice(\"HVXWIOC.vxd\", 0x1) = ok 0x0");
    EXPECT_EQ(calls[2], "HVXWIOC_Get_Version() = 0x200");
    // rfind with position 0 asks whether the line starts with this text. The address after it is
    // left open.
    EXPECT_EQ(calls[3].rfind("HVXWIOC_Register_Adapter(context of adapter 0x", 0), 0u) << calls[3];
    // The same four digits that end the adapter's class key on Windows 98.
    EXPECT_NE(calls[3].find(", \"0000\", "), std::string::npos) << calls[3];

    // Without this the [vxd] section of the first run would still be in the output and be found
    // again.
    out_.str("");
    const std::string on_xp = Write("xp.ini", "[machine]\nwindows = XP\n");
    ASSERT_EQ(RunWith({"--machine", on_xp, "--run", "1", "--dump", "vxd"}), 0) << err_.str();
    // The header is checked first, because Section is empty for a missing dump as well.
    EXPECT_NE(out_.str().find("[vxd]\n"), std::string::npos) << out_.str();
    EXPECT_TRUE(Section("[vxd]").empty());
}

// A card that never interrupts (no network in reach) shows in the link state after 21 ticks.
TEST_F(MachineRun, ALongRunWithoutInterruptsShowsIt) {
    const std::string machine = Write("alone.ini", "[machine]\nwindows = XP\n");
    // Half a second past the 21st tick leaves room for the boot time. The description has no
    // [network] section, so no beacon arrives to raise an interrupt.
    ASSERT_EQ(RunWith({"--machine", machine, "--run", "21.5"}), 0) << err_.str();
    EXPECT_NE(out_.str().find("link state 6 (no interrupts)"), std::string::npos) << out_.str();
}

// Compares whole lines, so a record with further words behind the expected ones does not count.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The records show what the driver configured from the registry: network name, channel, the
// four keys, the default key and the WEP flags.
TEST_F(MachineRun, RecordsShowTheConfiguredCard) {
    // The data paths are relative: the test must be started in the directory that holds data.
    ASSERT_EQ(RunWith({"--machine", "data/bridged_xp.ini", "--reg", "data/office_wep.reg", "--run",
                       "2", "--dump", "records", "--dump", "errorlog"}),
              0)
        << err_.str() << out_.str();
    EXPECT_NE(out_.str().find("adapter: up, port type 0 (IBSS by the firmware)"), std::string::npos)
        << out_.str();
    const std::vector<std::string> records = Section("[records]");
    // The network name behind its length: 0006, then two characters a word with the first in the
    // low byte. 666f is "of", 6966 is "fi" and 6563 is "ce"; zeros fill the rest.
    EXPECT_TRUE(Has(records,
                    "fc02: 0006 666f 6966 6563 0000 0000 0000 0000 0000 0000 0000 0000 "
                    "0000 0000 0000 0000 0000"));
    EXPECT_TRUE(Has(records, "fc03: 0006"));
    EXPECT_TRUE(Has(records, "fc00: 0000"));
    EXPECT_TRUE(Has(records, "fc23: 0001"));
    // The four keys, five bytes each, packed the same way: 01 02 03 04 05 gives 0201 0403 0005,
    // where the upper byte of the last word is filling.
    EXPECT_TRUE(Has(records, "fc24: 0201 0403 0005"));
    EXPECT_TRUE(Has(records, "fc25: a2a1 a4a3 00a5"));
    EXPECT_TRUE(Has(records, "fc26: b2b1 b4b3 00b5"));
    EXPECT_TRUE(Has(records, "fc27: c2c1 c4c3 00c5"));
    EXPECT_TRUE(Has(records, "fc28: 0091"));
    EXPECT_TRUE(Has(records, "fc2a: 0003"));
    EXPECT_TRUE(Section("[errorlog]").empty());
}

// Looks for single pieces of the output, so a failure names the one that is missing; the next test
// compares the whole text.
TEST_F(MachineRun, DefaultScenarioBringsTheAdapterUp) {
    ASSERT_EQ(RunWith({}), 0) << err_.str();
    for (const char* line :
         {"machine: Windows XP (default)", "adapter: initialised at",
          "ran 3000000 us of virtual time", "adapter: up, port type 1 (infrastructure)",
          "firmware: \"HVW2410A-STA\", primary level 2, station level 8, WEP yes",
          "error log: empty"}) {
        EXPECT_NE(out_.str().find(line), std::string::npos) << line << '\n' << out_.str();
    }
}

// The default scenario's whole output, so that a change of wording anywhere shows.
TEST_F(MachineRun, DefaultScenarioSaysExactlyThis) {
    ASSERT_EQ(RunWith({}), 0) << err_.str();
    // The times hang together: the boot ends at 4340 us, and the default run of 3000000 us then
    // ends at 3004340. A change in the boot time moves three of these lines.
    EXPECT_EQ(out_.str(),
              "registry: default Windows XP machine \"HVWSIM\" (17 keys, 9 values under "
              "HKEY_LOCAL_MACHINE)\n"
              "machine: Windows XP (default)\n"
              "air: network \"HVWNET\", access point 02:48:56:ac:00:01 on channel 6 (open)\n"
              "air: wired host 192.168.1.1 (02:ee:00:00:00:01) behind \"HVWNET\"\n"
              "adapter: installed under " +
                  std::string(kClassKey) +
                  "\n"
                  "adapter: PCI 1638:1100, bridged, ports 0xe000, attribute memory 0xf4000000, "
                  "interrupt 10\n"
                  "driver: HVXWNDS registered as NDIS 5.1 miniport\n"
                  "adapter: initialised at 4340 us\n"
                  "machine booted at 4340 us\n"
                  "ran 3000000 us of virtual time, now at 3004340 us\n"
                  "adapter: up, port type 1 (infrastructure), link state 1 (connected)\n"
                  "firmware: \"HVW2410A-STA\", primary level 2, station level 8, WEP yes\n"
                  "error log: empty\n");
}

// The second card has no memory base and fails to initialise. The run must still bring up the
// first, dump both, and report the failure in its exit status.
TEST_F(MachineRun, SeveralStationsBootInOrderAndEachLineSaysWhich) {
    const std::string machine = Write("two.ini",
                                      "[machine]\nwindows = 2000\n[adapter]\n"
                                      "[adapter 2]\npci_device = 0x3872\nmemory_base = 0\n");
    EXPECT_NE(
        RunWith({"--machine", machine, "--run", "1", "--dump", "errorlog", "--dump", "records"}),
        0);
    const std::string out = out_.str();
    // Replaces the last digit of the key, 0000 to 0001, for the second instance.
    const std::string second_key =
        std::string(kClassKey).substr(0, std::string(kClassKey).size() - 1) + "1";
    for (const std::string& line :
         {"adapter 1: installed under " + std::string(kClassKey) + "\n",
          "adapter 2: installed under " + second_key + "\n",
          std::string("adapter 1: initialised at 4340 us\n"),
          std::string("adapter 2: PCI 1638:3872, registers at 0x00000000, interrupt 11\n"),
          std::string("adapter 2: initialisation failed (status 0xc001001e)\n"),
          std::string("adapter 1: up, port type 1"), std::string("adapter 1 error log: empty\n")}) {
        EXPECT_NE(out.find(line), std::string::npos) << line << '\n' << out;
    }
    // The first adapter is initialised before the second is even described. The loop above has
    // shown that both texts are present, so neither position is npos.
    EXPECT_LT(out.find("adapter 1: initialised"), out.find("adapter 2: PCI"));
    EXPECT_TRUE(Section("[errorlog adapter 1]").empty());
    // Only the failing adapter has an entry: the error code, then its values.
    EXPECT_EQ(Section("[errorlog adapter 2]"),
              (std::vector<std::string>{"c0001392 00001000 00000006 00000080"}));
    EXPECT_FALSE(Section("[records adapter 1]").empty());
    // The records of a card are dumped even when its initialisation failed.
    EXPECT_FALSE(Section("[records adapter 2]").empty());
    // With several stations each header names its adapter, so the plain form must not appear.
    EXPECT_EQ(out.find("[errorlog]"), std::string::npos);
}

TEST_F(MachineRun, SummaryListsConfigurationFailures) {
    const std::string params = Write(
        "params.reg", std::string("REGEDIT4\n\n[") + kClassKey + "]\n\"ATIMWindow\"=\"500\"\n");
    // A refused registry value is logged but does not fail the boot, so the exit status is 0. The
    // summary prints the entry without any --dump.
    ASSERT_EQ(RunWith({"--reg", params, "--run", "1"}), 0) << err_.str();
    EXPECT_NE(out_.str().find("error log: c000138a 08000000 00000000 00000009 00000001"),
              std::string::npos)
        << out_.str();
}

TEST_F(MachineRun, FailedInitialisationShowsInTheErrorLog) {
    const std::string machine = Write("broken.ini",
                                      "[machine]\nwindows = 2000\n"
                                      "[adapter]\npci_device = 0x3872\nmemory_base = 0\n");
    // The exit status reports the failure, yet the dump is still written. With one station the
    // header carries no adapter number.
    EXPECT_NE(RunWith({"--machine", machine, "--dump", "errorlog"}), 0);
    EXPECT_NE(out_.str().find("NDIS 5.0"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("initialisation failed (status 0xc001001e)"), std::string::npos)
        << out_.str();
    EXPECT_EQ(Section("[errorlog]"),
              (std::vector<std::string>{"c0001392 00001000 00000006 00000080"}));
}

TEST_F(MachineRun, Windows9xReadsTheClassKeyOfNetworkAdapters) {
    const std::string machine = Write("w98.ini", "[machine]\nwindows = 98\n");
    // Windows 98 keeps network adapters under Services\Class\Net, not under the class key with the
    // GUID that XP uses.
    const std::string params = Write(
        "params.reg",
        "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Class\\Net\\0000]"
        "\n\"EnableRadio\"=\"0\"\n");
    ASSERT_EQ(RunWith({"--machine", machine, "--reg", params}), 0) << err_.str();
    EXPECT_NE(out_.str().find("installed under HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\"
                              "Services\\Class\\Net\\0000"),
              std::string::npos)
        << out_.str();
}

// Only a PCI card has an identity on its bus to show.
TEST_F(MachineRun, AdapterLineShowsThePciIdentityOnlyOnPci) {
    // The line also depends on the card: ISA and PCMCIA show only ports, while this PCI card shows
    // the base of its registers in memory.
    const std::pair<const char*, const char*> cases[] = {
        {"bus = isa\nio_base = 0x300\n", "adapter: ISA, ports 0x0300, interrupt 10\n"},
        {"bus = pcmcia\nio_base = 0x340\n", "adapter: PCMCIA, ports 0x0340, interrupt 10\n"},
        {"pci_device = 0x3872\n",
         "adapter: PCI 1638:3872, registers at 0xf4000000, interrupt 10\n"},
    };
    for (const auto& [keys, line] : cases) {
        // The output is cleared and the file overwritten in each round, so a line can only come
        // from the case at hand.
        out_.str("");
        const std::string machine = Write("bus.ini", std::string("[adapter]\n") + keys);
        EXPECT_EQ(RunWith({"--machine", machine}), 0) << err_.str();
        EXPECT_NE(out_.str().find(line), std::string::npos) << line << '\n' << out_.str();
    }
}

TEST_F(MachineRun, BadDescriptionStopsWithFileAndLine) {
    const std::string machine = Write("bad.ini", "[adapter]\nbus = usb\n");
    EXPECT_NE(RunWith({"--machine", machine}), 0);
    // The message of the parser gets the file name put in front.
    EXPECT_NE(err_.str().find("bad.ini: line 2: bus: unknown bus"), std::string::npos)
        << err_.str();
    // This file was never written. The error stream still holds the first message, which does not
    // contain the words searched for next.
    EXPECT_NE(RunWith({"--machine", (dir_ / "none.ini").string()}), 0);
    EXPECT_NE(err_.str().find("cannot read"), std::string::npos);
}

TEST(MachineOptions, RunAndDumpValuesAreChecked) {
    EXPECT_EQ(ParseOptions({"--run", "1.5"}).options.run_microseconds, 1'500'000u);
    EXPECT_EQ(ParseOptions({"--run", "0.000001"}).options.run_microseconds, 1u);
    EXPECT_EQ(ParseOptions({"--run", ".5"}).options.run_microseconds, 500'000u);
    // Six decimals are the limit, one microsecond being the smallest step, so the seven of
    // 1.0000001 are refused. Signs, exponents and a lone point are refused too.
    for (const char* bad : {"-1", "1.0000001", "abc", "1e3", "."}) {
        EXPECT_NE(ParseOptions({"--run", bad}).error, "") << bad;
    }
    // The value may follow as the next argument or behind '='; the dumps keep the order in which
    // they were given.
    const Options dumps =
        ParseOptions({"--dump", "errorlog", "--dump=records", "--dump", "indications",
                      "--dump=peers", "--dump=vxd", "--dump", "tallies"})
            .options;
    EXPECT_EQ(dumps.dumps, (std::vector<Dump>{{DumpKind::kErrorLog},
                                              {DumpKind::kRecords},
                                              {DumpKind::kIndications},
                                              {DumpKind::kPeers},
                                              {DumpKind::kVxd},
                                              {DumpKind::kTallies}}));
    EXPECT_NE(ParseOptions({"--dump", "frames"})
                  .error.find("records, errorlog, indications, peers, vxd, tallies, screens or memory"),
              std::string::npos);
}

TEST(MachineOptions, MemoryDumpsTakeAnAddressAndALengthThatStayInRange) {
    const Options dumps =
        ParseOptions({"--dump", "memory:0x7F0000:64", "--dump=memory:2147483648:0x10"}).options;
    // 2147483648 is 0x80000000 and 0x10 is 16: both numbers may be decimal or hex.
    EXPECT_EQ(dumps.dumps, (std::vector<Dump>{{DumpKind::kMemory, 0x7F0000, 64},
                                              {DumpKind::kMemory, 0x80000000, 16}}));
    // Refused are missing or extra parts, a length of zero, text that is no number, a range that
    // runs past the last 32-bit address, and a length one byte over 1 MiB.
    for (const char* bad : {"memory:", "memory:0x10", "memory:0x10:0", "memory:zz:4",
                            "memory:0xFFFFFFFF:2", "memory:0:0x100001", "memory:1:2:3"}) {
        EXPECT_NE(ParseOptions({"--dump", bad}).error, "") << bad;
    }
    // The last address with one byte just fits: the limit applies to the end of the range, not to
    // its start.
    EXPECT_EQ(ParseOptions({"--dump", "memory:0xFFFFFFFF:1"}).error, "");
}

TEST(MemoryLines, SixteenBytesALineBehindTheAddress) {
    std::vector<std::uint8_t> bytes(18);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The cast wraps: the 17th byte is 0xF0 + 16 = 0x100, stored as 00, so the second line
        // starts again at 00.
        bytes[i] = static_cast<std::uint8_t>(0xF0 + i);
    }
    EXPECT_EQ(MemoryLines(0x7F0000, bytes),
              (std::vector<std::string>{"007f0000: f0 f1 f2 f3 f4 f5 f6 f7 f8 f9 fa fb fc fd fe ff",
                                        "007f0010: 00 01"}));
    EXPECT_EQ(MemoryHeader(0x807F0000, 18), "memory 0x807f0000:18");
}

TEST(ErrorLogLines, CodeAndValuesAsEightHexDigits) {
    EXPECT_EQ(
        ErrorLogLines({{1, 0xC000138A, {0, 0x40, 9, 1}}, {1, 0xC000138D, {}}}),
        (std::vector<std::string>{"c000138a 00000000 00000040 00000009 00000001", "c000138d"}));
}

TEST(IndicationLines, TheAdaptersMediaIndicationsWithTheirTimes) {
    // Two of the five survive: the third belongs to adapter 2, and the two with
    // NDIS_STATUS_SUCCESS are neither connect nor disconnect.
    const std::vector<ndis::StatusIndication> indications = {
        {1, NDIS_STATUS_MEDIA_CONNECT, false, 1'052'345},
        {1, NDIS_STATUS_SUCCESS, true, 1'052'345},
        {2, NDIS_STATUS_MEDIA_CONNECT, false, 1'100'000},
        {1, NDIS_STATUS_MEDIA_DISCONNECT, false, 7'000'000},
        {1, NDIS_STATUS_SUCCESS, false, 8'000'000}};
    EXPECT_EQ(
        IndicationLines(indications, 1),
        (std::vector<std::string>{"1052345 us media connect", "7000000 us media disconnect"}));
}

TEST(PeerLines, EntriesInUseInTableOrder) {
    // Zeroed first, so the slots not filled below count as unused and give no line.
    hvxwnds::IbssState ibss{};
    // The line starts with the slot number, not a running count. The rate is shown with its
    // fivefold value, 22 and 110, and the second field selects short or long preamble.
    ibss.peers[2] = {1, 1, {0x02, 0x99, 0x00, 0x00, 0x00, 0x01}, 22, 110, 0};
    ibss.peers[5] = {1, 0, {0x02, 0x99, 0x00, 0x00, 0x00, 0xAB}, 4, 20, 3};
    EXPECT_EQ(PeerLines(ibss), (std::vector<std::string>{
                                   "2 02-99-00-00-00-01 rate 22 (x5 110) short preamble, age 0",
                                   "5 02-99-00-00-00-AB rate 4 (x5 20) long preamble, age 3"}));
}

}  // namespace
}  // namespace hvw::hvwsim
