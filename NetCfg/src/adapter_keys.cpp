/*
 * Maps a Windows version word, as GetVersion returns it, to the registry paths of network
 * adapters. The high bit marks the 9x family and the low byte is the major version. ClassKeySuffix
 * turns an adapter's name into the suffix that DriverKeyPath expects, so both have to be given the
 * same version.
 */
#include "hvxwcfg/adapter_keys.h"

#include "hvxwcfg/registry_numbers.h"
#include "win32/registry_api.h"

namespace hvxwcfg {
namespace {

constexpr DWORD kNineXBit = 0x80000000;

DWORD MajorVersion(DWORD version) {
    return version & 0xFF;
}
bool IsNineX(DWORD version) {
    return (version & kNineXBit) != 0;
}
bool OddMajor(DWORD version) {
    return (MajorVersion(version) & 1) != 0;
}

}  // namespace

// Windows 9x also reports major version 4, so the high bit has to be tested besides the number.
bool ListsNetworkCards(DWORD version) {
    return !IsNineX(version) && MajorVersion(version) < 5;
}

std::string ClassListKey(DWORD version) {
    return OddMajor(version) ? std::string(kNt5ClassKey) + kNetClassGuid
                             : std::string(k9xClassKey) + "Net";
}

// For key 0001 this gives Net\0001 on 9x and the class GUID followed by \0001 for an odd major
// version such as 5; otherwise the name stands alone, as a service name.
std::string ClassKeySuffix(DWORD version, const char* key_name) {
    if (IsNineX(version)) {
        return std::string("Net\\") + key_name;
    }
    if (OddMajor(version)) {
        return std::string(kNetClassGuid) + "\\" + key_name;
    }
    return key_name;
}

std::string DriverKeyPath(DWORD version, const std::string& suffix) {
    if (IsNineX(version)) {
        return k9xClassKey + suffix;
    }
    if (OddMajor(version)) {
        return kNt5ClassKey + suffix;
    }
    return kServicesKey + suffix + "\\Parameters";
}

// A value that is missing, or whose text is no number and so reads as 0, counts as not silent.
bool SilentInstallSet(const char* driver_key_path) {
    DWORD silent = 0;
    return ReadRegNumber(HKEY_LOCAL_MACHINE, driver_key_path, "SilentInstall", &silent) &&
           silent != 0;
}

}  // namespace hvxwcfg
