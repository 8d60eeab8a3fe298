/*
 * Tests Registry directly, without a scope or the free functions. The class is reached in two
 * ways: methods that take a handle and answer with a status code, and helpers that take a full
 * path beginning with a root name and answer with a bool, an optional or an exception. Tests often
 * write through one and read through the other, which shows that both work on the same keys. Each
 * test gets a new registry from the fixture, so handles left open at its end do not affect the
 * next one.
 */
#include "win32/registry.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <stdexcept>
#include <string>

namespace hvw::win32 {
namespace {

// A full path with its root name, as the path helpers take it; the handle methods get the root as
// a handle and only the rest as text.
constexpr std::string_view kVersion =
    R"(HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion)";

class RegistryTest : public ::testing::Test {
  protected:
    // Uses EXPECT because ASSERT can't be used in a function that returns a value; after a failure
    // the test goes on with whatever handle it got.
    HKEY Create(std::string_view sub_key, HKEY parent = HKEY_LOCAL_MACHINE) {
        HKEY key = 0;
        EXPECT_EQ(registry.CreateKey(parent, sub_key, &key), ERROR_SUCCESS) << sub_key;
        return key;
    }

    // Stores the terminator as part of the data, so "x" takes 2 bytes.
    LONG SetText(HKEY key, std::string_view name, const std::string& text) {
        return registry.SetValue(key, name, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                 static_cast<DWORD>(text.size() + 1));
    }

