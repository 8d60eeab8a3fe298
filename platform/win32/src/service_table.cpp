/*
 * Keeps the installed services and the handles opened on them. Services are keyed by upper-case
 * name, so lookups ignore case. A handle stores a service's name and not its record, so a state
 * set later shows through handles that are already open.
 */
#include "win32/service_table.h"

#include <cctype>

#include "upper_case.h"
#include "win32/service_api.h"

namespace hvw::win32 {
// The manager exists on every version outside the Windows 9x family, but only Windows XP starts
// with a service installed.
ServiceTable::ServiceTable(WindowsVersion version) : has_manager_(!IsWindows9x(version)) {
    if (version == WindowsVersion::kWindowsXp) {
        Install({.name = std::string(kZeroConfigService),
                 .display_name = "Wireless Zero Configuration",
                 .type = SERVICE_WIN32_SHARE_PROCESS,
                 .state = SERVICE_RUNNING,
                 .controls_accepted = SERVICE_ACCEPT_STOP});
    }
}

// Installing a name again, in any case, replaces the earlier record whole, including its state.
void ServiceTable::Install(ServiceRecord service) {
    std::string key = Upper(service.name);
    services_[std::move(key)] = std::move(service);
}

bool ServiceTable::SetState(std::string_view name, DWORD state) {
    const auto found = services_.find(Upper(name));
    if (found == services_.end()) {
        return false;
    }
    found->second.state = state;
    return true;
}

const ServiceRecord* ServiceTable::Find(std::string_view name) const {
    const auto found = services_.find(Upper(name));
    return found == services_.end() ? nullptr : &found->second;
}

HANDLE32 ServiceTable::Open(OpenHandle handle) {
    const HANDLE32 id = next_handle_;
    // The counter only moves forward, so a closed handle's value is not handed out again and a
    // stale one is not mistaken for a newer one. Values are four apart: after 0x100 comes 0x104.
    next_handle_ += 4;
    handles_[id] = std::move(handle);
    return id;
}

const ServiceTable::OpenHandle* ServiceTable::FindHandle(HANDLE32 handle) const {
    const auto found = handles_.find(handle);
    return found == handles_.end() ? nullptr : &found->second;
}

bool ServiceTable::Close(HANDLE32 handle) {
    return handles_.erase(handle) == 1;
}

}  // namespace hvw::win32
