// Device information sets: elements opened by instance id, their installation parameters and
// class installation parameter blocks, and the checks every call makes of its records.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "setup_fixture.h"
#include "setupapi/setupapi.h"

namespace hvw::setupapi {
namespace {

// The calls refuse a record whose cbSize is not filled in, so tests start from this one.
SP_DEVINFO_DATA ElementRecord() {
    SP_DEVINFO_DATA element{};
    element.cbSize = sizeof element;
    return element;
}

// Also used to reset a record between calls, so that values left from an earlier read cannot
// satisfy a check.
SP_DEVINSTALL_PARAMS_A ParamsRecord() {
    SP_DEVINSTALL_PARAMS_A params{};
    params.cbSize = sizeof params;
    return params;
}

TEST_F(SetupTest, AnElementIsOpenedByItsInstanceIdWithoutRegardToCaseAndGivesItBack) {
    const HDEVINFO set = SetupDiCreateDeviceInfoList(nullptr, 0);
    SP_DEVINFO_DATA element = ElementRecord();
    // The registry holds the id in its original case, so opening the lowered one relies on the key
    // lookup ignoring case.
    std::string lower = kAdapterId;
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    ASSERT_TRUE(SetupDiOpenDeviceInfoA(set, lower.c_str(), 0, 0, &element));

    char id[MAX_DEVICE_ID_LEN + 1] = {};
    DWORD needed = 0;
    // Ten bytes are too few for the id, yet the needed size is still written, terminator included.
    EXPECT_FALSE(SetupDiGetDeviceInstanceIdA(set, &element, id, 10, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(needed, lower.size() + 1);
    ASSERT_TRUE(SetupDiGetDeviceInstanceIdA(set, &element, id, sizeof id, &needed));
    // The id comes back as the opener spelled it, not as the registry has it.
    EXPECT_EQ(std::string(id), lower);

    SP_DEVINFO_DATA again = ElementRecord();
    // The original spelling now has to match the element stored in lower case, which exercises
    // SameId rather than the registry.
    ASSERT_TRUE(SetupDiOpenDeviceInfoA(set, kAdapterId, 0, 0, &again));
    EXPECT_EQ(again.DevInst, element.DevInst) << "the same device is one element";
    EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));
}

TEST_F(SetupTest, CallsRefuseWhatTheyCannotName) {
    const HDEVINFO set = SetupDiCreateDeviceInfoList(nullptr, 0);
    SP_DEVINFO_DATA element = ElementRecord();
    EXPECT_FALSE(SetupDiOpenDeviceInfoA(set, R"(PCI\NOT\THERE)", 0, 0, &element));
    EXPECT_EQ(GetLastError(), ERROR_NO_SUCH_DEVINST);

    ASSERT_TRUE(SetupDiOpenDeviceInfoA(set, kAdapterId, 0, 0, &element));
    SP_DEVINSTALL_PARAMS_A params = ParamsRecord();
    // Any size other than the record's 296 bytes will do; the set and the element are right, so
    // only the size can be refused.
    params.cbSize = 28;
    EXPECT_FALSE(SetupDiGetDeviceInstallParamsA(set, &element, &params));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_USER_BUFFER);

    SP_DEVINFO_DATA stranger = element;
    // The set has one element, so a number 100 higher names none in it.
    stranger.DevInst += 100;
    params = ParamsRecord();
    EXPECT_FALSE(SetupDiGetDeviceInstallParamsA(set, &stranger, &params));
    EXPECT_EQ(GetLastError(), ERROR_NO_SUCH_DEVINST);