    Registry registry;
};

TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheFirstSpelling) {
    const HKEY key = Create(R"(Software\Vendor)");
    ASSERT_EQ(SetText(key, "ProductName", "first"), ERROR_SUCCESS);
    // Writes to the same value: the data changes, but the name keeps its first spelling, as the
    // listing below shows.
    ASSERT_EQ(SetText(key, "PRODUCTNAME", "second"), ERROR_SUCCESS);

    HKEY again = 0;
    ASSERT_EQ(registry.OpenKey(HKEY_LOCAL_MACHINE, R"(SOFTWARE\vendor)", &again), ERROR_SUCCESS);
    // Opening a key again gives a new handle, so each one is closed on its own.
    EXPECT_NE(again, key);
    std::array<char, 32> text{};
    DWORD size = text.size();
    DWORD type = 0;
    ASSERT_EQ(registry.QueryValue(again, "productname", &type, reinterpret_cast<BYTE*>(text.data()),
                                  &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    // The size goes in as the room, 32, and comes back as the bytes stored: six letters and the
    // terminator.
    EXPECT_EQ(size, 7u);
    EXPECT_STREQ(text.data(), "second");

    const auto values = registry.Values(R"(hklm\software\VENDOR)");
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].name, "ProductName");
    EXPECT_EQ(registry.SubKeyNames("HKEY_LOCAL_MACHINE\\software"),
              std::vector<std::string>{"Vendor"});
}

TEST_F(RegistryTest, CreateKeyMakesMissingComponentsAndReportsWhetherItDid) {
    HKEY key = 0;
    bool created = false;
    // One trailing backslash is accepted, while two are refused in BadSubKeysAreRefused.
    ASSERT_EQ(registry.CreateKey(HKEY_LOCAL_MACHINE, R"(A\B\C\)", &key, &created), ERROR_SUCCESS);
    EXPECT_TRUE(created);
    EXPECT_TRUE(registry.KeyExists(R"(HKEY_LOCAL_MACHINE\A\B\C)"));
    ASSERT_EQ(registry.CreateKey(HKEY_LOCAL_MACHINE, R"(a\b)", &key, &created), ERROR_SUCCESS);
    EXPECT_FALSE(created);

    // Starts as a nonzero number to show that a failed open clears the handle.
    HKEY missing = 123;
    EXPECT_EQ(registry.OpenKey(HKEY_LOCAL_MACHINE, R"(A\X)", &missing), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(missing, 0u);
}

TEST_F(RegistryTest, BadSubKeysAreRefused) {
    struct Case {
        std::string sub_key;
        LONG status;
    };
    // A leading or doubled backslash is a fault of the path; a component that is too long or holds
    // a control character is a bad parameter. Creating and opening must agree on the status.
    const Case cases[] = {
        {"\\A", ERROR_BAD_PATHNAME},
        {"A\\\\B", ERROR_BAD_PATHNAME},
        {"A\\\\", ERROR_BAD_PATHNAME},
        {"\\", ERROR_BAD_PATHNAME},
        {std::string(kMaxKeyNameLength + 1, 'k'), ERROR_INVALID_PARAMETER},
        {"tab\there", ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        HKEY key = 0;
        EXPECT_EQ(registry.CreateKey(HKEY_LOCAL_MACHINE, c.sub_key, &key), c.status) << c.sub_key;
        EXPECT_EQ(registry.OpenKey(HKEY_LOCAL_MACHINE, c.sub_key, &key), c.status) << c.sub_key;
    }
    // A refused create leaves nothing behind, so "A\\B" with a doubled backslash must not leave an
    // A.
    EXPECT_TRUE(registry.SubKeyNames("HKEY_LOCAL_MACHINE").empty());
    HKEY key = 0;
    // A name of exactly the greatest length is still accepted, which pins the limit from both
    // sides.
    EXPECT_EQ(registry.CreateKey(HKEY_LOCAL_MACHINE, std::string(kMaxKeyNameLength, 'k'), &key),
              ERROR_SUCCESS);
}

TEST_F(RegistryTest, KeysNestAtMost512Deep) {
    std::string deepest = "k";
    // The path starts with one component and the loop adds kMaxKeyDepth - 1 more, so it reaches
    // the limit exactly. The root is not counted.
    for (std::size_t depth = 1; depth < kMaxKeyDepth; ++depth) {
        deepest += "\\k";
    }
    const HKEY key = Create(deepest);
    HKEY child = 0;
    // Depth is measured from the root and not from the handle passed in, so a single component
    // below the deepest key is refused too.
    EXPECT_EQ(registry.CreateKey(key, "one more", &child), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(registry.CreateKey(HKEY_LOCAL_MACHINE, deepest + "\\k", &child),
              ERROR_INVALID_PARAMETER);
    // The path helper has no status to return, so it throws.
    EXPECT_THROW(registry.CreatePath("HKLM\\" + deepest + "\\k"), std::invalid_argument);
}

TEST_F(RegistryTest, QueryValueAnswersSizeFirstAndRefusesAShortBuffer) {
    const HKEY key = Create("Q");
    ASSERT_EQ(SetText(key, "", "default"), ERROR_SUCCESS);

    DWORD type = 0;
    DWORD size = 0;
    // A null buffer with a size pointer asks only for the size: "default" and its terminator make
    // 8.
    ASSERT_EQ(registry.QueryValue(key, "", &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 8u);

    std::array<BYTE, 8> buffer{};
    // The filler shows that a refused read writes nothing into the buffer.
    buffer.fill(0xEE);
    // One byte too few. The refusal puts the needed 8 into size, which the next query then uses as
    // it is.
    size = 7;
    EXPECT_EQ(registry.QueryValue(key, "", &type, buffer.data(), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(buffer[0], 0xEE);

    ASSERT_EQ(registry.QueryValue(key, "", nullptr, buffer.data(), &size), ERROR_SUCCESS);
    EXPECT_EQ(std::memcmp(buffer.data(), "default", 8), 0);

    EXPECT_EQ(registry.QueryValue(key, "missing", &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    // A buffer without a size is refused, since its room would be unknown.
    EXPECT_EQ(registry.QueryValue(key, "", &type, buffer.data(), nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, EveryTypeKeepsItsBytes) {
    const HKEY key = Create("Types");
    const std::vector<BYTE> bytes{1, 2, 3, 0, 5};
    // The type is a label stored as given, and the data is not checked against it: REG_DWORD keeps
    // five bytes, REG_SZ needs no terminator, and numbers without a name here are kept as well.
    for (const DWORD type : {REG_NONE, REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD, REG_MULTI_SZ,
                             DWORD{11}, DWORD{0x12345678}}) {
        const std::string name = 'v' + std::to_string(type);
        ASSERT_EQ(registry.SetValue(key, name, type, bytes.data(), bytes.size()), ERROR_SUCCESS);
        EXPECT_EQ(registry.GetValue(R"(HKEY_LOCAL_MACHINE\Types)", name),
                  (RegistryValue{name, type, bytes}));
    }
    // Null data is allowed only with a size of 0; with a size of 1 it is refused below.
    ASSERT_EQ(registry.SetValue(key, "empty", REG_BINARY, nullptr, 0), ERROR_SUCCESS);
    DWORD size = 99;
    ASSERT_EQ(registry.QueryValue(key, "empty", nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(registry.SetValue(key, "bad", REG_BINARY, nullptr, 1), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(registry.SetValue(key, "line\nbreak", REG_BINARY, nullptr, 0),
              ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, EnumKeyListsInCreationOrderAndRefusesAShortNameBuffer) {
    const HKEY parent = Create("Class");
    // The names are out of alphabetical order on purpose, so a sorted listing would fail.
    for (const char* name : {"0001", "0000", "Properties"}) {
        Create(name, parent);
    }
    std::array<CHAR, 16> name{};
    std::vector<std::string> seen;
    for (DWORD index = 0;; ++index) {
        // Must be set again in each round: the call replaces it with the name's length, and the 4
        // left by "0001" would be too small for "0000" and its terminator.
        DWORD size = name.size();
        const LONG status = registry.EnumKey(parent, index, name.data(), &size);
        if (status == ERROR_NO_MORE_ITEMS) {
            break;
        }
        ASSERT_EQ(status, ERROR_SUCCESS);
        EXPECT_EQ(size, std::strlen(name.data()));
        seen.emplace_back(name.data());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"0001", "0000", "Properties"}));

    DWORD size = 10;  // "Properties" needs 11 with its terminator
    name.fill('x');
    EXPECT_EQ(registry.EnumKey(parent, 2, name.data(), &size), ERROR_MORE_DATA);
    // Unlike QueryValue, a refusal here does not report the room needed. The 10 is the number
    // passed in, and after the successful call below it is the name's length.
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(name[0], 'x');
    size = 11;
    EXPECT_EQ(registry.EnumKey(parent, 2, name.data(), &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 10u);
}

TEST_F(RegistryTest, EnumValueReportsNameTypeAndData) {
    const HKEY key = Create("Values");
    ASSERT_EQ(SetText(key, "Second", "xy"), ERROR_SUCCESS);
    const DWORD number = 0x01020304;
    ASSERT_EQ(registry.SetValue(key, "First", REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4),
              ERROR_SUCCESS);

    std::array<CHAR, 8> name{};
    std::array<BYTE, 8> data{};
    DWORD name_size = name.size();
    DWORD type = 0;
    DWORD data_size = data.size();
    ASSERT_EQ(registry.EnumValue(key, 0, name.data(), &name_size, &type, data.data(), &data_size),
              ERROR_SUCCESS);
    EXPECT_STREQ(name.data(), "Second");
    // The name's length leaves out the terminator, while the data size counts it: "xy" gives 3.
    EXPECT_EQ(name_size, 6u);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(data_size, 3u);

    name_size = name.size();
    // One byte short for the four-byte number. The call still reports the type and the size
    // needed.
    data_size = 3;
    EXPECT_EQ(registry.EnumValue(key, 1, name.data(), &name_size, &type, data.data(), &data_size),
              ERROR_MORE_DATA);
    EXPECT_EQ(data_size, 4u);
    EXPECT_EQ(type, REG_DWORD);

    name_size = 6;  // "Second" needs 7
    // "Second" is at index 0 because it was set first; values are listed in the order they were
    // made.
    EXPECT_EQ(registry.EnumValue(key, 0, name.data(), &name_size, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);
    name_size = name.size();
    EXPECT_EQ(registry.EnumValue(key, 2, name.data(), &name_size, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryTest, DeleteKeyRefusesAKeyWithSubKeys) {
    const HKEY leaf = Create(R"(Tree\Leaf)");
    EXPECT_EQ(registry.DeleteKey(HKEY_LOCAL_MACHINE, "Tree"), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(registry.KeyExists(R"(HKEY_LOCAL_MACHINE\Tree\Leaf)"));

    ASSERT_EQ(registry.DeleteKey(HKEY_LOCAL_MACHINE, R"(tree\leaf)"), ERROR_SUCCESS);
    EXPECT_FALSE(registry.KeyExists(R"(HKEY_LOCAL_MACHINE\Tree\Leaf)"));
    // The handle outlives its key: using it gives ERROR_KEY_DELETED, but closing it still
    // succeeds.
    EXPECT_EQ(SetText(leaf, "late", "x"), ERROR_KEY_DELETED);
    EXPECT_EQ(registry.CloseKey(leaf), ERROR_SUCCESS);

    EXPECT_EQ(registry.DeleteKey(HKEY_LOCAL_MACHINE, R"(Tree\Leaf)"), ERROR_FILE_NOT_FOUND);
    // An empty sub key does not stand for the parent itself here, so a root can't be deleted this
    // way.
    EXPECT_EQ(registry.DeleteKey(HKEY_LOCAL_MACHINE, ""), ERROR_INVALID_PARAMETER);
    // Works now that Leaf is gone.
    ASSERT_EQ(registry.DeleteKey(HKEY_LOCAL_MACHINE, "Tree"), ERROR_SUCCESS);
}

TEST_F(RegistryTest, HandlesAreCheckedForValidityAndAccess) {
    Create("Locked");
    HKEY reader = 0;
    // Opened with the right to read values only, so setting a value, listing keys and creating a
    // key are each refused below.
    ASSERT_EQ(registry.OpenKey(HKEY_LOCAL_MACHINE, "Locked", &reader, KEY_QUERY_VALUE),
              ERROR_SUCCESS);
    EXPECT_EQ(SetText(reader, "v", "x"), ERROR_ACCESS_DENIED);
    std::array<CHAR, 8> name{};
    DWORD size = name.size();
    EXPECT_EQ(registry.EnumKey(reader, 0, name.data(), &size), ERROR_ACCESS_DENIED);
    HKEY child = 0;
    EXPECT_EQ(registry.CreateKey(reader, "New", &child), ERROR_ACCESS_DENIED);

    ASSERT_EQ(registry.CloseKey(reader), ERROR_SUCCESS);
    EXPECT_EQ(registry.CloseKey(reader), ERROR_INVALID_HANDLE);
    DWORD type = 0;
    EXPECT_EQ(registry.QueryValue(reader, "v", &type, nullptr, nullptr), ERROR_INVALID_HANDLE);
    // Closing a root succeeds and does not use it up: the root is opened from again below.
    EXPECT_EQ(registry.CloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    EXPECT_EQ(registry.OpenKey(0x1234, "", &child), ERROR_INVALID_HANDLE);

    HKEY generic = 0;
    // The generic right must be turned into the specific ones, or setting a value through this
    // handle would be denied.
    ASSERT_EQ(registry.OpenKey(HKEY_LOCAL_MACHINE, "Locked", &generic, GENERIC_WRITE),
              ERROR_SUCCESS);
    EXPECT_EQ(SetText(generic, "v", "x"), ERROR_SUCCESS);
}

TEST_F(RegistryTest, RootsAreSeparate) {
    registry.PutDword("HKEY_CURRENT_USER\\Shared", "n", 1);
    EXPECT_FALSE(registry.KeyExists("HKEY_LOCAL_MACHINE\\Shared"));
    EXPECT_TRUE(registry.KeyExists("HKCU\\Shared"));
    for (const HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS,
                            HKEY_CURRENT_CONFIG}) {
        // Names and handles of the roots must map to each other both ways, and each root exists
        // without having been created.
        EXPECT_EQ(RootByName(RootName(root)), root);
        EXPECT_TRUE(registry.KeyExists(RootName(root)));
    }
    EXPECT_FALSE(RootByName("HKEY_DYN_DATA"));
}

TEST_F(RegistryTest, PathHelpersWriteReadAndDeleteTrees) {
    // Makes the missing keys along the path as well as the value.
    registry.PutString(kVersion, "CurrentVersion", "5.1");
    registry.PutDword(kVersion, "InstallDate", 0x11223344);
    EXPECT_EQ(registry.GetValue(kVersion, "currentversion"),
              (RegistryValue{"CurrentVersion", REG_SZ, {'5', '.', '1', 0}}));
    // The number is stored with its lowest byte first.
    EXPECT_EQ(registry.GetValue(kVersion, "InstallDate")->data,
              (std::vector<BYTE>{0x44, 0x33, 0x22, 0x11}));
    EXPECT_FALSE(registry.GetValue(kVersion, "missing"));
    // A missing key gives the same empty result as a missing value, not an exception.
    EXPECT_FALSE(registry.GetValue("HKEY_LOCAL_MACHINE\\Nowhere", "x"));

    EXPECT_TRUE(registry.RemoveValue(kVersion, "InstallDate"));
    EXPECT_FALSE(registry.RemoveValue(kVersion, "InstallDate"));

    HKEY open = 0;
    // Holds a key open inside the tree about to be deleted; it must then answer ERROR_KEY_DELETED
    // like a key deleted by handle.
    ASSERT_EQ(registry.OpenKey(HKEY_LOCAL_MACHINE, "Software\\Microsoft", &open), ERROR_SUCCESS);
    EXPECT_TRUE(registry.DeleteTree("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft"));
    EXPECT_FALSE(registry.KeyExists(kVersion));
    EXPECT_EQ(registry.SubKeyNames("HKEY_LOCAL_MACHINE\\Software"), std::vector<std::string>{});
    DWORD size = 0;
    EXPECT_EQ(registry.QueryValue(open, "x", nullptr, nullptr, &size), ERROR_KEY_DELETED);
    EXPECT_FALSE(registry.DeleteTree("HKEY_LOCAL_MACHINE\\Software\\Microsoft"));
    // A root can't be deleted, and this is reported as false, as for a missing key.
    EXPECT_FALSE(registry.DeleteTree("HKEY_LOCAL_MACHINE"));

    EXPECT_THROW(registry.PutDword("HKEY_NOWHERE\\Key", "n", 1), std::invalid_argument);
    EXPECT_THROW(registry.PutDword("HKEY_LOCAL_MACHINE\\A\\\\B", "n", 1), std::invalid_argument);
    EXPECT_THROW(registry.PutString("HKEY_LOCAL_MACHINE\\A", "new\nline", ""),
                 std::invalid_argument);
    // Neither the bad path nor the bad value name may leave A behind, so names have to be checked
    // before keys are made.
    EXPECT_FALSE(registry.KeyExists("HKEY_LOCAL_MACHINE\\A"));
}

}  // namespace
}  // namespace hvw::win32
