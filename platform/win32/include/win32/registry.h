#pragma once

// One machine's registry, and the Win32-shaped interface the system's programs call.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win32/types.h"

using HKEY = HANDLE32;
using PHKEY = HKEY*;
using REGSAM = DWORD;

inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;
inline constexpr HKEY HKEY_USERS = 0x80000003;
inline constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;

inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_MORE_DATA = 234;
inline constexpr LONG ERROR_NO_MORE_ITEMS = 259;

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

namespace hvw::win32 {

struct RegistryValue {
    std::string name;  // as first written: names compare without case but keep it
    DWORD type = REG_NONE;
    std::vector<BYTE> data;

    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

// The registry of one emulated machine. Paths name a root and its sub-keys, as regedit shows
// them: "HKEY_LOCAL_MACHINE\System\CurrentControlSet". Handles are ids local to this registry.
class Registry {
public:
    Registry();
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // Win32-shaped calls; they answer Win32 error codes.
    LONG OpenKey(HKEY parent, std::string_view sub_key, HKEY* result);
    LONG CreateKey(HKEY parent, std::string_view sub_key, HKEY* result, bool* created = nullptr);
    LONG CloseKey(HKEY key);
    LONG QueryValue(HKEY key, std::string_view name, DWORD* type, BYTE* data, DWORD* size);
    LONG SetValue(HKEY key, std::string_view name, DWORD type, const BYTE* data, DWORD size);
    LONG EnumKey(HKEY key, DWORD index, CHAR* name, DWORD* name_size);
    LONG EnumValue(HKEY key, DWORD index, CHAR* name, DWORD* name_size, DWORD* type, BYTE* data,
                   DWORD* data_size);
    LONG DeleteKey(HKEY parent, std::string_view sub_key);
    LONG DeleteValue(HKEY key, std::string_view name);

    // By full path, for the platform, hvwsim and tests.
    bool KeyExists(std::string_view path) const;
    std::optional<RegistryValue> GetValue(std::string_view path, std::string_view name) const;
    void PutValue(std::string_view path, RegistryValue value);  // creates missing keys
    void PutString(std::string_view path, std::string_view name, std::string_view text);
    void PutDword(std::string_view path, std::string_view name, DWORD value);
    std::vector<std::string> SubKeyNames(std::string_view path) const;  // in creation order
    std::vector<RegistryValue> Values(std::string_view path) const;     // in creation order
    bool DeleteTree(std::string_view path);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace hvw::win32
