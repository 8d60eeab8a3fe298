// What the NDIS host records of the driver: error-log entries and reset completions.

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
    adapter->binding->OnResetComplete();
}

void Host::WriteErrorLog(NDIS_HANDLE handle, NDIS_ERROR_CODE code, std::vector<ULONG> values) {
    error_log.push_back({handle, code, std::move(values)});
}

}  // namespace hvw::ndis
