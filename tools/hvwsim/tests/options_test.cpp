#include "options.h"

#include <gtest/gtest.h>

namespace hvw::hvwsim {
namespace {

TEST(Options, UnknownOptionIsAnError) {
    const ParseResult parsed = ParseOptions({"--bogus"});
    EXPECT_NE(parsed.error.find("--bogus"), std::string::npos);
}

TEST(Options, HelpIsUnderstood) {
    EXPECT_TRUE(ParseOptions({"--help"}).options.help);
    EXPECT_TRUE(ParseOptions({}).error.empty());
}

}  // namespace
}  // namespace hvw::hvwsim
