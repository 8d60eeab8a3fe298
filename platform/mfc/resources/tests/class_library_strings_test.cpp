#include "mfc/class_library_strings.h"

#include <gtest/gtest.h>

#include <string>

#include "resource_checks/format_checks.h"

namespace hvw::mfc {
namespace {

const std::string* Find(const win32::StringTable& table, UINT id) {
    for (const win32::StringEntry& entry : table) {
        if (entry.id == id) {
            return &entry.text;
        }
    }
    return nullptr;
}

// The ids as the class library's public documentation lists them, typed in from there.
TEST(ClassLibraryStrings, IdsAreThePublishedOnes) {
    EXPECT_EQ(AFX_IDP_PARSE_STRING_SIZE, 61716u);
    EXPECT_EQ(AFX_IDP_PARSE_UINT, 61719u);
    EXPECT_EQ(AFX_IDP_PARSE_INT, 61712u);
    EXPECT_EQ(HelpIdOf(AFX_IDP_PARSE_STRING_SIZE), 61716u);
}

// The too-many-characters prompt gets the maximum through its one "%1" insert; the
// number-parse prompt is shown as it stands.
TEST(ClassLibraryStrings, EachPromptTakesTheInsertsItsCallersGive) {
    const win32::StringTable table = ClassLibraryStrings();
    const std::string* too_long = Find(table, 61716);
    ASSERT_NE(too_long, nullptr);
    EXPECT_EQ(resource_checks::ClassLibraryInserts(*too_long).first_inserts, 1);
    EXPECT_FALSE(resource_checks::ClassLibraryInserts(*too_long).other_percent);
    const std::string* not_a_number = Find(table, 61719);
    ASSERT_NE(not_a_number, nullptr);
    EXPECT_EQ(not_a_number->find('%'), std::string::npos);
}

}  // namespace
}  // namespace hvw::mfc
