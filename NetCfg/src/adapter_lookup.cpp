// CNetCfgApp's lookup of the adapter in the registry.

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "hvxwcfg/adapter_keys.h"
#include "hvxwcfg/adapter_list.h"
#include "hvxwcfg/net_cfg_app.h"
#include "hvxwcfg/registry_numbers.h"
#include "hvxwcfg/registry_values.h"
#include "win32/system_info_api.h"

namespace {

// Cuts the path to 259 characters so that the terminator fits.
void CopyPath(char (&destination)[260], const std::string& path) {
    const std::size_t length = std::min<std::size_t>(path.size(), sizeof destination - 1);
    std::memcpy(destination, path.data(), length);
    destination[length] = '\0';
}

}  // namespace

// Takes the first accepted adapter whose name equals instance_name apart from case, or simply the
// first one when instance_name is null or empty. The filter has to be stored before the listing,
// because AcceptAdapter reads it from the member. When nothing matches, the result is FALSE and
// the adapter's keys stay as they were.
BOOL CNetCfgApp::SelectAdapter(LPCSTR filter, LPCSTR instance_name) {
    m_descriptionFilter = CString(filter);
    const DWORD version = GetVersion();
    const hvxwcfg::AcceptFunction accept = [this](HKEY key, LPCSTR sub_key, LPCSTR description) {
        return AcceptAdapter(key, sub_key, description);
    };
    hvxwcfg::AdapterList list = hvxwcfg::ListsNetworkCards(version)
                                    ? hvxwcfg::ListNt4Adapters(accept)
                                    : hvxwcfg::ListClassAdapters(version, accept);
    BOOL taken = FALSE;
    hvxwcfg::ForEachPair(list, [&](LPCSTR name, LPCSTR description) {
        if (instance_name != nullptr && instance_name[0] != '\0' &&
            strcasecmp(name, instance_name) != 0) {
            return true;
        }
        SetAdapterKeys(name, description, nullptr);
        taken = TRUE;
        return false;
    });
    // The texts given to the visitor lie in the list's block, so it can be freed only after the
    // walk.
    hvxwcfg::FreeAdapterList(list);
    return taken;
}

// The filter may match anywhere in the description, with regard to case; an empty filter lets each
// non-empty description pass. Descriptions from the class list carry their "[0001] " prefix here.
BOOL CNetCfgApp::AcceptAdapter(HKEY key, LPCSTR sub_key, LPCSTR description) {
    if (description == nullptr || description[0] == '\0') {
        return FALSE;
    }
    if (!m_descriptionFilter.IsEmpty() &&
        std::strstr(description, m_descriptionFilter) == nullptr) {
        return FALSE;
    }
    // The adapter must also have an HVXWIOC value that reads as a number other than 0; a missing
    // value refuses it.
    DWORD marker = 0;
    return hvxwcfg::ReadRegNumber(key, sub_key, "HVXWIOC", &marker) && marker != 0;
}

void CNetCfgApp::SetAdapterKeys(LPCSTR key_name, LPCSTR description, LPCSTR driver_key_path) {
    m_deviceDescription = CString(description);
    CopyPath(m_driverKeyPath, driver_key_path == nullptr ? std::string() : driver_key_path);
    const DWORD version = GetVersion();
    m_classKeySuffix = CString(hvxwcfg::ClassKeySuffix(version, key_name).c_str());
    // Without a path from the caller it is derived from the class key suffix, which therefore has
    // to be set before this step.
    if (m_driverKeyPath[0] == '\0') {
        CopyPath(m_driverKeyPath,
                 hvxwcfg::DriverKeyPath(version, std::string(GetClassKeySuffix().View())));
    }
    // The flag is set but not cleared here, so selecting an adapter without SilentInstall leaves
    // an earlier TRUE in place.
    if (hvxwcfg::SilentInstallSet(GetDriverKeyPath())) {
        m_silent = TRUE;
    }
}

// Fills the same members as SetAdapterKeys, but from the device's own key under kDeviceEnumKey:
// DeviceDesc gives the description and Driver the class key suffix. Without an instance ID nothing
// changes.
void CNetCfgApp::ReadDeviceKeys(HDEVINFO set, PSP_DEVINFO_DATA element) {
    CHAR id[260] = {};
    if (!SetupDiGetDeviceInstanceIdA(set, element, id, sizeof id, nullptr)) {
        return;
    }
    const std::string device_key = std::string(hvxwcfg::kDeviceEnumKey) + id;
    CHAR text[257] = {};  // 256 bytes as read, and the terminator behind them
    if (!hvxwcfg::ReadRegStringEx(HKEY_LOCAL_MACHINE, device_key.c_str(), "DeviceDesc", text,
                                  sizeof text - 1)) {
        text[0] = '\0';
    }
    m_deviceDescription = CString(text);
    if (!hvxwcfg::ReadRegStringEx(HKEY_LOCAL_MACHINE, device_key.c_str(), "Driver", text,
                                  sizeof text - 1)) {
        // A failed read leaves the buffer alone, so without this the description would be taken
        // for the class key suffix.
        text[0] = '\0';
    }
    m_classKeySuffix = CString(text);
    CopyPath(m_driverKeyPath, hvxwcfg::kNt5ClassKey + std::string(GetClassKeySuffix().View()));
    if (hvxwcfg::SilentInstallSet(GetDriverKeyPath())) {
        m_silent = TRUE;
    }
}
