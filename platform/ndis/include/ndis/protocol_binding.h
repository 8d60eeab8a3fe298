#pragma once

// The protocol bound to one adapter, standing in for the network stack above the miniport: it
// records every indication the miniport makes, sends packets and makes information requests,
// and NDIS between them queues, retries and completes as it does for a serialised miniport.

#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "ndis/host_records.h"
#include "ndis/ndis_packet.h"

namespace hvw::ndis {

class Host;

struct ReceiveIndication {
    std::vector<UCHAR> header;
    std::vector<UCHAR> lookahead;
    UINT packet_size = 0;  // of the data after the header
    // What TransferData answered and delivered, when the protocol asked for it.
    std::optional<NDIS_STATUS> transfer_status;
    std::vector<UCHAR> transferred;
};

struct SendCompletion {
    const NDIS_PACKET* packet = nullptr;
    NDIS_STATUS status = 0;
    friend bool operator==(const SendCompletion&, const SendCompletion&) = default;
};

// What MiniportSend answered for a packet when NDIS handed it over.
struct SendAnswer {
    const NDIS_PACKET* packet = nullptr;
    NDIS_STATUS status = 0;
};

enum class RequestKind { kQuery, kSet };

struct RequestCompletion {
    RequestKind kind = RequestKind::kQuery;
    ULONG oid = 0;
    NDIS_STATUS status = 0;
    std::vector<UCHAR> data;    // a query's answer: the bytes written
    std::vector<UCHAR> buffer;  // the whole buffer as the miniport left it
    ULONG bytes_done = 0;       // written (query) or read (set)
    ULONG bytes_needed = 0;
    bool pended = false;  // completed through NdisM...InformationComplete
};

class ProtocolBinding {
  public:
    ProtocolBinding(Host& host, NDIS_HANDLE adapter) : host_(host), adapter_(adapter) {}

    // NdisSend: the packet stays the caller's until its completion is recorded. NDIS holds it
    // while the miniport is busy or out of resources, and retries after
    // NdisMSendResourcesAvailable or the next completion. Sends and requests that come to an
    // adapter that no longer runs complete with NDIS_STATUS_FAILURE.
    void Send(NDIS_PACKET* packet);
    // NdisRequest: one request at a time reaches the miniport; the rest wait in order. While a
    // reset is pending NDIS holds sends and requests both. Guard bytes after the buffer catch a
    // miniport writing past it, and BytesWritten or BytesRead above the length is complained of.
    void Query(ULONG oid, ULONG buffer_length);
    // A query whose buffer starts out holding `contents`, as the utilities' library sends input.
    void Query(ULONG oid, std::vector<UCHAR> contents);
    void Set(ULONG oid, std::vector<UCHAR> data);
    // NDIS's own query for its device of the adapter: it waits its turn with the protocol's
    // requests and is checked like them, the miniport seeing a copy of `contents`; `done` gets
    // the outcome and the buffer as the miniport left it. Not among the protocol's completions.
    using DeviceQueryDone =
        std::function<void(NDIS_STATUS status, ULONG bytes_written, std::span<const UCHAR> buffer)>;
    void DeviceQuery(ULONG oid, std::vector<UCHAR> contents, DeviceQueryDone done);
    // Every receive from now on asks TransferData for `bytes` bytes from `offset` of the data.
    void TransferOnReceive(UINT offset, UINT bytes);

    // A frame in a packet the binding allocates and frees once the send completes; the
    // completion is recorded like any other, with that packet.
    void SendFrame(std::vector<UCHAR> frame);
    // Called inside every receive indication with the whole frame (header and data, the data
    // copied through TransferData when the lookahead is short), as a protocol looks at it; it
    // may send from there.
    using ReceiveHandler = std::function<void(std::span<const UCHAR> frame)>;
    void SetReceiveHandler(ReceiveHandler handler) { receive_handler_ = std::move(handler); }

    const std::vector<StatusIndication>& Indications() const { return indications_; }
    const std::vector<ReceiveIndication>& Receives() const { return receives_; }
    int ReceiveCompletes() const { return receive_completes_; }
    const std::vector<SendCompletion>& SendCompletions() const { return send_completions_; }
    // Every call of MiniportSend in order, and how often the miniport said it has room again.
    const std::vector<SendAnswer>& SendAnswers() const { return send_answers_; }
    int ResourcesAvailable() const { return resources_available_; }
    const std::vector<RequestCompletion>& RequestCompletions() const { return requests_done_; }
    // Packets given to the miniport that it has not completed, and requests it has not answered.
    std::size_t SendsInMiniport() const { return in_miniport_.size(); }
    bool RequestPending() const { return pending_request_ != nullptr; }

  private:
    friend class Host;
    struct Request {
        RequestKind kind = RequestKind::kQuery;
        ULONG oid = 0;
        std::vector<UCHAR> buffer;  // the caller's bytes, then the guard
        ULONG length = 0;
        ULONG bytes_done = 0;
        ULONG bytes_needed = 0;
        DeviceQueryDone device_done;  // set for NDIS's own queries
    };

    // What the miniport tells NDIS, through the host.
    void OnStatus(NDIS_STATUS status, bool complete);
    void OnReceive(NDIS_HANDLE receive_context, const void* header, UINT header_size,
                   const void* lookahead, UINT lookahead_size, UINT packet_size);
    void OnReceiveComplete();
    void OnSendComplete(NDIS_PACKET* packet, NDIS_STATUS status);
    void OnSendResourcesAvailable();
    void OnRequestComplete(RequestKind kind, NDIS_STATUS status);
    void OnResetComplete();
    // What a halt leaves behind, as complaints.
    void CheckHalted();

    struct OwnedPacket {
        NDIS_PACKET packet{};
        NDIS_BUFFER buffer{};
        std::vector<UCHAR> data;
    };

    void SendNow(NDIS_PACKET* packet);
    // Room again (a completion or the miniport's word): what NDIS holds goes on.
    void Retry();
    void Complete(NDIS_PACKET* packet, NDIS_STATUS status);
    std::vector<UCHAR> WholeFrame(NDIS_HANDLE receive_context, const ReceiveIndication& receive);
    void SendWaiting();
    void FailWaitingSends();
    void StartNextRequest();
    void Enqueue(RequestKind kind, ULONG oid, std::vector<UCHAR> data,
                 DeviceQueryDone device_done = {});
    void Finish(std::unique_ptr<Request> request, NDIS_STATUS status, bool pended);
    void Record(Request& request, NDIS_STATUS status, bool pended);

    Host& host_;
    NDIS_HANDLE adapter_;
    std::vector<StatusIndication> indications_;
    std::vector<ReceiveIndication> receives_;
    int receive_completes_ = 0;
    std::vector<SendCompletion> send_completions_;
    std::vector<SendAnswer> send_answers_;
    int resources_available_ = 0;
    std::vector<RequestCompletion> requests_done_;

    std::deque<NDIS_PACKET*> waiting_sends_;
    bool out_of_resources_ = false;
    std::vector<NDIS_PACKET*> in_miniport_;
    std::deque<std::unique_ptr<Request>> waiting_requests_;
    std::unique_ptr<Request> pending_request_;
    std::optional<std::pair<UINT, UINT>> transfer_;
    std::list<OwnedPacket> owned_;
    ReceiveHandler receive_handler_;
};

}  // namespace hvw::ndis
