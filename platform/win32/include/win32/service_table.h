#pragma once

// The machine's installed services as the service control manager knows them, each with the
// state a knob sets, and the handles programs hold to the manager and to services. The 9x
// family has no service control manager at all.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "win32/types.h"
#include "win32/windows_version.h"

namespace hvw::win32 {

inline constexpr std::string_view kZeroConfigService = "WZCSVC";

struct ServiceRecord {
    std::string name;  // as installed: names compare without case
    std::string display_name;
    DWORD type = 0;   // SERVICE_WIN32_...
    DWORD state = 0;  // SERVICE_STOPPED ...
    DWORD controls_accepted = 0;
};

class ServiceTable {
  public:
    // What a fresh installation of the release has: XP runs Wireless Zero Configuration; the
    // other NT releases have a manager without it; the 9x family has no manager.
    explicit ServiceTable(WindowsVersion version);

    bool HasManager() const { return has_manager_; }
    void Install(ServiceRecord service);
    // The knob: a service's current state; false when no such service is installed.
    bool SetState(std::string_view name, DWORD state);
    const ServiceRecord* Find(std::string_view name) const;

    // Handles of the manager and of opened services, with the access each was opened for.
    struct OpenHandle {
        std::string service;  // empty for the manager
        DWORD access = 0;
    };
    HANDLE32 Open(OpenHandle handle);
    const OpenHandle* FindHandle(HANDLE32 handle) const;
    bool Close(HANDLE32 handle);
    std::size_t OpenHandleCount() const { return handles_.size(); }

  private:
    bool has_manager_;
    std::map<std::string, ServiceRecord> services_;  // by upper-case name
    std::map<HANDLE32, OpenHandle> handles_;
    HANDLE32 next_handle_ = 0x00150000;
};

}  // namespace hvw::win32
