// Configuration handles opened on the adapter's parameters key.

#include "host_internal.h"
#include "win32/registry.h"

namespace hvw::ndis {

// The context must be the configuration_context that AddAdapter passes to InitializeHandler; an
// adapter handle matches nothing. On failure the handle stays 0, which NewHandle does not hand
// out, as it counts up from 0x100.
void Host::OpenConfiguration(NDIS_STATUS* status, NDIS_HANDLE* handle, NDIS_HANDLE context) {
    *handle = 0;
    AdapterState* adapter = AdapterOfConfigurationContext(context);
    if (!adapter || knobs.fail_open_configuration ||
        !registry_.KeyExists(adapter->description.registry_key)) {
        *status = NDIS_STATUS_FAILURE;
        return;
    }
    *handle = NewHandle();
    // The map owns the Configuration, so a pointer from FindConfiguration is good only until
    // CloseConfiguration erases the entry.
    configurations_.emplace(
        *handle, std::make_pair(adapter->handle,
                                std::make_unique<Configuration>(
                                    registry_, adapter->description.registry_key, family_)));
    *status = NDIS_STATUS_SUCCESS;
}

Configuration* Host::FindConfiguration(NDIS_HANDLE handle) {
    const auto found = configurations_.find(handle);
    if (found == configurations_.end()) {
        Complain(0, "use of a configuration handle that is not open");
        return nullptr;
    }
    return found->second.second.get();
}

void Host::CloseConfiguration(NDIS_HANDLE handle) {
    // Erasing frees the object, and a second close of the same handle ends in the complaint.
    if (configurations_.erase(handle) == 0) {
        Complain(0, "closed a configuration handle that is not open");
    }
}

}  // namespace hvw::ndis
