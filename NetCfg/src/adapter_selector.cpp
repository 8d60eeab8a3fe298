/*
 * Picks an adapter by its description and derives its registry keys. SelectAdapter stores the
 * filter, lists the adapters in the way the Windows version calls for, with AcceptAdapter as the
 * test, and passes the first fitting one to SetAdapterKeys. The getters give out the object's own
 * members, so a later selection shows through them and callers can change them.
 */
#include "hvxwcfg/adapter_selector.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "hvxwcfg/adapter_keys.h"
#include "hvxwcfg/adapter_list.h"
#include "win32/system_info_api.h"

CString& CAdapterSelector::GetClassKeySuffix() {
    return m_classKeySuffix;
}

CString& CAdapterSelector::GetDeviceDescription() {
    return m_deviceDescription;
}

LPSTR CAdapterSelector::GetDriverKeyPath() {
    return m_driverKeyPath;
}

CString& CAdapterSelector::GetFilter() {
    return m_filter;
}

// The match regards case. An empty filter is found in any text and so accepts each description,
// which must not be null.
BOOL CAdapterSelector::AcceptAdapter(LPCSTR description) {
    return std::strstr(description, m_filter) != nullptr ? TRUE : FALSE;
}

BOOL CAdapterSelector::SelectAdapter(LPCSTR filter, LPCSTR instance_name) {
    m_filter = CString(filter);
    const DWORD version = GetVersion();
    hvxwcfg::AdapterList list =
        hvxwcfg::ListsNetworkCards(version)
            ? hvxwcfg::ListNt4AdaptersByTitle([this](LPCSTR title) { return AcceptAdapter(title); })
            : hvxwcfg::ListClassAdapters(version, [this](HKEY, LPCSTR, LPCSTR description) {
                  return AcceptAdapter(description);
              });
    BOOL taken = FALSE;
    hvxwcfg::ForEachPair(list, [&](LPCSTR name, LPCSTR description) {
        // A null or empty instance_name takes the first accepted adapter; otherwise the names must
        // agree apart from case.
        if (instance_name != nullptr && instance_name[0] != '\0' &&
            strcasecmp(name, instance_name) != 0) {
            return true;
        }
        SetAdapterKeys(name, description);
        taken = TRUE;
        return false;
    });
    hvxwcfg::FreeAdapterList(list);
    return taken;
}

void CAdapterSelector::SetAdapterKeys(LPCSTR key_name, LPCSTR description) {
    m_deviceDescription = CString(description);
    const DWORD version = GetVersion();
    m_classKeySuffix = CString(hvxwcfg::ClassKeySuffix(version, key_name).c_str());
    // The path is built from the suffix just stored, so the order matters; a path too long for the
    // member is cut to leave room for the terminator.
    const std::string path =
        hvxwcfg::DriverKeyPath(version, std::string(GetClassKeySuffix().View()));
    const std::size_t length = std::min(path.size(), sizeof m_driverKeyPath - 1);
    std::memcpy(m_driverKeyPath, path.data(), length);
    m_driverKeyPath[length] = '\0';
}
