/*
 * Checks how chains of card tuples are parsed, searched, extended and loaded from S-record files.
 * A tuple is a code byte, a link byte with the number of data bytes, and the data; 0xFF in the
 * place of a code ends the chain. Most tests feed hand-made bytes to a fresh list, and the last
 * one writes them to files first.
 */
#include "romsmith/cis_tuples.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "srec_line.h"
#include "test_support.h"

namespace romsmith {
namespace {

using Bytes = std::vector<BYTE>;

// Two tuples and an end mark. The first is 01 with three data bytes, the last of which is 0xFF and
// must not be taken for the end. The second is 15 with five: two leading bytes, then "A" and an
// empty string, each with its terminator.
const Bytes kChain = {0x01, 0x03, 0xD9, 0x01, 0xFF, 0x15, 0x05, 0x05, 0x00, 0x41, 0x00, 0x00, 0xFF};

TEST(CisTuples, ParsesTheChainAndItsVersionStrings) {
    CCisTupleList cis;
    ASSERT_TRUE(cis.Parse(kChain, 0x3EFE00, FALSE));
    EXPECT_EQ(cis.Count(), 2u);
    EXPECT_EQ(cis.Address(), 0x3EFE00u);
    EXPECT_EQ(cis.GetTuple(1).size(), 7u);
    EXPECT_TRUE(cis.GetTuple(2).empty());
    EXPECT_TRUE(cis.GetTuple(-1).empty());

    std::string text;
    EXPECT_TRUE(cis.GetVersionString(0, text, 30));
    EXPECT_EQ(text, "A");
    EXPECT_TRUE(cis.GetVersionString(1, text, 30));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(cis.GetVersionString(2, text, 30));
    EXPECT_FALSE(cis.GetVersionString(4, text, 30));
    // A string of n characters needs room for n + 2.
    EXPECT_TRUE(cis.GetVersionString(0, text, 3));
    EXPECT_FALSE(cis.GetVersionString(0, text, 2));
    EXPECT_EQ(text, "A");
}

TEST(CisTuples, MalformedChains) {
    struct Case {
        const char* what;
        Bytes bytes;
        BOOL acceptWithoutEnd;
    };
    Bytes tooMany;
    // Each of the 51 tuples is well formed, so only their number can be the reason for the
    // refusal.
    for (int i = 0; i < 51; ++i) {
        tooMany.insert(tooMany.end(), {0x20, 0x01, 0x00});
    }
    tooMany.push_back(0xFF);
    for (const Case& c :
         {Case{"end mark first", {0xFF}, TRUE}, Case{"link of zero", {0x01, 0x00, 0xFF}, TRUE},
          Case{"tuple past the end", {0x01, 0x04, 0x00, 0x00}, TRUE},
          Case{"code in the last byte", {0x01, 0x01, 0x00, 0x15}, TRUE},
          Case{"no end mark", {0x01, 0x01, 0x00}, FALSE}, Case{"51 tuples", tooMany, TRUE}}) {
        CCisTupleList cis;
        EXPECT_FALSE(cis.Parse(c.bytes, 0x3EFE00, c.acceptWithoutEnd)) << c.what;
    }
    CCisTupleList cis;
    // The same bytes were refused above with FALSE; the flag alone decides.
    EXPECT_TRUE(cis.Parse(Bytes{0x01, 0x01, 0x00}, 0x100, TRUE));
    EXPECT_EQ(cis.Address(), 0x100u);
}

TEST(CisTuples, FindsFunctionExtensionsByType) {
    CCisTupleList cis;
    ASSERT_TRUE(cis.Parse(
        Bytes{0x22, 0x02, 0x01, 0xAA, 0x22, 0x02, 0x04, 0xBB, 0x22, 0x02, 0x04, 0xCC, 0xFF}, 0,
        FALSE));
    // The second argument is compared with the first data byte, and the third says how many
    // matches to pass over. Type 4 is at indexes 1 and 2, so asking for a third match gives -1.
    EXPECT_EQ(cis.FindTuple(0x22, 4, 0), 1);
    EXPECT_EQ(cis.FindTuple(0x22, 4, 1), 2);
    EXPECT_EQ(cis.FindTuple(0x22, 4, 2), -1);
    EXPECT_EQ(cis.FindTuple(0x22, 1, 0), 0);
    EXPECT_EQ(cis.FindTuple(0x15, 0, 0), -1);
    std::string text;
    EXPECT_FALSE(cis.GetVersionString(0, text, 30));
    // The first has no link byte, the second promises two data bytes and brings one; the third is
    // complete.
    EXPECT_FALSE(cis.AddTuple(Bytes{0x01}));
    EXPECT_FALSE(cis.AddTuple(Bytes{0x01, 0x02, 0x00}));
    EXPECT_TRUE(cis.AddTuple(Bytes{0x01, 0x01, 0x00}));
}

TEST(CisTuples, RecognisesStructureFiles) {
    testing::TempFolder folder;
    // The link 0x0A covers ten bytes: 05 00, "HV" and "CARD" with their terminators.
    const Bytes structure = {0x15, 0x0A, 0x05, 0x00, 'H',  'V', 0x00,
                             'C',  'A',  'R',  'D',  0x00, 0xFF};
    const auto file = [&](DWORD address, bool withExecution) {
        std::string text = testing::SrecLine(3, address, structure) + "\n";
        if (withExecution) {
            text += "S70500000000FA\n";
        }
        return folder.Write("cis.hex", text);
    };
    CCisTupleList cis;
    EXPECT_TRUE(cis.LoadFromFile(file(CCisTupleList::kAddress7162, true)));
    std::string text;
    EXPECT_TRUE(cis.GetVersionString(1, text, 30));
    EXPECT_EQ(text, "CARD");
    EXPECT_TRUE(cis.LoadFromFile(file(CCisTupleList::kAddress7161, true)));
    EXPECT_FALSE(cis.LoadFromFile(file(CCisTupleList::kAddress7161, false)));
    EXPECT_FALSE(cis.LoadFromFile(file(0x3EFE02, true)));
    EXPECT_FALSE(cis.LoadFromFile(folder.Path("absent.hex")));
}

}  // namespace
}  // namespace romsmith
