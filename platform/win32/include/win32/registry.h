#pragma once

// One machine's registry: five roots, keys and values whose names compare without case but keep
// the case they were created with, values of any numeric type kept as raw bytes. Texts are held
// in the machine's code page (Windows-1252), as the ANSI calls see them.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win32/last_error.h"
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

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_CREATE_LINK = 0x0020;
inline constexpr REGSAM DELETE = 0x00010000;
inline constexpr REGSAM READ_CONTROL = 0x00020000;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_EXECUTE = KEY_READ;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;
inline constexpr REGSAM MAXIMUM_ALLOWED = 0x02000000;
inline constexpr REGSAM GENERIC_ALL = 0x10000000;
inline constexpr REGSAM GENERIC_WRITE = 0x40000000;
inline constexpr REGSAM GENERIC_READ = 0x80000000;

namespace hvw::win32 {

// Longest key name (one path component) and value name, in characters; deepest key below a root.
inline constexpr std::size_t kMaxKeyNameLength = 255;
inline constexpr std::size_t kMaxValueNameLength = 16383;
inline constexpr std::size_t kMaxKeyDepth = 512;

struct RegistryValue {
    std::string name;  // as first written: names compare without case but keep it
    DWORD type = REG_NONE;
    std::vector<BYTE> data;

    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

// The root named by "HKEY_LOCAL_MACHINE" (or "HKLM", ...), any case; nullopt for anything else.
std::optional<HKEY> RootByName(std::string_view name);
std::string_view RootName(HKEY root);  // "HKEY_LOCAL_MACHINE"; empty for a non-root

// A key name is 1 to 255 printable characters without a backslash; a value name is up to 16383
// characters without NUL, CR or LF (so that every name fits a .reg file).
bool IsValidKeyName(std::string_view name);
bool IsValidValueName(std::string_view name);

// The registry of one emulated machine. Paths name a root and its sub-keys, as regedit shows
// them: "HKEY_LOCAL_MACHINE\System\CurrentControlSet". Handles are ids local to this registry.
class Registry {
  public:
    Registry();
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // Win32-shaped calls; they answer Win32 error codes. An empty sub-key means the key itself;
    // one trailing backslash is ignored. A handle keeps the access it was opened with; the roots
    // allow everything. A key deleted while open answers ERROR_KEY_DELETED through its handles.
    LONG OpenKey(HKEY parent, std::string_view sub_key, HKEY* result,
                 REGSAM access = KEY_ALL_ACCESS);
    LONG CreateKey(HKEY parent, std::string_view sub_key, HKEY* result, bool* created = nullptr,
                   REGSAM access = KEY_ALL_ACCESS);
    LONG CloseKey(HKEY key);
    // A null `data` asks for type and size only; a `*size` too small answers ERROR_MORE_DATA
    // with the size needed in `*size` and the buffer left alone. An empty name is the default.
    LONG QueryValue(HKEY key, std::string_view name, DWORD* type, BYTE* data, DWORD* size);
    LONG SetValue(HKEY key, std::string_view name, DWORD type, const BYTE* data, DWORD size);
    // `*name_size` holds the buffer's characters, terminator included, and answers the length
    // written; a name that does not fit answers ERROR_MORE_DATA. Sub-keys and values enumerate
    // in creation order.
    LONG EnumKey(HKEY key, DWORD index, CHAR* name, DWORD* name_size);
    LONG EnumValue(HKEY key, DWORD index, CHAR* name, DWORD* name_size, DWORD* type, BYTE* data,
                   DWORD* data_size);
    // Refuses (ERROR_ACCESS_DENIED) a key that has sub-keys.
    LONG DeleteKey(HKEY parent, std::string_view sub_key);
    LONG DeleteValue(HKEY key, std::string_view name);

    // By full path, for the platform, hvwsim and tests. The writers throw std::invalid_argument
    // for a path with no known root or with an invalid name.
    bool KeyExists(std::string_view path) const;
    // The path with the root's long name and every key name as it was created; nullopt when
    // the key is missing.
    std::optional<std::string> CanonicalPath(std::string_view path) const;
    std::optional<RegistryValue> GetValue(std::string_view path, std::string_view name) const;
    void CreatePath(std::string_view path);
    void PutValue(std::string_view path, RegistryValue value);  // creates missing keys
    void PutString(std::string_view path, std::string_view name, std::string_view text);
    void PutDword(std::string_view path, std::string_view name, DWORD value);
    bool RemoveValue(std::string_view path, std::string_view name);     // false when missing
    std::vector<std::string> SubKeyNames(std::string_view path) const;  // in creation order
    std::vector<RegistryValue> Values(std::string_view path) const;     // in creation order
    bool DeleteTree(std::string_view path);  // false when missing; a root is never deleted

    std::size_t OpenHandleCount() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace hvw::win32
