// The host between the bound protocol and the miniport: sends, requests and transfers handed
// to the driver's handlers, and what the driver indicates handed to the protocol.

#include "current_host.h"
#include "host_internal.h"

namespace hvw::ndis {

// Copies the indications adapter by adapter in ascending handle order, which is the order the
// adapters were added. Two adapters' indications are not interleaved by time.
std::vector<StatusIndication> Host::AllIndications() const {
    std::vector<StatusIndication> all;
    for (const auto& [handle, adapter] : adapters_) {
        const std::vector<StatusIndication>& own = adapter->binding->Indications();
        all.insert(all.end(), own.begin(), own.end());
    }
    return all;
}

// The binding exists from AddAdapter on and outlasts a halt, so a non-null result does not mean
// the adapter is running; IsRunning tells that.
ProtocolBinding* Host::Binding(NDIS_HANDLE handle) {
    AdapterState* adapter = Adapter(handle);
    return adapter ? adapter->binding.get() : nullptr;
}

// False inside InitializeHandler, since AddAdapter sets initialized only after it returns, and
// still true inside HaltHandler, since halted is set after that.
bool Host::IsRunning(NDIS_HANDLE handle) const {
    const AdapterState* adapter = FindAdapter(handle);
    return adapter && adapter->initialized && !adapter->halted;
}

bool Host::IsResetPending(NDIS_HANDLE handle) const {
    const AdapterState* adapter = FindAdapter(handle);
    return adapter && adapter->reset_pending;
}

// The work itself looks whether the adapter still runs when its turn comes.
void Host::Submit(NDIS_HANDLE handle, WorkQueue::Work work) {
    // The handle must name an adapter already added, as the lookup result is used unchecked.
    Adapter(handle)->work.Submit(std::move(work));
}

// A miniport with only a multi-packet handler gets the packet alone and answers in its status.
NDIS_STATUS Host::CallSend(NDIS_HANDLE handle, NDIS_PACKET* packet) {
    AdapterState& adapter = *Adapter(handle);
    // Stands as the answer when the miniport registered neither send handler.
    NDIS_STATUS status = NDIS_STATUS_NOT_SUPPORTED;
    if (miniport_->SendHandler) {
        CallHandler(adapter, [&] { status = miniport_->SendHandler(adapter.context, packet, 0); });
    } else if (miniport_->SendPacketsHandler) {
        // Set beforehand so that a driver which keeps the packet and leaves its status alone is
        // read as pending; it then finishes the packet through SendComplete.
        NDIS_SET_PACKET_STATUS(packet, NDIS_STATUS_PENDING);
        CallHandler(adapter, [&] { miniport_->SendPacketsHandler(adapter.context, &packet, 1); });
        status = NDIS_GET_PACKET_STATUS(packet);
    }
    return status;
}

NDIS_STATUS Host::CallRequest(NDIS_HANDLE handle, RequestKind kind, ULONG oid, void* buffer,
                              ULONG length, ULONG* bytes_done, ULONG* bytes_needed) {
    AdapterState& adapter = *Adapter(handle);
    NDIS_STATUS status = NDIS_STATUS_NOT_SUPPORTED;
    CallHandler(adapter, [&] {
        // A kind whose handler is absent leaves status at not supported, and bytes_done and
        // bytes_needed as the caller set them.
        if (kind == RequestKind::kQuery && miniport_->QueryInformationHandler) {
            status = miniport_->QueryInformationHandler(adapter.context, oid, buffer, length,
                                                        bytes_done, bytes_needed);
        } else if (kind == RequestKind::kSet && miniport_->SetInformationHandler) {
            status = miniport_->SetInformationHandler(adapter.context, oid, buffer, length,
                                                      bytes_done, bytes_needed);
        }
    });
    return status;
}

// Called by the protocol from inside the miniport's receive indication, so on the stack of the
// handler that indicated: not a second handler.
NDIS_STATUS Host::CallTransferData(NDIS_HANDLE handle, NDIS_PACKET* packet, UINT* transferred,
                                   NDIS_HANDLE receive_context, UINT offset, UINT bytes) {
    AdapterState& adapter = *Adapter(handle);
    if (!miniport_->TransferDataHandler) {
        return NDIS_STATUS_NOT_SUPPORTED;
    }
    // Going through CallHandler here would count as re-entry, so only the current host is set for
    // the NDIS calls the driver makes meanwhile.
    CurrentHostScope scope(this);
    return miniport_->TransferDataHandler(packet, transferred, adapter.context, receive_context,
                                          offset, bytes);
}

// Tests halted and not initialized, so a driver may indicate from within InitializeHandler and
// HaltHandler. After a failed initialisation halted is set too, and a late indication is
// complained about and dropped.
ProtocolBinding* Host::IndicatingBinding(NDIS_HANDLE handle, const char* what) {
    AdapterState* adapter = Adapter(handle);
    if (!adapter || adapter->halted) {
        Complain(handle, std::string(what) + " for an adapter that is not running");
        return nullptr;
    }
    return adapter->binding.get();
}

void Host::IndicateStatus(NDIS_HANDLE handle, NDIS_STATUS status, bool complete) {
    if (ProtocolBinding* binding = IndicatingBinding(handle, "status indicated")) {
        binding->OnStatus(status, complete);
    }
}

void Host::IndicateReceive(NDIS_HANDLE handle, NDIS_HANDLE receive_context, const void* header,
                           UINT header_size, const void* lookahead, UINT lookahead_size,
                           UINT packet_size) {
    // The header and lookahead go on as bare pointers with no copy taken here. The binding gets
    // them on the driver's own stack, from where the protocol may call back into CallTransferData.
    if (ProtocolBinding* binding = IndicatingBinding(handle, "receive indicated")) {
        binding->OnReceive(receive_context, header, header_size, lookahead, lookahead_size,
                           packet_size);
    }
}

void Host::IndicateReceiveComplete(NDIS_HANDLE handle) {
    if (ProtocolBinding* binding = IndicatingBinding(handle, "receive complete indicated")) {
        binding->OnReceiveComplete();
    }
}

void Host::SendComplete(NDIS_HANDLE handle, NDIS_PACKET* packet, NDIS_STATUS status) {
    if (ProtocolBinding* binding = IndicatingBinding(handle, "send completed")) {
        binding->OnSendComplete(packet, status);
    }
}

void Host::SendResourcesAvailable(NDIS_HANDLE handle) {
    if (ProtocolBinding* binding = IndicatingBinding(handle, "send resources indicated")) {
        binding->OnSendResourcesAvailable();
    }
}

void Host::RequestComplete(NDIS_HANDLE handle, RequestKind kind, NDIS_STATUS status) {
    if (ProtocolBinding* binding = IndicatingBinding(handle, "request completed")) {
        binding->OnRequestComplete(kind, status);
    }
}

}  // namespace hvw::ndis
