#pragma once

// One open configuration handle: the adapter's parameters key as NDIS hands its values to a
// miniport. What it hands out stays valid until the handle is closed.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "ndis/machine_adapter.h"
#include "ndis/ndis_config.h"

namespace hvw::win32 {
class Registry;
struct RegistryValue;
}  // namespace hvw::win32

namespace hvw::ndis {

class Configuration {
  public:
    Configuration(const win32::Registry& registry, std::string key, WindowsVersion family)
        : registry_(registry), key_(std::move(key)), family_(family) {}

    NDIS_STATUS Read(const NDIS_STRING& keyword, NDIS_PARAMETER_TYPE type,
                     NDIS_CONFIGURATION_PARAMETER** parameter);
    NDIS_STATUS ReadNetworkAddress(void** address, UINT* length);

  private:
    std::optional<win32::RegistryValue> Find(const std::string& name) const;
    NDIS_CONFIGURATION_PARAMETER* Integer(ULONG value);
    NDIS_CONFIGURATION_PARAMETER* Text(std::string text, NDIS_PARAMETER_TYPE type);

    const win32::Registry& registry_;
    std::string key_;
    WindowsVersion family_;
    std::deque<NDIS_CONFIGURATION_PARAMETER> parameters_;
    std::deque<std::string> narrow_texts_;
    std::deque<std::u16string> wide_texts_;
    std::deque<std::vector<UCHAR>> addresses_;
};

}  // namespace hvw::ndis
