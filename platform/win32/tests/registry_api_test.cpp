/*
 * Drives the Win32-style registry functions against a Registry object that a RegistryScope makes
 * current for the calling thread. The fixture opens one scope over its own registry, so each test
 * that uses it starts from an empty machine. Tests act through the free functions and then look at
 * the result through methods of Registry such as SubKeyNames, KeyExists and OpenHandleCount, which
 * also shows whether handles were left open. The later tests cover the scope itself: it belongs to
 * one thread, it nests, it leaves the last error alone, and a call without one ends the process.
 */
#include "win32/registry_api.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <thread>

#include "win32/last_error.h"

namespace hvw::win32 {
namespace {

// Deletes a key and everything below it the way the applet's helper library does: through an
// open handle, always enumerating index 0, deleting each key from its parent while it is open.
LONG DeleteTreeThroughHandles(HKEY parent, const char* sub_key) {
    HKEY key = 0;
    LONG status = RegOpenKeyExA(parent, sub_key, 0, KEY_ENUMERATE_SUB_KEYS | DELETE, &key);
    if (status != ERROR_SUCCESS) {
        return status;
    }
    // Deleting a child moves the next one down to index 0, so a rising index would skip keys. For
    // Profiles with Home and Office, index 0 gives Home, then Office, then ERROR_NO_MORE_ITEMS,
    // and only then can Profiles itself go.
    for (;;) {
        std::array<char, 260> child{};
        status = RegEnumKeyA(key, 0, child.data(), child.size());
        if (status == ERROR_NO_MORE_ITEMS) {
            status = RegDeleteKeyA(parent, sub_key);
            break;
        }
        if (status != ERROR_SUCCESS) {
            break;
        }
        // A child that can't be deleted must end the loop, since index 0 would keep naming it
        // forever.
        if ((status = DeleteTreeThroughHandles(key, child.data())) != ERROR_SUCCESS) {
            break;
        }
    }
    // Every way out of the loop passes here, so failures close the handle too.
    RegCloseKey(key);
    return status;
}

class RegistryApiTest : public ::testing::Test {
  protected:
    Registry registry;
    // Declared after the registry it points the thread at, so it is built later and destroyed
    // first.
    RegistryScope scope{registry};
};

TEST_F(RegistryApiTest, CreateSetQueryAndEnumerate) {
    HKEY key = 0;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, R"(Software\Vendor\Product)", 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    HKEY again = 0;
    // Vendor already exists because the first call made it on the way to Product, and the
    // lower-case spelling finds the same key.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, R"(software\vendor)", 0, nullptr, 0, KEY_READ,
                              nullptr, &again, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);

