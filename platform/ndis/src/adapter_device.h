#pragma once

// NDIS's device of one adapter on the NT family, which user programs open by the adapter's name:
// it answers the statistics query by handing the OID and the caller's buffer to the miniport's
// query handler, in turn with the adapter's other requests.

#include "ndis/object_namespace.h"

namespace hvw::ndis {

class Host;

class AdapterDevice : public DeviceObject {
  public:
    AdapterDevice(Host& host, NDIS_HANDLE adapter) : host_(host), adapter_(adapter) {}

    NTSTATUS Create(FileId file) override;
    void Close(FileId file) override;
    NTSTATUS DeviceControl(FileId file, ULONG code, const void* input, ULONG input_length,
                           void* output, ULONG output_length, ULONG* returned,
                           ControlCompletion complete) override;

  private:
    Host& host_;
    NDIS_HANDLE adapter_;
};

}  // namespace hvw::ndis
