/*
 * Keeps two tables, the registrations by handle and the open files by the handle each is bound to,
 * and answers control requests from them. A file starts unbound, is bound by adapter name, and
 * from then on its queries go to the registration behind that handle. Deregistering touches only
 * the first table, so a binding may outlive its adapter and is found stale at the next lookup.
 * Queries go through the host and finish through a completion; the other requests are answered at
 * once.
 */
#include "vxd/hvxwioc_device.h"

#include <algorithm>
#include <cstring>

#include "hvxwioc_control_codes.h"
#include "ndis/control_answer.h"
#include "ndis/device_control.h"

namespace hvw::vxd {
namespace {

// Longer names are cut, so two that differ only after the fourth character are stored alike.
constexpr std::size_t kNameLimit = 4;

// A text with no NUL within the limit is read no further than the limit; null becomes an empty
// text.
std::string BoundedText(LPCSTR text, std::size_t limit) {
    return text ? std::string(text, strnlen(text, limit)) : std::string();
}

// Built byte by byte, so the buffer needs no alignment: 0D 01 01 00 gives 0x0001010D.
ULONG LittleEndian32(const void* bytes) {
    const auto* b = static_cast<const UCHAR*>(bytes);
    return static_cast<ULONG>(b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24);
}

}  // namespace

ULONG HvxwiocDevice::Register(void* context, LPCSTR name, LPCSTR description,
                              W_QUERY_INFORMATION_HANDLER query) {
    // Handles count up instead of filling gaps, so a file still bound to a removed adapter does
    // not reach a newer one.
    const ULONG handle = next_handle_++;
    registrations_.emplace(handle, Registration{handle, context, BoundedText(name, kNameLimit),
                                                BoundedText(description, kTextLimit), query,
                                                host_.AdapterOfContext(context)});
    return handle;
}

bool HvxwiocDevice::Deregister(ULONG handle) {
    // Bindings to the handle stay as they are; Query answers them with STATUS_NO_SUCH_DEVICE.
    return registrations_.erase(handle) != 0;
}

std::vector<Registration> HvxwiocDevice::Registrations() const {
    std::vector<Registration> list;
    for (const auto& [handle, registration] : registrations_) {
        list.push_back(registration);
    }
    return list;
}

NTSTATUS HvxwiocDevice::Create(ndis::FileId file) {
    // Handles start at 1, so 0 can stand for a file with no adapter.
    bindings_[file] = 0;
    return ndis::STATUS_SUCCESS;
}

void HvxwiocDevice::Close(ndis::FileId file) {
    bindings_.erase(file);
}

NTSTATUS HvxwiocDevice::DeviceControl(ndis::FileId file, ULONG code, const void* input,
                                      ULONG input_length, void* output, ULONG output_length,
                                      ULONG* returned, ndis::ControlCompletion complete) {
    *returned = 0;
    // A null buffer passes only with length 0, which listing and binding turn down before they
    // write.
    if (!output && output_length != 0) {
        return ndis::STATUS_INVALID_PARAMETER;
    }
    auto* bytes = static_cast<UCHAR*>(output);
    switch (code) {
        case IOCTL_MAC_ENUM_ADAPTERS:
            return ListAdapters(bytes, output_length, returned);
        case IOCTL_MAC_OPEN_ADAPTER:
            return Bind(file, input, input_length, bytes, output_length, returned);
        case IOCTL_MAC_CLOSE_ADAPTER:
            // The file keeps its entry and can be bound again; closing with nothing bound succeeds
            // too.
            bindings_[file] = 0;
            return ndis::STATUS_SUCCESS;
        case IOCTL_NDIS_QUERY_GLOBAL_STATS:
            // Only a query takes the completion over; the other requests leave it uncalled.
            return Query(file, input, input_length, output, output_length, returned,
                         std::move(complete));
        default:
            return ndis::STATUS_INVALID_DEVICE_REQUEST;
    }
}

// Whole pairs only, as many as fit before the closing empty text: every text listed is complete
// and the list always ends, whatever the caller's buffer holds.
NTSTATUS HvxwiocDevice::ListAdapters(UCHAR* output, ULONG output_length, ULONG* returned) const {
    if (output_length == 0) {
        return ndis::STATUS_BUFFER_TOO_SMALL;
    }
    ULONG used = 0;
    for (const auto& [handle, registration] : registrations_) {
        // The 2 counts both NULs, the 1 below the closing one. Texts of 4 and 8 characters make a
        // pair of 14 bytes, listed from a length of 15 up.
        const std::size_t pair = registration.name.size() + registration.description.size() + 2;
        if (used + pair + 1 > output_length) {
            // A later, shorter pair is not tried, so the list is the first registrations in order;
            // the status is still success.
            break;
        }
        for (const std::string* text : {&registration.name, &registration.description}) {
            std::memcpy(output + used, text->c_str(), text->size() + 1);
            used += static_cast<ULONG>(text->size() + 1);
        }
    }
    output[used++] = 0;
    *returned = used;
    return ndis::STATUS_SUCCESS;
}

NTSTATUS HvxwiocDevice::Bind(ndis::FileId file, const void* input, ULONG input_length,
                             UCHAR* output, ULONG output_length, ULONG* returned) {
    // Checked before anything changes, so a short buffer leaves the earlier binding in force.
    if (output_length < sizeof(ULONG)) {
        return ndis::STATUS_BUFFER_TOO_SMALL;
    }
    const auto* text = static_cast<const char*>(input);
    const std::string name = text ? std::string(text, strnlen(text, input_length)) : std::string();
    // The match is exact, case included. Of equal names the one registered first wins.
    const auto match = std::find_if(registrations_.begin(), registrations_.end(),
                                    [&](const auto& entry) { return entry.second.name == name; });
    const ULONG bound = match != registrations_.end() ? match->first : 0;
    // An unknown name unbinds the file and still succeeds; only the answer 0 tells the caller.
    bindings_[file] = bound;
    const ULONG answer = bound != 0 ? 1 : 0;
    std::memcpy(output, &answer, sizeof answer);
    *returned = sizeof answer;
    return ndis::STATUS_SUCCESS;
}

// The registration is looked up again when the request's turn comes: an adapter deregistered in
// between is never called.
NTSTATUS HvxwiocDevice::Query(ndis::FileId file, const void* input, ULONG input_length,
                              void* output, ULONG output_length, ULONG* returned,
                              ndis::ControlCompletion complete) {
    const auto binding = bindings_.find(file);
    if (binding == bindings_.end() || binding->second == 0) {
        return ndis::STATUS_INVALID_DEVICE_REQUEST;
    }
    const auto registration = registrations_.find(binding->second);
    if (registration == registrations_.end()) {
        return ndis::STATUS_NO_SUCH_DEVICE;
    }
    if (!input || input_length < sizeof(ULONG)) {
        return ndis::STATUS_INVALID_PARAMETER;
    }
    // Read now because the submitted handler does not capture the input. It does capture the
    // output, which must stay valid until the request completes.
    const ULONG oid = LittleEndian32(input);
    // The handle is kept because an iterator would dangle once the registration is erased.
    const ULONG handle = registration->first;
    ndis::ControlAnswer answer(std::move(complete));
    host_.SubmitAsHandler(registration->second.adapter, [this, handle, oid, output, output_length,
                                                         sink = answer.Sink()](bool running) {
        const auto current = registrations_.find(handle);
        if (!running || current == registrations_.end()) {
            sink(ndis::STATUS_NO_SUCH_DEVICE, 0);
            return;
        }
        ULONG written = 0;
        ULONG needed = 0;
        NDIS_STATUS status = current->second.query(current->second.context, oid, output,
                                                   output_length, &written, &needed);
        if (status == NDIS_STATUS_PENDING) {
            status = NDIS_STATUS_FAILURE;  // the device has no way to wait for a completion
        }
        // A count beyond the buffer is cut: 40 written for a length of 16 is reported as 16. A
        // failure reports 0 bytes.
        sink(ndis::DeviceStatusOf(status),
             status == NDIS_STATUS_SUCCESS ? std::min(written, output_length) : 0);
    });
    return answer.Return(returned);
}

}  // namespace hvw::vxd
