/*
 * Exercises the helpers that create, delete and copy registry trees, each test against a registry
 * of its own. Tests seed keys directly through the registry object, call the helper with key
 * handles, and then look up the outcome by full path, so the result is not judged by the helpers'
 * own reading. The count of open handles is checked beside the contents, because a key left open
 * on a success or failure path would not show in the tree itself.
 */
#include "hvxwcfg/registry_keys.h"

#include <string>
#include <vector>

#include "registry_fixture.h"
#include "win32/last_error.h"

namespace hvxwcfg {
namespace {

using hvw::win32::RegistryValue;
class RegistryKeysTest : public RegistryFixture {};

TEST_F(RegistryKeysTest, CreateRegKeyPathReturnsTheLastKeyOpenWithTheOthersClosed) {
    const HKEY key = CreateRegKeyPath(HKEY_LOCAL_MACHINE, R"(Software\Test\Adapter)");
    ASSERT_NE(key, 0u);
    EXPECT_TRUE(registry.KeyExists(kKeyPath));
    // The path names three keys, but just the last may stay open, so the count is 1 and not 3.
    EXPECT_EQ(registry.OpenHandleCount(), 1u);
    // Writing through the returned handle and finding the value under kKeyPath proves that it is
    // the last key of the path, not one of its parents.
    ASSERT_EQ(RegSetValueExA(key, "Here", 0, REG_DWORD, nullptr, 0), ERROR_SUCCESS);
    EXPECT_TRUE(Value("Here"));
    RegCloseKey(key);

    // Other letter case and a trailing backslash must lead to the same key: Test still lists the
    // single sub-key "Adapter", with no duplicate and no key with an empty name.
    const HKEY again = CreateRegKeyPath(HKEY_LOCAL_MACHINE, R"(software\test\adapter\)");
    ASSERT_NE(again, 0u);
    EXPECT_EQ(registry.SubKeyNames(R"(HKEY_LOCAL_MACHINE\Software\Test)"),
              std::vector<std::string>{"Adapter"});
    RegCloseKey(again);
    // An empty path returns the root handle itself instead of opening a new one, so there is
    // nothing to close and the count stays 0.
    EXPECT_EQ(CreateRegKeyPath(HKEY_LOCAL_MACHINE, ""), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(registry.OpenHandleCount(), 0u);
}

TEST_F(RegistryKeysTest, CreateRegKeyPathFailsLeavingNoKeyOpen) {
    // A deleted key refuses new sub-keys half-way down the path.
    const HKEY parent = CreateRegKeyPath(HKEY_LOCAL_MACHINE, R"(Software\Gone)");
    // The handle in parent stays open across the deletion, which is what makes creating A below it
    // fail with ERROR_KEY_DELETED.
    ASSERT_TRUE(registry.DeleteTree(R"(HKEY_LOCAL_MACHINE\Software\Gone)"));
    // Cleared first, so that the code checked below must come from the failing call.
    SetLastError(0);
    EXPECT_EQ(CreateRegKeyPath(parent, R"(A\B)"), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_KEY_DELETED));
    // The caller still owns parent after the failure. Once it is closed, a count of 0 shows that
    // no intermediate key was left open.
    RegCloseKey(parent);
    EXPECT_EQ(registry.OpenHandleCount(), 0u);

    // 255 + 1 + 3 = 259 characters is the longest path accepted; the added "d" makes 260. The path
    // is split in two because Windows limits a single key name to 255 characters, and here the
    // limit of the whole path is under test.
    const std::string longest = std::string(255, 'k') + R"(\abc)";  // 259 characters
    const HKEY fits = CreateRegKeyPath(HKEY_LOCAL_MACHINE, longest.c_str());
    EXPECT_NE(fits, 0u);
    RegCloseKey(fits);
    EXPECT_EQ(CreateRegKeyPath(HKEY_LOCAL_MACHINE, (longest + "d").c_str()), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // A null path fails, unlike the empty one, which gives back the root.
    EXPECT_EQ(CreateRegKeyPath(HKEY_LOCAL_MACHINE, nullptr), 0u);
    EXPECT_EQ(registry.OpenHandleCount(), 0u);
}

TEST_F(RegistryKeysTest, CreateServiceKeyWorksBelowTheServicesKey) {
    const HKEY service = CreateServiceKey("HVXWNDS");
    ASSERT_NE(service, 0u);
    RegCloseKey(service);
    EXPECT_TRUE(
        registry.KeyExists(R"(HKEY_LOCAL_MACHINE\System\CurrentControlSet\Services\HVXWNDS)"));
    // An empty name opens the Services key itself; the unchanged list of sub-keys shows that
    // nothing was created below it.
    const HKEY services = CreateServiceKey("");
    ASSERT_NE(services, 0u);
    RegCloseKey(services);
    EXPECT_EQ(registry.SubKeyNames(R"(HKEY_LOCAL_MACHINE\System\CurrentControlSet\Services)"),
              std::vector<std::string>{"HVXWNDS"});
}

TEST_F(RegistryKeysTest, DeleteRegKeyTreeDeletesEveryLevelBelowTheKey) {
    // Adapter gets a three-level branch and a sibling, so deleting it takes recursion, while Kept
    // beside it must survive.
    registry.PutString(R"(HKEY_LOCAL_MACHINE\Software\Test\Adapter\One\Two\Three)", "v", "x");
    registry.CreatePath(R"(HKEY_LOCAL_MACHINE\Software\Test\Adapter\One\Sibling)");
    registry.CreatePath(R"(HKEY_LOCAL_MACHINE\Software\Test\Kept)");
    const HKEY test = CreateRegKeyPath(HKEY_LOCAL_MACHINE, R"(Software\Test)");

    // An empty or null name would mean the open key itself, so both are refused before anything is
    // deleted.
    EXPECT_EQ(DeleteRegKeyTree(test, ""), ERROR_BADKEY);
    EXPECT_EQ(DeleteRegKeyTree(test, nullptr), ERROR_BADKEY);
    EXPECT_TRUE(registry.KeyExists(kKeyPath));

    EXPECT_EQ(DeleteRegKeyTree(test, "Adapter"), ERROR_SUCCESS);
    EXPECT_EQ(registry.SubKeyNames(R"(HKEY_LOCAL_MACHINE\Software\Test)"),
              std::vector<std::string>{"Kept"});
    EXPECT_EQ(DeleteRegKeyTree(test, "Adapter"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(test);
    EXPECT_EQ(registry.OpenHandleCount(), 0u);
}

TEST_F(RegistryKeysTest, CopyRegKeyTreeCopiesKeysAndValuesOfAnySize) {
    // Both sizes are beyond common fixed buffers: a copy through 260 characters or 4096 bytes
    // would lose the name or cut the data.
    const std::string big(5000, 'b');
    const std::string long_name(300, 'n');
    registry.PutString(R"(HKEY_LOCAL_MACHINE\Source\A\B)", "Deep", "deep");
    registry.PutValue(R"(HKEY_LOCAL_MACHINE\Source)",
                      {"Big", REG_BINARY, std::vector<BYTE>(big.begin(), big.end())});
    registry.PutDword(R"(HKEY_LOCAL_MACHINE\Source)", long_name, 7);
    registry.PutString(R"(HKEY_LOCAL_MACHINE\Source)", "", "default");
    registry.CreatePath(R"(HKEY_LOCAL_MACHINE\Source\Empty)");
    registry.PutString(R"(HKEY_LOCAL_MACHINE\Target)", "Own", "kept");

    // Taken before the copy, because Target's values change with it.
    const std::vector<RegistryValue> own = registry.Values(R"(HKEY_LOCAL_MACHINE\Target)");
    HKEY source = 0;
    HKEY target = 0;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Source", 0, KEY_ALL_ACCESS, &source), 0);
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Target", 0, KEY_ALL_ACCESS, &target), 0);
    EXPECT_TRUE(CopyRegKeyTree(source, target));
    RegCloseKey(source);
    RegCloseKey(target);
    EXPECT_EQ(registry.OpenHandleCount(), 0u);

    EXPECT_EQ(registry.Values(R"(HKEY_LOCAL_MACHINE\Target\A\B)"),
              registry.Values(R"(HKEY_LOCAL_MACHINE\Source\A\B)"));
    EXPECT_TRUE(registry.KeyExists(R"(HKEY_LOCAL_MACHINE\Target\Empty)"));
    // The copy merges: Target keeps "Own", and Source's values, the unnamed default among them,
    // follow in their own order. The vectors compare element by element, so the order counts too.
    std::vector<RegistryValue> expected = own;
    for (const RegistryValue& value : registry.Values(R"(HKEY_LOCAL_MACHINE\Source)")) {
        expected.push_back(value);
    }
    EXPECT_EQ(registry.Values(R"(HKEY_LOCAL_MACHINE\Target)"), expected);
}

TEST_F(RegistryKeysTest, CopyMachineKeyReplacesTheDestination) {
    registry.PutString(R"(HKEY_LOCAL_MACHINE\Software\Test\Profiles\Home)", "SSID", "home");
    // Stale exists just in the destination. Its absence afterwards shows that the old tree is
    // removed first, where CopyRegKeyTree would merge into it.
    registry.PutString(R"(HKEY_LOCAL_MACHINE\Software\Test\Backup\Stale)", "Old", "old");
    EXPECT_TRUE(CopyMachineKey(R"(Software\Test\Profiles)", R"(Software\Test\Backup)"));
    EXPECT_EQ(registry.SubKeyNames(R"(HKEY_LOCAL_MACHINE\Software\Test\Backup)"),
              std::vector<std::string>{"Home"});
    EXPECT_EQ(registry.GetValue(R"(HKEY_LOCAL_MACHINE\Software\Test\Backup\Home)", "SSID"),
              registry.GetValue(R"(HKEY_LOCAL_MACHINE\Software\Test\Profiles\Home)", "SSID"));
    EXPECT_EQ(registry.OpenHandleCount(), 0u);

    // A missing source must be noticed before the destination is deleted, so the Home copied above
    // is still there.
    EXPECT_FALSE(CopyMachineKey(R"(Software\Missing)", R"(Software\Test\Backup)"));
    EXPECT_TRUE(registry.KeyExists(R"(HKEY_LOCAL_MACHINE\Software\Test\Backup\Home)"));
}

TEST_F(RegistryKeysTest, CopyMachineKeyRefusesKeysInsideEachOther) {
    registry.PutString(R"(HKEY_LOCAL_MACHINE\Software\Test\Profiles\Home)", "SSID", "home");
    // In turn: the same key spelled differently, the destination inside the source, the source
    // inside the destination, and an empty destination, which is HKEY_LOCAL_MACHINE and so
    // contains the source. Deleting the destination first would take the source with it in the
    // first, third and fourth cases.
    const char* const overlapping[][2] = {
        {R"(Software\Test\Profiles)", R"(software\TEST\profiles\)"},
        {R"(Software\Test\Profiles)", R"(Software\Test\Profiles\Home\Copy)"},
        {R"(Software\Test\Profiles\Home)", R"(Software\Test)"},
        {R"(Software\Test\Profiles)", ""},
    };
    for (const auto& paths : overlapping) {
        EXPECT_FALSE(CopyMachineKey(paths[0], paths[1])) << paths[0] << " " << paths[1];
        // Checked after each pair: Home still exists and has no sub-key, so the refusal came
        // before Copy was created or anything was deleted.
        EXPECT_EQ(registry.SubKeyNames(R"(HKEY_LOCAL_MACHINE\Software\Test\Profiles)"),
                  std::vector<std::string>{"Home"});
        EXPECT_EQ(registry.SubKeyNames(R"(HKEY_LOCAL_MACHINE\Software\Test\Profiles\Home)"),
                  std::vector<std::string>{});
    }
    EXPECT_EQ(registry.OpenHandleCount(), 0u);
}

}  // namespace
}  // namespace hvxwcfg
