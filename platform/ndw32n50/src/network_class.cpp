/*
 * Picks the registry key that lists network adapters for a Windows version and reads text values
 * from below it. The name lookup for opens and the adapter record both read through TextValue.
 */
#include "network_class.h"

#include <algorithm>

namespace hvw::ndw32n50 {

std::string NetworkClassKey(win32::WindowsVersion version) {
    if (win32::IsWindows9x(version)) {
        return R"(HKEY_LOCAL_MACHINE\System\CurrentControlSet\Services\Class\Net)";
    }
    if (version == win32::WindowsVersion::kWindowsNt4) {
        return R"(HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\NetworkCards)";
    }
    return R"(HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Class\)"
           "{4D36E972-E325-11CE-BFC1-08002BE10318}";
}

std::optional<std::string> TextValue(const win32::Registry& registry, std::string_view key,
                                     std::string_view name) {
    const std::optional<win32::RegistryValue> value = registry.GetValue(key, name);
    // REG_EXPAND_SZ text is returned with its variables unexpanded.
    if (!value || (value->type != REG_SZ && value->type != REG_EXPAND_SZ)) {
        return std::nullopt;
    }
    // Text ends at the first NUL; data stored without one is taken whole.
    const auto end = std::find(value->data.begin(), value->data.end(), BYTE{0});
    return std::string(value->data.begin(), end);
}

}  // namespace hvw::ndw32n50
