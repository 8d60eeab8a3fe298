// The device installation numbers against their published values, and the records' sizes on
// 32-bit Windows, which is what their cbSize fields are checked against.

#include <gtest/gtest.h>

#include "setupapi/setupapi.h"

namespace {

// The published values are written out as literals, so a changed constant shows up here instead of
// being compared with itself.
TEST(SetupApiNumbersTest, InstallationFunctionsAndFlagsHaveTheirPublishedValues) {
    struct Number {
        const char* name;
        DWORD ours;
        DWORD published;
    };
    // Entries such as 12, 30, 35 and 39 lie apart on purpose: if the constants are numbered in
    // sequence, a missing one shifts those after it.
    const Number numbers[] = {
        {"DIF_SELECTDEVICE", DIF_SELECTDEVICE, 1},
        {"DIF_INSTALLDEVICE", DIF_INSTALLDEVICE, 2},
        {"DIF_REMOVE", DIF_REMOVE, 5},
        {"DIF_DESTROYPRIVATEDATA", DIF_DESTROYPRIVATEDATA, 12},
        {"DIF_NEWDEVICEWIZARD_FINISHINSTALL", DIF_NEWDEVICEWIZARD_FINISHINSTALL, 30},
        {"DIF_UNUSED1", DIF_UNUSED1, 31},
        {"DIF_INSTALLINTERFACES", DIF_INSTALLINTERFACES, 32},
        {"DIF_ADDPROPERTYPAGE_ADVANCED", DIF_ADDPROPERTYPAGE_ADVANCED, 35},
        {"DIF_RESERVED1", DIF_RESERVED1, 37},
        {"DIF_TROUBLESHOOTER", DIF_TROUBLESHOOTER, 38},
        {"DIF_POWERMESSAGEWAKE", DIF_POWERMESSAGEWAKE, 39},
        {"DI_NEEDRESTART", DI_NEEDRESTART, 0x80},
        {"DI_NEEDREBOOT", DI_NEEDREBOOT, 0x100},
        {"DI_CLASSINSTALLPARAMS", DI_CLASSINSTALLPARAMS, 0x100000},
        {"DI_QUIETINSTALL", DI_QUIETINSTALL, 0x800000},
        {"SPPSR_ENUM_ADV_DEVICE_PROPERTIES", SPPSR_ENUM_ADV_DEVICE_PROPERTIES, 3},
        {"MAX_INSTALLWIZARD_DYNAPAGES", MAX_INSTALLWIZARD_DYNAPAGES, 20},
        {"ERROR_NO_SUCH_DEVINST", ERROR_NO_SUCH_DEVINST, 0xE000020B},
        {"ERROR_NO_CLASSINSTALL_PARAMS", ERROR_NO_CLASSINSTALL_PARAMS, 0xE0000215},
        {"ERROR_DI_POSTPROCESSING_REQUIRED", ERROR_DI_POSTPROCESSING_REQUIRED, 0xE0000226},
        {"ERROR_INVALID_USER_BUFFER", ERROR_INVALID_USER_BUFFER, 1784},
    };
    for (const Number& number : numbers) {
        // The name is printed because a failure inside the loop would otherwise show two bare
        // numbers.
        EXPECT_EQ(number.ours, number.published) << number.name;
    }
}

TEST(SetupApiNumbersTest, RecordsHaveTheSizesOf32BitWindows) {
    EXPECT_EQ(sizeof(SP_DEVINFO_DATA), 28u);
    // Nine four-byte fields and a 260-character path: 36 + 260 = 296. It holds only if handles and
    // pointers are declared four bytes wide.
    EXPECT_EQ(sizeof(SP_DEVINSTALL_PARAMS_A), 296u);
    EXPECT_EQ(sizeof(SP_CLASSINSTALL_HEADER), 8u);
    EXPECT_EQ(sizeof(SP_NEWDEVICEWIZARD_DATA), 100u);
    // An 8-byte header, 4 bytes of flags and 20 page handles of 4 bytes put the count at 92; the
    // count and the window handle bring the record to 100.
    EXPECT_EQ(offsetof(SP_NEWDEVICEWIZARD_DATA, NumDynamicPages), 92u);
    EXPECT_EQ(SP_PROPSHEETPAGE_REQUEST_SIZE, 16u);
}

}  // namespace
