// NdisHost, the public face of the host, forwarding to its internals.

#include "current_host.h"
#include "host_internal.h"

namespace hvw::ndis {

NdisHost::NdisHost(sim::Scheduler& scheduler, win32::Registry& registry, bus::Bus& bus,
                   WindowsVersion family)
    : host_(std::make_unique<Host>(scheduler, registry, bus, family)) {}
// Defined here, where host_internal.h is included, because unique_ptr needs the complete type of
// Host to delete it.
NdisHost::~NdisHost() = default;

void NdisHost::PublishDevicesIn(ObjectNamespace& objects) {
    host_->PublishDevicesIn(objects);
}
void NdisHost::SetVxdKernel(vxd::VxdKernel* kernel) {
    host_->SetVxdKernel(kernel);
}
// Returns a live reference. The failure knobs are read at each call, so setting fail_map_io_space
// affects the next mapping and not the existing ones.
HostKnobs& NdisHost::Knobs() {
    return host_->knobs;
}
void NdisHost::RequireWipeOnFree(ULONG tag) {
    host_->Memory().RequireWipeOnFree(tag);
}
NTSTATUS NdisHost::LoadMiniport(const MINIPORT_IMAGE& image) {
    return host_->LoadMiniport(image);
}
UCHAR NdisHost::RegisteredMinorVersion() const {
    return host_->registered_minor;
}
// The description is moved into the host, which later reads the slot and any resource override
// from it.
NDIS_HANDLE NdisHost::AddAdapter(AdapterDescription description, NDIS_STATUS* status) {
    return host_->AddAdapter(std::move(description), status);
}
void NdisHost::HaltAdapter(NDIS_HANDLE adapter) {
    host_->HaltAdapter(adapter);
}
// The driver may finish the reset at once or pend it. A pended one ends when the driver calls
// NdisMResetComplete, which adds an entry to ResetCompletions.
NDIS_STATUS NdisHost::ResetAdapter(NDIS_HANDLE adapter, BOOLEAN* addressing_reset) {
    return host_->ResetAdapter(adapter, addressing_reset);
}
void NdisHost::ShutdownAdapter(NDIS_HANDLE adapter) {
    host_->ShutdownAdapter(adapter);
}
void NdisHost::NotifyPnPEvent(NDIS_HANDLE adapter, NDIS_DEVICE_PNP_EVENT event, ULONG information) {
    host_->NotifyPnPEvent(adapter, event, information);
}
bool NdisHost::IsResetPending(NDIS_HANDLE adapter) const {
    return host_->IsResetPending(adapter);
}
// Null means either an unknown handle or an adapter whose context is null; the two look the same
// to the caller.
void* NdisHost::AdapterContext(NDIS_HANDLE adapter) const {
    const AdapterState* state = host_->FindAdapter(adapter);
    return state ? state->context : nullptr;
}
void NdisHost::RunAsHandler(NDIS_HANDLE adapter, const std::function<void()>& call) {
    host_->RunAsHandler(adapter, call);
}
NDIS_HANDLE NdisHost::AdapterOfContext(const void* context) const {
    return host_->AdapterOfContext(context);
}
void NdisHost::SubmitAsHandler(NDIS_HANDLE adapter, std::function<void(bool running)> call) {
    host_->SubmitAsHandler(adapter, std::move(call));
}
// Makes this host current for the length of the call, so that the NDIS functions reached from it
// find their host. The scope ends when the call returns or throws.
void NdisHost::RunInDriver(const std::function<void()>& call) {
    CurrentHostScope scope(host_.get());
    call();
}
// A reference to the log itself, not a snapshot. It shows later entries too, but references to
// single elements may dangle once the log grows.
const std::vector<ErrorLogEntry>& NdisHost::ErrorLog() const {
    return host_->error_log;
}
ProtocolBinding& NdisHost::Binding(NDIS_HANDLE adapter) {
    return *host_->Binding(adapter);
}
// Returned by value, so unlike the logs around it the result does not follow later indications.
std::vector<StatusIndication> NdisHost::Indications() const {
    return host_->AllIndications();
}
// Holds only resets that were pended and then completed; a completion nobody waited for goes to
// Violations.
const std::vector<ResetCompletion>& NdisHost::ResetCompletions() const {
    return host_->reset_completions;
}
const std::vector<Violation>& NdisHost::Violations() const {
    return host_->violations;
}
// Joins the memory still allocated with the packet objects still live, memory first, so one empty
// list shows that the driver holds neither.
std::vector<LiveAllocation> NdisHost::LiveAllocations() const {
    std::vector<LiveAllocation> live = host_->Memory().Live();
    for (LiveAllocation& descriptor : host_->Packets().Live()) {
        live.push_back(std::move(descriptor));
    }
    return live;
}
// Lists what is held at this moment without complaining, so it can be called while the adapter
// runs.
std::vector<std::string> NdisHost::HeldResources(NDIS_HANDLE adapter) const {
    return host_->HeldResources(adapter);
}

}  // namespace hvw::ndis
