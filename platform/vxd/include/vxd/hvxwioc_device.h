#pragma once

// The HVXWIOC virtual device: the adapters miniports registered with it, and its device in the
// object namespace, where the utilities list the adapters, bind a handle to one of them and send
// it requests. A request reaches the registered query handler as one of the adapter's handlers,
// serialised by the NDIS host, and never after the adapter was deregistered.

#include <map>
#include <string>
#include <vector>

#include "ndis/host.h"
#include "ndis/object_namespace.h"

namespace hvw::vxd {

struct Registration {
    ULONG handle = 0;
    void* context = nullptr;
    std::string name;
    std::string description;
    W_QUERY_INFORMATION_HANDLER query = nullptr;
    NDIS_HANDLE adapter = 0;  // the NDIS adapter the context belongs to
};

class HvxwiocDevice : public ndis::DeviceObject {
  public:
    // Texts the device keeps and lists are cut to this many characters.
    static constexpr std::size_t kTextLimit = 255;

    explicit HvxwiocDevice(ndis::NdisHost& host) : host_(host) {}

    // Answers the new registration's handle.
    ULONG Register(void* context, LPCSTR name, LPCSTR description,
                   W_QUERY_INFORMATION_HANDLER query);
    // False when no such registration exists.
    bool Deregister(ULONG handle);
    std::vector<Registration> Registrations() const;

    NTSTATUS Create(ndis::FileId file) override;
    void Close(ndis::FileId file) override;
    NTSTATUS DeviceControl(ndis::FileId file, ULONG code, const void* input, ULONG input_length,
                           void* output, ULONG output_length, ULONG* returned,
                           ndis::ControlCompletion complete) override;

  private:
    NTSTATUS ListAdapters(UCHAR* output, ULONG output_length, ULONG* returned) const;
    NTSTATUS Bind(ndis::FileId file, const void* input, ULONG input_length, UCHAR* output,
                  ULONG output_length, ULONG* returned);
    NTSTATUS Query(ndis::FileId file, const void* input, ULONG input_length, void* output,
                   ULONG output_length, ULONG* returned, ndis::ControlCompletion complete);

    ndis::NdisHost& host_;
    std::map<ULONG, Registration> registrations_;  // by handle, in registration order
    std::map<ndis::FileId, ULONG> bindings_;       // open file -> registration handle, 0: none
    ULONG next_handle_ = 1;
};

}  // namespace hvw::vxd