    // Handles are given out in sequence and this is the process's only set, so the next number is
    // not in use yet.
    EXPECT_FALSE(SetupDiGetDeviceInstallParamsA(set + 1, &element, &params));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    SetupDiDestroyDeviceInfoList(set);
    // The element's record is unchanged, but the set is looked up first, so the error is about the
    // handle and not the device.
    EXPECT_FALSE(SetupDiGetDeviceInstallParamsA(set, &element, &params));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(SetupTest, ASetBelongsToTheProcessThatCreatedIt) {
    const HDEVINFO set = SetupDiCreateDeviceInfoList(nullptr, 0);
    DWORD seen_error = 0;
    user->AddProgram("OTHER.EXE", [&](win32::Process&) {
        SP_DEVINSTALL_PARAMS_A params = ParamsRecord();
        // Asking for the set's own parameters with a null element leaves the handle as the only
        // thing that can be wrong.
        SetupDiGetDeviceInstallParamsA(set, nullptr, &params);
        seen_error = GetLastError();
        return 0;
    });
    user->Start("OTHER.EXE", 0);
    // The other program runs on simulated time, so the clock must advance before its error is
    // checked. As seen_error starts at 0, a program that never ran would fail the test.
    clock.Advance(1000);
    EXPECT_EQ(seen_error, static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(SetupTest, InstallFlagsAreKeptPerElementAndTheClassParameterFlagFollowsTheBlock) {
    const HDEVINFO set = SetupDiCreateDeviceInfoList(nullptr, 0x1234);
    SP_DEVINFO_DATA adapter = ElementRecord();
    SP_DEVINFO_DATA other = ElementRecord();
    ASSERT_TRUE(SetupDiOpenDeviceInfoA(set, kAdapterId, 0x1234, 0, &adapter));
    ASSERT_TRUE(SetupDiOpenDeviceInfoA(set, kOtherId, 0x1234, 0, &other));

    SP_DEVINSTALL_PARAMS_A params = ParamsRecord();
    ASSERT_TRUE(SetupDiGetDeviceInstallParamsA(set, &adapter, &params));
    EXPECT_EQ(params.hwndParent, 0x1234u);
    // Both flags are sent in, but no block is stored, so only DI_NEEDREBOOT is kept: 0x100100 goes
    // in and 0x100 comes out.
    params.Flags |= DI_NEEDREBOOT | DI_CLASSINSTALLPARAMS;
    ASSERT_TRUE(SetupDiSetDeviceInstallParamsA(set, &adapter, &params));
    params = ParamsRecord();
    ASSERT_TRUE(SetupDiGetDeviceInstallParamsA(set, &adapter, &params));
    EXPECT_EQ(params.Flags, DI_NEEDREBOOT) << "the class parameter flag is the set's to give";
    ASSERT_TRUE(SetupDiGetDeviceInstallParamsA(set, &other, &params));
    // The other element was opened in the same set and still has no flags, so the write went to
    // the adapter alone.
    EXPECT_EQ(params.Flags, 0u);

    SP_NEWDEVICEWIZARD_DATA block{};
    DWORD needed = 0;
    block.ClassInstallHeader.cbSize = sizeof(SP_CLASSINSTALL_HEADER);
    EXPECT_FALSE(SetupDiGetClassInstallParamsA(set, &adapter, &block.ClassInstallHeader,
                                               sizeof block, &needed));
    EXPECT_EQ(GetLastError(), ERROR_NO_CLASSINSTALL_PARAMS);

    block.ClassInstallHeader.InstallFunction = DIF_NEWDEVICEWIZARD_FINISHINSTALL;
    block.DynamicPages[0] = 0x77;
    block.NumDynamicPages = 1;
    ASSERT_TRUE(
        SetupDiSetClassInstallParamsA(set, &adapter, &block.ClassInstallHeader, sizeof block));
    ASSERT_TRUE(SetupDiGetDeviceInstallParamsA(set, &adapter, &params));
    // Storing the block raised the flag without a call to set the parameters, and the earlier
    // reboot flag stayed.
    EXPECT_EQ(params.Flags, DI_NEEDREBOOT | DI_CLASSINSTALLPARAMS);

    SP_NEWDEVICEWIZARD_DATA back{};
    back.ClassInstallHeader.cbSize = sizeof(SP_CLASSINSTALL_HEADER);
    // Eight bytes hold the header alone, while the stored block has 100. The call copies nothing
    // and reports the full size.
    EXPECT_FALSE(
        SetupDiGetClassInstallParamsA(set, &adapter, &back.ClassInstallHeader, 8, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(needed, sizeof block);
    ASSERT_TRUE(SetupDiGetClassInstallParamsA(set, &adapter, &back.ClassInstallHeader, sizeof back,
                                              &needed));
    EXPECT_EQ(back.DynamicPages[0], 0x77u);
    EXPECT_EQ(back.NumDynamicPages, 1u);

    // Removing the block takes back only its own flag, so DI_NEEDREBOOT is left standing.
    ASSERT_TRUE(SetupDiSetClassInstallParamsA(set, &adapter, nullptr, 0));
    ASSERT_TRUE(SetupDiGetDeviceInstallParamsA(set, &adapter, &params));
    EXPECT_EQ(params.Flags, DI_NEEDREBOOT);
    SetupDiDestroyDeviceInfoList(set);
}

}  // namespace
}  // namespace hvw::setupapi
