// What the NDIS host records of the driver: error-log entries, status indications, reset
// completions.

#include "host_internal.h"

namespace hvw::ndis {

void Host::ResetComplete(NDIS_HANDLE handle, NDIS_STATUS status, BOOLEAN addressing_reset) {
    AdapterState* adapter = Adapter(handle);
    if (!adapter || !adapter->reset_pending) {
        Complain(handle, "reset completed without a pended reset");
        return;
    }
    adapter->reset_pending = false;
    reset_completions.push_back({handle, status, addressing_reset != 0});
}

void Host::WriteErrorLog(NDIS_HANDLE handle, NDIS_ERROR_CODE code, std::vector<ULONG> values) {
    error_log.push_back({handle, code, std::move(values)});
}

void Host::IndicateStatus(NDIS_HANDLE handle, NDIS_STATUS status, bool complete) {
    const AdapterState* adapter = Adapter(handle);
    if (!adapter || adapter->halted) {
        Complain(handle, "status indicated for an adapter that is not running");
        return;
    }
    indications.push_back({handle, status, complete});
}

}  // namespace hvw::ndis
