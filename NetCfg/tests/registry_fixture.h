#pragma once

// A fresh registry for each registry helper test, with helpers to set up and inspect it.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "win32/registry_api.h"

namespace hvxwcfg {

// A machine's registry for the calling thread, with the applet's key below HKEY_LOCAL_MACHINE.
class RegistryFixture : public ::testing::Test {
  protected:
    static constexpr const char* kKey = R"(Software\Test\Adapter)";
    static constexpr const char* kKeyPath = R"(HKEY_LOCAL_MACHINE\Software\Test\Adapter)";

    hvw::win32::Registry registry;
    hvw::win32::RegistryScope scope{registry};

    std::optional<hvw::win32::RegistryValue> Value(const char* name,
                                                   const char* path = kKeyPath) const {
        return registry.GetValue(path, name);
    }
    std::string Text(const char* name) const {
        const auto value = Value(name);
        return value ? std::string(value->data.begin(), value->data.end()) : "<missing>";
    }
    void Put(const char* name, DWORD type, const std::string& bytes) {
        registry.PutValue(kKeyPath, {name, type, std::vector<BYTE>(bytes.begin(), bytes.end())});
    }
};

}  // namespace hvxwcfg