    const char text[] = "hello";
    ASSERT_EQ(
        RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text),
        ERROR_SUCCESS);
    DWORD type = 0;
    DWORD size = 0;
    // A null name and an empty name both mean the default value: it is set with one and read with
    // the other. The size is 6, the five letters and the terminator.
    ASSERT_EQ(RegQueryValueExA(key, "", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, sizeof text);
    DWORD reserved = 0;
    // The reserved argument must be a null pointer; a pointer to a zero is refused as well.
    EXPECT_EQ(RegQueryValueExA(key, nullptr, &reserved, &type, nullptr, &size),
              ERROR_INVALID_PARAMETER);

    std::array<char, 8> name{};
    EXPECT_EQ(RegEnumKeyA(again, 0, name.data(), 7), ERROR_MORE_DATA);  // "Product" needs 8
    ASSERT_EQ(RegEnumKeyA(again, 0, name.data(), 8), ERROR_SUCCESS);
    EXPECT_STREQ(name.data(), "Product");

    // On entry this is the buffer's room including the terminator, 8; on return it is the length
    // without it, 7.
    DWORD name_size = name.size();
    // Filled with 'x' so that the terminator written for the empty class shows.
    std::array<char, 4> key_class{'x', 'x', 'x', 'x'};
    DWORD class_size = key_class.size();
    FILETIME written{1, 1};
    ASSERT_EQ(RegEnumKeyExA(again, 0, name.data(), &name_size, nullptr, key_class.data(),
                            &class_size, &written),
              ERROR_SUCCESS);
    EXPECT_EQ(name_size, 7u);
    EXPECT_EQ(class_size, 0u);
    EXPECT_EQ(key_class[0], '\0');
    EXPECT_EQ(written.dwLowDateTime | written.dwHighDateTime, 0u);
    // Seven characters fit, but the terminator does not.
    name_size = 7;
    EXPECT_EQ(RegEnumKeyExA(again, 0, name.data(), &name_size, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);

    name_size = name.size();
    std::array<BYTE, 8> data{};
    DWORD data_size = data.size();
    ASSERT_EQ(
        RegEnumValueA(key, 0, name.data(), &name_size, nullptr, &type, data.data(), &data_size),
        ERROR_SUCCESS);
    EXPECT_EQ(name_size, 0u);
    EXPECT_EQ(data_size, sizeof text);

    EXPECT_EQ(RegDeleteValueA(key, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(key, nullptr), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(again), ERROR_SUCCESS);
    EXPECT_EQ(registry.OpenHandleCount(), 0u);
}

TEST_F(RegistryApiTest, TreeDeletesThroughOpenHandles) {
    registry.PutDword(R"(HKEY_LOCAL_MACHINE\Profiles\Home\WEP)", "Level", 1);
    registry.PutDword(R"(HKEY_LOCAL_MACHINE\Profiles\Home\Radio)", "Channel", 6);
    registry.PutDword(R"(HKEY_LOCAL_MACHINE\Profiles\Office)", "Channel", 11);
    registry.PutDword(R"(HKEY_LOCAL_MACHINE\Keep)", "Channel", 1);

    // A plain delete refuses a key that has sub keys and leaves the tree whole for the walk below.
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Profiles"), ERROR_ACCESS_DENIED);
    ASSERT_EQ(DeleteTreeThroughHandles(HKEY_LOCAL_MACHINE, "Profiles"), ERROR_SUCCESS);
    EXPECT_EQ(registry.SubKeyNames("HKEY_LOCAL_MACHINE"), std::vector<std::string>{"Keep"});
    EXPECT_EQ(registry.OpenHandleCount(), 0u);
}

TEST_F(RegistryApiTest, EachThreadUsesItsOwnMachine) {
    registry.PutDword(R"(HKEY_LOCAL_MACHINE\Here)", "n", 1);
    Registry other;
    // The fixture's scope does not reach a new thread, so the lambda opens its own. The join comes
    // before the checks, so both registries are read only after the thread has ended.
    std::thread([&other] {
        const RegistryScope other_scope(other);
        HKEY key = 0;
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Here", 0, KEY_READ, &key),
                  ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "There", 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }).join();
    EXPECT_TRUE(other.KeyExists(R"(HKEY_LOCAL_MACHINE\There)"));
    EXPECT_FALSE(registry.KeyExists(R"(HKEY_LOCAL_MACHINE\There)"));
    EXPECT_EQ(CurrentRegistry(), &registry);

    {
        // The inner scope takes over on the same thread, and its end brings the outer registry
        // back.
        const RegistryScope nested(other);
        EXPECT_EQ(CurrentRegistry(), &other);
    }
    EXPECT_EQ(CurrentRegistry(), &registry);
}

// The last error belongs to the thread, not to the machine it works for: a scope neither hides
// nor brings back a code.
TEST_F(RegistryApiTest, LastErrorOutlivesAScope) {
    Registry other;
    SetLastError(1010);
    {
        const RegistryScope nested(other);
        EXPECT_EQ(GetLastError(), 1010u);
        SetLastError(5);
    }
    EXPECT_EQ(GetLastError(), 5u);
    // The code stays with the thread, which may go on to run other tests, so it is cleared here.
    SetLastError(0);
}

// Uses TEST and not the fixture, because the fixture would open a scope. Even closing a predefined
// root needs one.
TEST(RegistryApiDeathTest, ACallOutsideEveryScopeStops) {
    EXPECT_DEATH(RegCloseKey(HKEY_LOCAL_MACHINE), "without a RegistryScope");
}

}  // namespace
}  // namespace hvw::win32
