/*
 * Plays the protocol bound above one adapter: it passes sends and requests to the miniport, holds
 * them while the miniport cannot take them, and records every outcome. Work goes through
 * host_.Submit, so the adapter's state is checked when the work runs, not when it was asked for. A
 * packet moves from waiting_sends_ to in_miniport_ and then to send_completions_; a request moves
 * from waiting_requests_ to pending_request_ and then to Finish. Each is registered as held before
 * the miniport is called, because the miniport may complete it from inside that call.
 */
#include "ndis/protocol_binding.h"

#include <algorithm>

#include "host_internal.h"

namespace hvw::ndis {
namespace {

// Fills buffers the miniport is expected to write, so bytes it left alone do not pass for zeros it
// wrote.
constexpr UCHAR kFreshPattern = 0xCD;
// Differs from the fresh pattern and from zero, so both a cleared byte and a copied fresh one show
// up as damage in the guard area.
constexpr UCHAR kGuardPattern = 0xA5;
constexpr std::size_t kGuardBytes = 16;

}  // namespace

void ProtocolBinding::Send(NDIS_PACKET* packet) {
    // The work may run later and captures the bare pointer, so the packet has to stay alive until
    // its completion is recorded.
    host_.Submit(adapter_, [this, packet] {
        if (!host_.IsRunning(adapter_)) {
            Complete(packet, NDIS_STATUS_FAILURE);
            return;
        }
        // The queue test keeps the order: even when the miniport could take this packet, it must
        // not overtake those already waiting.
        if (out_of_resources_ || host_.IsResetPending(adapter_) || !waiting_sends_.empty()) {
            waiting_sends_.push_back(packet);
            return;
        }
        SendNow(packet);
    });
}

// A packet the miniport answers at once (anything but PENDING) is complete, except that
// RESOURCES hands it back to NDIS, which keeps it at the head of its queue.
void ProtocolBinding::SendNow(NDIS_PACKET* packet) {
    // Listed before the call because the miniport may complete the packet inside its send handler,
    // and OnSendComplete looks for it here.
    in_miniport_.push_back(packet);
    const NDIS_STATUS status = host_.CallSend(adapter_, packet);
    send_answers_.push_back({packet, status});
    if (status == NDIS_STATUS_PENDING) {
        return;
    }
    // If the packet is gone, OnSendComplete has already finished it and may have destroyed it, so
    // only its address is compared.
    const auto held = std::find(in_miniport_.begin(), in_miniport_.end(), packet);
    if (held == in_miniport_.end()) {
        host_.Complain(adapter_, "send completed and also answered");
        return;
    }
    in_miniport_.erase(held);
    if (status == NDIS_STATUS_RESOURCES) {
        // Goes back to the front, since packets that arrived after it are behind. The flag stops
        // further sends until Retry clears it.
        waiting_sends_.push_front(packet);
        out_of_resources_ = true;
        return;
    }
    Complete(packet, status);
}

void ProtocolBinding::Complete(NDIS_PACKET* packet, NDIS_STATUS status) {
    send_completions_.push_back({packet, status});
    // Only packets made by SendFrame match; a caller's own packet is left alone. A matching one is
    // destroyed here, so nothing may read the packet after Complete.
    owned_.remove_if([packet](const OwnedPacket& owned) { return &owned.packet == packet; });
}

void ProtocolBinding::SendFrame(std::vector<UCHAR> frame) {
    // The element goes into owned_ before its address is used, and has to stay at that address
    // until Complete removes it, because the miniport holds pointers into it.
    OwnedPacket& owned = owned_.emplace_back();
    owned.data = std::move(frame);
    // Built after the move, as it must point at the bytes in their final place.
    owned.buffer = NDIS_BUFFER{nullptr, owned.data.data(), static_cast<UINT>(owned.data.size()), 0};
    NdisChainBufferAtBack(&owned.packet, &owned.buffer);
    Send(&owned.packet);
}

void ProtocolBinding::SendWaiting() {
    if (!host_.IsRunning(adapter_)) {
        FailWaitingSends();
        return;
    }
    // The conditions are tested again for each packet, because SendNow may set out_of_resources_
    // and put the packet back at the head.
    while (!out_of_resources_ && !host_.IsResetPending(adapter_) && !waiting_sends_.empty()) {
        NDIS_PACKET* packet = waiting_sends_.front();
        waiting_sends_.pop_front();
        SendNow(packet);
    }
}

void ProtocolBinding::OnSendComplete(NDIS_PACKET* packet, NDIS_STATUS status) {
    const auto held = std::find(in_miniport_.begin(), in_miniport_.end(), packet);
    if (held == in_miniport_.end()) {
        host_.Complain(adapter_, "send completed for a packet the miniport does not hold");
        return;
    }
    in_miniport_.erase(held);
    Complete(packet, status);
    Retry();
}

void ProtocolBinding::OnSendResourcesAvailable() {
    ++resources_available_;
    Retry();
}

void ProtocolBinding::Retry() {
    // Any completed send may have freed room, so it lifts the block just as an explicit resources
    // call does. If the miniport is still full, the next RESOURCES sets it again.
    out_of_resources_ = false;
    if (!waiting_sends_.empty()) {
        // Submitted rather than called, since completions can arrive while a miniport handler is
        // still running.
        host_.Submit(adapter_, [this] { SendWaiting(); });
    }
}

void ProtocolBinding::Query(ULONG oid, ULONG buffer_length) {
    Enqueue(RequestKind::kQuery, oid, std::vector<UCHAR>(buffer_length, kFreshPattern));
}

void ProtocolBinding::Query(ULONG oid, std::vector<UCHAR> contents) {
    Enqueue(RequestKind::kQuery, oid, std::move(contents));
}

void ProtocolBinding::Set(ULONG oid, std::vector<UCHAR> data) {
    Enqueue(RequestKind::kSet, oid, std::move(data));
}

void ProtocolBinding::DeviceQuery(ULONG oid, std::vector<UCHAR> contents, DeviceQueryDone done) {
    Enqueue(RequestKind::kQuery, oid, std::move(contents), std::move(done));
}

void ProtocolBinding::Enqueue(RequestKind kind, ULONG oid, std::vector<UCHAR> data,
                              DeviceQueryDone device_done) {
    auto request = std::make_unique<Request>();
    request->device_done = std::move(device_done);
    request->kind = kind;
    request->oid = oid;
    request->length = static_cast<ULONG>(data.size());
    request->buffer = std::move(data);
    // The length was taken before this growth, so the miniport is told only of the usable part. A
    // 4-byte query gets a 20-byte buffer with the guard at offsets 4 to 19.
    request->buffer.resize(request->length + kGuardBytes, kGuardPattern);
    waiting_requests_.push_back(std::move(request));
    host_.Submit(adapter_, [this] { StartNextRequest(); });
}

void ProtocolBinding::StartNextRequest() {
    // Returning here loses nothing: Finish submits this again after each request while others
    // wait, and OnResetComplete does so after a reset.
    if (pending_request_ || waiting_requests_.empty() || host_.IsResetPending(adapter_)) {
        return;
    }
    if (!host_.IsRunning(adapter_)) {
        // Fails one request per run; Finish then submits the next run until the queue is empty.
        std::unique_ptr<Request> request = std::move(waiting_requests_.front());
        waiting_requests_.pop_front();
        Finish(std::move(request), NDIS_STATUS_FAILURE, false);
        return;
    }
    // Set before the call so that a completion from inside the handler finds it.
    pending_request_ = std::move(waiting_requests_.front());
    waiting_requests_.pop_front();
    Request& request = *pending_request_;
    // An empty request passes a null buffer, although its guard bytes exist.
    const NDIS_STATUS status = host_.CallRequest(
        adapter_, request.kind, request.oid, request.length != 0 ? request.buffer.data() : nullptr,
        request.length, &request.bytes_done, &request.bytes_needed);
    // The request may already have been completed and destroyed inside the handler, so the
    // reference must not be used from here on.
    if (status == NDIS_STATUS_PENDING) {
        return;
    }
    if (!pending_request_) {
        host_.Complain(adapter_, "request completed and also answered");
        return;
    }
    Finish(std::move(pending_request_), status, false);
}

void ProtocolBinding::OnRequestComplete(RequestKind kind, NDIS_STATUS status) {
    // A completion of the wrong kind leaves the pended request in place, still waiting for its
    // own.
    if (!pending_request_ || pending_request_->kind != kind) {
        host_.Complain(adapter_, kind == RequestKind::kQuery
                                     ? "query completed without a pended query"
                                     : "set completed without a pended set");
        return;
    }
    Finish(std::move(pending_request_), status, true);
}

void ProtocolBinding::Finish(std::unique_ptr<Request> request, NDIS_STATUS status, bool pended) {
    const auto guard = request->buffer.begin() + request->length;
    if (std::any_of(guard, request->buffer.end(),
                    [](UCHAR byte) { return byte != kGuardPattern; })) {
        host_.Complain(adapter_, "request wrote past its buffer");
    }
    if (request->bytes_done > request->length) {
        host_.Complain(adapter_, request->kind == RequestKind::kQuery
                                     ? "query wrote more bytes than its buffer holds"
                                     : "set read more bytes than its buffer holds");
    }
    // Drops the guard bytes, so neither the callback nor the record shows them.
    request->buffer.resize(request->length);
    // A request with a callback is answered only through it and does not appear among the recorded
    // completions.
    if (request->device_done) {
        request->device_done(status, std::min(request->bytes_done, request->length),
                             request->buffer);
    } else {
        Record(*request, status, pended);
    }
    if (!waiting_requests_.empty()) {
        host_.Submit(adapter_, [this] { StartNextRequest(); });
    }
}

void ProtocolBinding::Record(Request& request, NDIS_STATUS status, bool pended) {
    RequestCompletion done{request.kind,       request.oid,          status, {}, request.buffer,
                           request.bytes_done, request.bytes_needed, pended};
    if (request.kind == RequestKind::kQuery && status == NDIS_STATUS_SUCCESS) {
        // The count is the miniport's own claim and is capped at the buffer: 6 bytes claimed for a
        // 4-byte query give 4 bytes of data.
        const std::size_t written = std::min<std::size_t>(request.bytes_done, request.length);
        done.data.assign(request.buffer.begin(), request.buffer.begin() + written);
    }
    requests_done_.push_back(std::move(done));
}

// What NDIS held during the reset goes on, in order.
void ProtocolBinding::OnResetComplete() {
    // Sends are submitted ahead of requests, so held packets reach the miniport before the next
    // request does.
    host_.Submit(adapter_, [this] { SendWaiting(); });
    host_.Submit(adapter_, [this] { StartNextRequest(); });
}

void ProtocolBinding::TransferOnReceive(UINT offset, UINT bytes) {
    // Stays in force for every later receive, not only the next one.
    transfer_ = std::make_pair(offset, bytes);
}

void ProtocolBinding::OnStatus(NDIS_STATUS status, bool complete) {
    indications_.push_back({adapter_, status, complete, host_.Now()});
}

// The protocol looks at the indication on the miniport's stack, and copies the rest of the
// frame with TransferData there, as a protocol does.
void ProtocolBinding::OnReceive(NDIS_HANDLE receive_context, const void* header, UINT header_size,
                                const void* lookahead, UINT lookahead_size, UINT packet_size) {
    ReceiveIndication& receive = receives_.emplace_back();
    const auto* header_bytes = static_cast<const UCHAR*>(header);
    const auto* lookahead_bytes = static_cast<const UCHAR*>(lookahead);
    receive.header.assign(header_bytes, header_bytes + header_size);
    receive.lookahead.assign(lookahead_bytes, lookahead_bytes + lookahead_size);
    receive.packet_size = packet_size;
    if (receive_handler_) {
        const std::vector<UCHAR> frame = WholeFrame(receive_context, receive);
        receive_handler_(frame);
    }
    if (!transfer_) {
        return;
    }
    std::vector<UCHAR> data(transfer_->second, kFreshPattern);
    NDIS_BUFFER buffer{nullptr, data.data(), static_cast<UINT>(data.size()), 0};
    NDIS_PACKET packet{};
    NdisChainBufferAtBack(&packet, &buffer);
    UINT transferred = 0;
    receive.transfer_status = host_.CallTransferData(
        adapter_, &packet, &transferred, receive_context, transfer_->first, transfer_->second);
    // Keeps only what the miniport says it copied, and no more than was asked for.
    data.resize(std::min<std::size_t>(transferred, data.size()));
    receive.transferred = std::move(data);
}

std::vector<UCHAR> ProtocolBinding::WholeFrame(NDIS_HANDLE receive_context,
                                               const ReceiveIndication& receive) {
    std::vector<UCHAR> frame = receive.header;
    // The lookahead already covers the packet, so no transfer is needed; anything beyond
    // packet_size is cut off.
    if (receive.lookahead.size() >= receive.packet_size) {
        frame.insert(frame.end(), receive.lookahead.begin(),
                     receive.lookahead.begin() + receive.packet_size);
        return frame;
    }
    std::vector<UCHAR> data(receive.packet_size, kFreshPattern);
    NDIS_BUFFER buffer{nullptr, data.data(), static_cast<UINT>(data.size()), 0};
    NDIS_PACKET packet{};
    NdisChainBufferAtBack(&packet, &buffer);
    UINT transferred = 0;
    // Asks for all the data from offset 0 rather than only the part after the lookahead. If the
    // transfer does not succeed, the frame returned is just the header.
    if (host_.CallTransferData(adapter_, &packet, &transferred, receive_context, 0,
                               receive.packet_size) == NDIS_STATUS_SUCCESS) {
        frame.insert(frame.end(), data.begin(),
                     data.begin() + std::min<UINT>(transferred, receive.packet_size));
    }
    return frame;
}

void ProtocolBinding::OnReceiveComplete() {
    ++receive_completes_;
}

void ProtocolBinding::FailWaitingSends() {
    for (NDIS_PACKET* packet : waiting_sends_) {
        Complete(packet, NDIS_STATUS_FAILURE);
    }
    waiting_sends_.clear();
}

// Sends NDIS still holds go back to the protocol failed; what the miniport holds is its fault.
void ProtocolBinding::CheckHalted() {
    // Fails only the packets the miniport does not hold; those in in_miniport_ get no completion
    // and are counted in the complaint below.
    FailWaitingSends();
    if (!in_miniport_.empty()) {
        host_.Complain(adapter_, "halted with " + std::to_string(in_miniport_.size()) +
                                     " sends not completed");
    }
    if (pending_request_) {
        host_.Complain(adapter_, "halted with a request not completed");
    }
}

}  // namespace hvw::ndis
