// The NDIS host's checks of the driver's conduct: complaints and what an adapter still holds.

#include "host_internal.h"

namespace hvw::ndis {

// Recording a violation does not stop the driver or change the result of the call that caused it.
void Host::Complain(NDIS_HANDLE adapter, std::string what) {
    violations.push_back({adapter, std::move(what)});
}

// Turns each held item into a complaint of its own, such as "interrupt still held " followed by
// the text of when.
void Host::CheckReleased(AdapterState& adapter, const std::string& when) {
    for (const std::string& held : HeldResources(adapter.handle)) {
        Complain(adapter.handle, held + " still held " + when);
    }
}

std::vector<std::string> Host::HeldResources(NDIS_HANDLE handle) const {
    std::vector<std::string> held = io_.Held(handle);
    const AdapterState* adapter = FindAdapter(handle);
    if (adapter && adapter->interrupt) {
        held.push_back("interrupt");
    }
    if (adapter && adapter->shutdown_handler) {
        held.push_back("shutdown handler");
    }
    // An initialised timer counts only while an event is scheduled for it, so an idle or expired
    // one-shot timer is not reported.
    for (const auto& [id, timer] : timers_) {
        if (timer.adapter == handle && timer.event) {
            held.push_back("armed timer");
        }
    }
    // The first member of a configuration entry is the handle of the adapter it was opened for.
    for (const auto& [id, configuration] : configurations_) {
        if (configuration.first == handle) {
            held.push_back("open configuration");
        }
    }
    return held;
}

}  // namespace hvw::ndis
