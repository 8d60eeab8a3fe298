#include "win32/windows_version.h"

#include <gtest/gtest.h>

namespace hvw::win32 {
namespace {

struct VersionCase {
    WindowsVersion version;
    DWORD get_version;  // as the release's own GetVersion answers
    bool windows9x;
};

// The 9x family reports no build in GetVersion's high word, only its top bits set.
TEST(WindowsVersionTest, GetVersionAnswersAsEachReleaseDoes) {
    const VersionCase cases[] = {
        {WindowsVersion::kWindows95, 0xC0000004, true},
        {WindowsVersion::kWindows98, 0xC0000A04, true},
        {WindowsVersion::kWindowsMe, 0xC0005A04, true},
        {WindowsVersion::kWindowsNt4, 0x05650004, false},
        {WindowsVersion::kWindows2000, 0x08930005, false},
        {WindowsVersion::kWindowsXp, 0x0A280105, false},
    };
    for (const VersionCase& c : cases) {
        EXPECT_EQ(GetVersionValue(c.version), c.get_version) << DisplayName(c.version);
        EXPECT_EQ(IsWindows9x(c.version), c.windows9x) << DisplayName(c.version);
    }
}

}  // namespace
}  // namespace hvw::win32
