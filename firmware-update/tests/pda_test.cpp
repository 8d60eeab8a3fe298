/*
 * Checks the production data list, its text form and the set points computed from it. A record is
 * a length word, a code and data, where the length counts the code and data but not itself.
 * Records enter one at a time through Insert or as a stream through Merge, are kept in ascending
 * code order, and leave through Serialise, which adds an end record with a checksum. ReadPdaText
 * turns a text file into words that Merge accepts. ComputeSetPoints reads three records of the
 * list and inserts two new ones.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "romsmith/pda_list.h"
#include "romsmith/pda_text.h"
#include "romsmith/set_points.h"
#include "test_support.h"

namespace romsmith {
namespace {

using testing::CapturedLog;
using testing::TempFolder;
using Words = std::vector<WORD>;

const Words kMac = {4, 0x0101, 0x1234, 0x5678, 0x9ABC};

// Returns just the words written. A refused Serialise reports 0, which shows up as an empty
// vector.
Words Serialised(const CPdaList& pda) {
    std::array<WORD, CPdaList::kMaxWords> out{};
    const WORD count = pda.Serialise(out);
    return Words(out.begin(), out.begin() + count);
}

TEST(PdaList, EmptyListSerialisesToTheEndRecord) {
    CPdaList pda;
    EXPECT_TRUE(pda.IsEmpty());
    // The end record is length 2, code 0 and the checksum, so even an empty list takes three
    // words.
    EXPECT_EQ(Serialised(pda), (Words{0x0002, 0x0000, 0xB801}));
    EXPECT_EQ(pda.ComputeCrc(), 0xB801);
    EXPECT_EQ(pda.StreamCrc(), 0xB801);
}

TEST(PdaList, InsertKeepsCodesAscendingAndUnique) {
    CPdaList pda;
    // The result is 2 when the record goes after the existing ones, 1 when it goes to the front or
    // between others, and 0 when it replaces one with the same code.
    EXPECT_EQ(pda.Insert(Words{2, 0x0200, 1}), 1);
    EXPECT_EQ(pda.Insert(Words{2, 0x0300, 2}), 2);
    EXPECT_EQ(pda.Insert(Words{2, 0x0100, 3}), 1);
    EXPECT_EQ(pda.Insert(Words{2, 0x0250, 4}), 1);
    EXPECT_EQ(pda.Insert(Words{3, 0x0200, 5, 6}), 0);
    EXPECT_EQ(pda.Insert(Words{2, 0x0000, 0x1234}), 1);  // an end record only sets the checksum
    EXPECT_EQ(pda.StoredCrc(), 0x1234);
    // The end record takes 3 words, the replaced record 0x0200 takes 4, and the other three take 3
    // each.
    EXPECT_EQ(Serialised(pda).size(), 3u + 4 + 3 + 3 + 3);
    // Find returns the whole record, length and code first, so data starts at index 2.
    EXPECT_EQ(pda.Find(0x0200)[3], 6);
    EXPECT_TRUE(pda.Find(0x0201).empty());
    // Gives the lowest code above the argument, or 0 when there is none, so starting from 0 walks
    // the list.
    EXPECT_EQ(pda.NextCode(0), 0x0100);
    EXPECT_EQ(pda.NextCode(0x0200), 0x0250);
    EXPECT_EQ(pda.NextCode(0x0300), 0);
    EXPECT_EQ(pda.Delete(0x0250), 0x0250);
    EXPECT_EQ(pda.Delete(0x0250), 0);
}

TEST(PdaList, RecordsThatAreNotWholeAreRefused) {
    CPdaList pda;
    // In turn: a length of zero, a length of 4 with two words following it, and a length with no
    // code.
    EXPECT_EQ(pda.Insert(Words{0, 0x0101}), -1);
    EXPECT_EQ(pda.Insert(Words{4, 0x0101, 1}), -1);
    EXPECT_EQ(pda.Insert(Words{1}), -1);
    EXPECT_TRUE(pda.IsEmpty());
}

TEST(PdaList, MergeDeletesAndStopsAtTheEndRecord) {
    CPdaList pda;
    // A record of length 1 has a code and no data, and deletes the record with that code. It
    // counts as taken, hence 2.
    EXPECT_EQ(pda.Merge(Words{4, 0x0101, 1, 2, 3, 1, 0x0101}), 2);
    EXPECT_TRUE(pda.IsEmpty());
    // The stream checksum still covers the deleted record.
    CPdaList reference;
    reference.Insert(Words{4, 0x0101, 1, 2, 3});
    EXPECT_EQ(pda.StreamCrc(), reference.StreamCrc());
    EXPECT_NE(pda.StreamCrc(), 0xB801);

    pda.Clear();
    // The end record counts too. Record 0x0009 comes after it and is ignored.
    EXPECT_EQ(pda.Merge(Words{2, 0x0008, 7, 2, 0x0000, 0x5555, 2, 0x0009, 8}), 2);
    EXPECT_EQ(pda.StoredCrc(), 0x5555);
    EXPECT_TRUE(pda.Find(0x0009).empty());
    // A record that does not fit in what is left is not taken.
    pda.Clear();
    EXPECT_EQ(pda.Merge(Words{2, 0x0008, 7, 5, 0x0009, 1}), 1);
}

TEST(PdaList, MergeStepsOverLengthWordsOfZero) {
    CPdaList pda;
    // Zero length words, as padding would leave them, are neither counted nor taken as the end.
    EXPECT_EQ(pda.Merge(Words{0, 2, 0x0008, 7, 0}), 1);
    EXPECT_EQ(pda.Find(0x0008)[2], 7);
    EXPECT_EQ(pda.Merge(Words{0}), 0);
}

TEST(PdaList, CardReadIsValidWhenStreamAndStoredChecksumsAgree) {
    CPdaList written;
    written.Insert(kMac);
    written.Insert(Words{3, 0x0002, 0x0011, 0x0022});
    const Words card = Serialised(written);
    CPdaList read;
    // Two records and the end record. The checksum gathered while reading must match the one the
    // end record brought, which is how damaged data is noticed.
    EXPECT_EQ(read.Merge(card), 3);
    EXPECT_EQ(read.StreamCrc(), read.StoredCrc());
    EXPECT_EQ(read.ComputeCrc(), written.ComputeCrc());
}

TEST(PdaList, SerialiseOverflowsPast512Words) {
    CapturedLog log;
    CPdaList pda(&log);
    // Allocates length + 1 words because the length word does not count itself.
    const auto record = [](WORD code, WORD length) {
        Words words(length + 1u, 0);
        words[0] = length;
        words[1] = code;
        return words;
    };
    for (WORD code = 1; code <= 3; ++code) {
        pda.Insert(record(code, 126));
    }
    pda.Insert(record(4, 127));
    EXPECT_EQ(Serialised(pda).size(), 512u);  // 3 x 127 + 128 = 509 record words, + 3
    EXPECT_EQ(log.Text(), "");
    // One more word makes 510 + 3 = 513, over the limit. Insert accepts the record (0 means
    // replaced), and the overflow is noticed on serialising.
    EXPECT_EQ(pda.Insert(record(4, 128)), 0);
    EXPECT_TRUE(Serialised(pda).empty());
    EXPECT_EQ(log.Text(), "PDA OVERFLOW. PDA EXCEEDS 512 WORD LIMIT.\n");
    std::array<WORD, 3> small{};
    // The caller's area limits the output as well: three words are just enough for an empty list,
    // two are not.
    EXPECT_EQ(CPdaList().Serialise(small), 3);
    EXPECT_EQ(CPdaList().Serialise(std::span<WORD>(small.data(), 2)), 0);
}

TEST(PdaList, SaveTextWritesOneLinePerRecord) {
    TempFolder folder;
    CPdaList pda;
    pda.Insert(kMac);
    pda.Insert(Words{2, 0x0008, 0});
    const std::string path = folder.Path("saved.pda");
    ASSERT_TRUE(pda.SaveText(path));
    // Records appear in code order, in hex without leading zeros, and the end record is left out.
    EXPECT_EQ(testing::ReadFile(path), "2 8 0 \r\n4 101 1234 5678 9abc \r\n");
    EXPECT_FALSE(pda.SaveText(folder.Path("no/such/folder.pda")));
}

struct PdaTextCase {
    const char* what;
    std::string text;
    Words words;  // empty: refused
};

class PdaTextTest : public ::testing::TestWithParam<PdaTextCase> {};

TEST_P(PdaTextTest, ReadsOrRefuses) {
    const PdaTextCase& c = GetParam();
    TempFolder folder;
    std::array<WORD, CPdaList::kMaxWords> words{};
    const int count = ReadPdaText(words, folder.Write("in.pda", c.text));
    EXPECT_EQ(Words(words.begin(), words.begin() + count), c.words);
}

// An x is skipped as long as the number is still zero, so 0x1, x1, 00x1 and 0x0x1 all read as 1,
// while 1x2 is refused. A number of more than four digits, a bad digit inside a number, or a
// record cut short refuses the whole file. The last argument builds the test names, which have to
// be unique.
INSTANTIATE_TEST_SUITE_P(
    Texts, PdaTextTest,
    ::testing::Values(
        PdaTextCase{"blanks and a comment",
                    "4 0101 1234 5678 9abc ; the MAC\n",
                    {4, 0x0101, 0x1234, 0x5678, 0x9ABC}},
        PdaTextCase{"prefix and comma", "0x0001,0x101", {1, 0x101}},
        PdaTextCase{"upper case and CR LF", "0X0002\t0X0008 ABCD\r\n# done\r\n", {2, 8, 0xABCD}},
        PdaTextCase{"comment right after a number", "1 8;x\n1 9#y", {1, 8, 1, 9}},
        PdaTextCase{"text is a comment", "PDA of card 7\n1 8", {1, 8}},
        PdaTextCase{"leading x", "x1 x8", {1, 8}},
        PdaTextCase{"zeros before the x", "00x1 8", {1, 8}},
        PdaTextCase{"another x while still zero", "0x0x1 8", {1, 8}},
        PdaTextCase{"five digits", "12345 0", {}}, PdaTextCase{"digit then g", "1 8g", {}},
        PdaTextCase{"x after a digit", "1x2 0", {}},
        PdaTextCase{"value beyond 16 bits", "0x12345 0", {}}, PdaTextCase{"x alone", "x 0", {}},
        PdaTextCase{"ends inside a record", "4 0101 1234", {}},
        PdaTextCase{"only comments", "; nothing\n", {}}, PdaTextCase{"empty", "", {}}),
    [](const auto& info) { return testing::CaseName(info.param.what); });

TEST(PdaText, MoreWordsThanTheAreaHoldsAreRefused) {
    TempFolder folder;
    std::array<WORD, CPdaList::kMaxWords> words{};
    std::string full;
    // Each line is a whole record of two words, so 256 lines fill the 512 words exactly. One more
    // line is refused outright, not cut off.
    for (int i = 0; i < 256; ++i) {
        full += "1 7\n";
    }
    EXPECT_EQ(ReadPdaText(words, folder.Write("full.pda", full)), 512);
    EXPECT_EQ(ReadPdaText(words, folder.Write("over.pda", full + "1 7\n")), 0);
    EXPECT_EQ(ReadPdaText(words, folder.Path("absent.pda")), 0);
}

TEST(PdaText, SavedFileReadsBack) {
    TempFolder folder;
    CPdaList pda;
    pda.Insert(kMac);
    pda.Insert(Words{7, 0x0003, 0x4241, 0x31, 0, 0, 0, 0});
    const std::string path = folder.Path("round.pda");
    ASSERT_TRUE(pda.SaveText(path));
    std::array<WORD, CPdaList::kMaxWords> words{};
    const int count = ReadPdaText(words, path);
    CPdaList back;
    // The text has no end record, so Merge counts just the two data records.
    EXPECT_EQ(back.Merge(std::span<const WORD>(words.data(), static_cast<std::size_t>(count))), 2);
    EXPECT_EQ(Serialised(back), Serialised(pda));
}

class SetPointsTest : public ::testing::Test {
  protected:
    // Two source records with 30 and 33 data words. Each word carries its own index (0x100 + i or
    // 0x200 + i), so an expected value tells where it came from: 0x10C is word 12 of the first.
    void SetUp() override {
        Words s0(32), s1(35);
        s0[0] = 31;
        s0[1] = 0x0900;
        s1[0] = 34;
        s1[1] = 0x0901;
        for (WORD i = 0; i < 30; ++i)
            s0[2 + i] = 0x100 + i;
        for (WORD i = 0; i < 33; ++i)
            s1[2 + i] = 0x200 + i;
        pda_.Insert(s0);
        pda_.Insert(s1);
    }
    // The domain is the low byte of the second data word. The 0x12 in the high byte has to be
    // ignored. Calling this again replaces the record.
    void Domain(WORD domain) {
        pda_.Insert(Words{7, 0x0103, 0, static_cast<WORD>(0x1200 | domain), 0, 0, 0, 0});
    }
    // Data word i of a record.
    WORD D(WORD code, std::size_t i) { return pda_.Find(code)[2 + i]; }

    CapturedLog log_;
    CPdaList pda_{&log_};
};

TEST_F(SetPointsTest, MissingInputs) {
    CPdaList empty;
    EXPECT_EQ(ComputeSetPoints(empty, &log_), 0);
    EXPECT_EQ(log_.Text(),
              "Not all PDA entries found. Cannot configure Set point and integrator values.\n");
    // The record is present but has length 6 where 7 is needed, so it counts as not found. The log
    // may be null.
    pda_.Insert(Words{6, 0x0103, 0, 0x10, 0, 0, 0});  // wrong length
    EXPECT_EQ(ComputeSetPoints(pda_, nullptr), 0);
}

TEST_F(SetPointsTest, UnknownDomain) {
    Domain(0x33);
    EXPECT_EQ(ComputeSetPoints(pda_, &log_), -1);
    EXPECT_EQ(log_.Text(), "ERROR - PDA entries found, but domain 33 not recognized!\n");
    // With an unknown domain no set points are stored.
    EXPECT_TRUE(pda_.Find(0x0300).empty());
}

TEST_F(SetPointsTest, DomainsChooseTheirWords) {
    struct Case {
        WORD domain;
        WORD a0, a12, b0, b12, a13;
    };
    // The columns are the domain followed by the values expected in words 0 and 12 of record
    // 0x0300, the same two of 0x0301, and word 13 of 0x0300. For domain 0x32, for example, word 0
    // comes from source word 0 but word 12 from source word 15.
    for (const Case c : {Case{0x31, 0x100, 0x10C, 0x200, 0x20C, 0x10D},
                         Case{0x30, 0x10E, 0x10F, 0x20E, 0x20F, 0x10D},
                         Case{0x32, 0x100, 0x10F, 0x200, 0x20F, 0x10D},
                         Case{0x41, 0x110, 0x11C, 0x210, 0x21C, 0x11D}}) {
        Domain(c.domain);
        // Without this the log would still hold the message of the previous domain, and the exact
        // comparison would fail.
        log_.Forget();
        ASSERT_EQ(ComputeSetPoints(pda_, &log_), 1);
        char expected[64];
        std::snprintf(expected, sizeof expected, "PDA entries found: Using domain %x\n", c.domain);
        EXPECT_EQ(log_.Text(), expected);
        // Length 15 means 14 data words and length 18 means 17, so words 13 and 16 checked below
        // are the last of their records.
        EXPECT_EQ(pda_.Find(0x0300)[0], 15);
        EXPECT_EQ(pda_.Find(0x0301)[0], 18);
        EXPECT_EQ(D(0x0300, 0), c.a0) << c.domain;
        EXPECT_EQ(D(0x0300, 12), c.a12) << c.domain;
        EXPECT_EQ(D(0x0300, 13), c.a13) << c.domain;
        EXPECT_EQ(D(0x0301, 0), c.b0) << c.domain;
        EXPECT_EQ(D(0x0301, 12), c.b12) << c.domain;
        // The tail of this record does not depend on the domain: words 14 and 16 come from source
        // words 30 and 32 each time.
        EXPECT_EQ(D(0x0301, 14), 0x21E);
        EXPECT_EQ(D(0x0301, 16), 0x220);
    }
}

}  // namespace
}  // namespace romsmith
