/*
 * Feeds argument lists straight to ParseOptions and compares the options or the error text it
 * returns; nothing is run and no file is opened, so the file names need not exist.
 */
#include "options.h"

#include <gtest/gtest.h>

namespace hvw::hvwsim {
namespace {

// Order and repeats matter because a later import can overwrite an earlier one: a.reg stays in the
// list twice. Both "--reg FILE" and "--reg=FILE" are covered.
TEST(Options, RegFilesKeepTheirOrderAndSaveRegTakesOneFile) {
    const ParseResult parsed =
        ParseOptions({"--reg", "a.reg", "--save-reg", "out.reg", "--reg=b.reg", "--reg", "a.reg"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.reg_files,
              (std::vector<std::filesystem::path>{"a.reg", "b.reg", "a.reg"}));
    EXPECT_EQ(parsed.options.save_reg, std::filesystem::path("out.reg"));
    EXPECT_FALSE(parsed.options.help);
}

TEST(Options, MistakesAreExplained) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // An option is not taken as another's value, so "--reg --help" lacks its FILE, and an empty
    // value after "=" counts as missing too.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus' (see --help)"},
        {{"--reg"}, "--reg needs FILE"},
        {{"--reg", "--help"}, "--reg needs FILE"},
        {{"--save-reg="}, "--save-reg needs FILE"},
        {{"--save-reg", "a", "--save-reg", "b"}, "--save-reg given more than once"},
        {{"--help=yes"}, "--help takes no value"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseOptions(c.args).error, c.error);
    }
}

TEST(Options, HelpDocumentsEveryOption) {
    EXPECT_TRUE(ParseOptions({"--help"}).options.help);
    EXPECT_TRUE(ParseOptions({"-h"}).options.help);
    EXPECT_TRUE(ParseOptions({}).error.empty());
    const std::string usage = UsageText();
    for (const char* option :
         {"--reg FILE", "--save-reg FILE", "--help, -h", "--request \"query|set"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace hvw::hvwsim
