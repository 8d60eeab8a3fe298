/*
 * Hands out, finds and drops device information sets by handle. Handles count up and a destroyed
 * set's number is not reused, so a stale handle finds nothing instead of a newer set.
 */
#include "device_info_sets.h"

namespace hvw::setupapi {

SP_DEVINSTALL_PARAMS_A FreshInstallParams(HWND parent) {
    SP_DEVINSTALL_PARAMS_A params{};
    params.cbSize = sizeof(SP_DEVINSTALL_PARAMS_A);
    params.hwndParent = parent;
    return params;
}

HDEVINFO DeviceInfoSets::Create(HWND parent) {
    const HDEVINFO handle = next_handle_++;
    sets_[handle].install_params = FreshInstallParams(parent);
    return handle;
}

bool DeviceInfoSets::Destroy(HDEVINFO handle) {
    return sets_.erase(handle) != 0;
}

DeviceInfoSet* DeviceInfoSets::Find(HDEVINFO handle) {
    const auto found = sets_.find(handle);
    return found == sets_.end() ? nullptr : &found->second;
}

}  // namespace hvw::setupapi
