/*
 * Plays the part of NDIS for one miniport driver: it loads the driver, calls its handlers and
 * answers the calls it makes back, with NdisHost as the outer face. Handler calls go through
 * CallHandler, which makes this host current and marks the adapter busy. Interrupts and timer
 * expiries that come while it is busy are only flagged, and RunDeferred delivers them later. A
 * driver must be loaded and have registered its miniport before AddAdapter can initialise a card.
 * Breaches of the driver's contract are collected as violations rather than stopping the run.
 */
#include <algorithm>
#include <cstring>

#include "card/mac_controller.h"
#include "card_identity.h"
#include "current_host.h"
#include "host_internal.h"
#include "mac_registers.h"
#include "win32/registry.h"

namespace hvw::ndis {
namespace {

// An interrupt line that the driver keeps claiming but never quiets is a stuck card or driver;
// the host gives up after this many rounds in one delivery.
constexpr int kMaxInterruptRounds = 64;
constexpr ULONG kDescriptorBytes = sizeof(CM_PARTIAL_RESOURCE_DESCRIPTOR);
// The list structure already contains one descriptor, so taking it off leaves the offset at which
// the descriptors start.
constexpr ULONG kResourceHeaderBytes = sizeof(NDIS_RESOURCE_LIST) - kDescriptorBytes;

// Caps the 5.x version a driver may register. On Windows XP 5.1 is accepted; on the other families
// it is refused and the driver has to offer 5.0.
UCHAR HighestMinorVersion(WindowsVersion family) {
    return family == WindowsVersion::kWindowsXp ? 1 : 0;
}

}  // namespace

// The pool and the I/O space get callbacks that capture this, so a Host must stay at one address
// for life. They know no adapter handle, hence the 0 in their complaints.
Host::Host(sim::Scheduler& scheduler, win32::Registry& registry, WindowsVersion family)
    : scheduler_(scheduler),
      registry_(registry),
      family_(family),
      pool_([this](std::string what) { Complain(0, std::move(what)); }, knobs),
      io_([this](std::string what) { Complain(0, std::move(what)); }) {}

// Timer events and card listeners hold callbacks into this object, and the scheduler and cards can
// outlive it. Both kinds are taken back here, or a later event would call into a destroyed host.
Host::~Host() {
    for (auto& [handle, timer] : timers_) {
        if (timer.event) {
            scheduler_.Cancel(*timer.event);
        }
    }
    for (auto& [handle, adapter] : adapters_) {
        adapter->description.card->SetInterruptListener(nullptr);
    }
}

// Only records the breach and returns; each caller decides whether to carry on or refuse. Handle 0
// means that no adapter could be named.
void Host::Complain(NDIS_HANDLE adapter, std::string what) {
    violations.push_back({adapter, std::move(what)});
}

// Gives null for an unknown handle. The state sits behind a unique_ptr, so the pointer stays good
// when further adapters are added.
AdapterState* Host::Adapter(NDIS_HANDLE handle) {
    const auto found = adapters_.find(handle);
    return found == adapters_.end() ? nullptr : found->second.get();
}

const AdapterState* Host::FindAdapter(NDIS_HANDLE handle) const {
    const auto found = adapters_.find(handle);
    return found == adapters_.end() ? nullptr : found->second.get();
}

// The configuration context is a second handle, distinct from the adapter handle that keys the
// map, so it takes a walk over the adapters to find it.
AdapterState* Host::AdapterOfConfigurationContext(NDIS_HANDLE context) {
    for (auto& [handle, adapter] : adapters_) {
        if (adapter->configuration_context == context) {
            return adapter.get();
        }
    }
    return nullptr;
}

// ---- Loading and the adapter lifecycle ----

NTSTATUS Host::LoadMiniport(const MINIPORT_IMAGE& image) {
    // The size is rounded up to whole aligned units, so the block is never smaller than asked.
    // With 16-byte units, 20 bytes give (20 + 15) / 16 = 2 units, or 32 bytes, all zeroed.
    globals_ = std::make_unique<std::max_align_t[]>(
        (image.GlobalsSize + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
    DRIVER_OBJECT driver_object{static_cast<ULONG>(NewHandle())};
    NDIS_STRING registry_path =
        NDIS_STRING_CONST("\\Registry\\Machine\\System\\CurrentControlSet\\Services\\Miniport");
    // The entry routine registers the miniport through calls that name no host, so this host has
    // to be current before it runs.
    CurrentHostScope scope(this);
    return image.Entry(&driver_object, &registry_path);
}

// Refuses a nested call for the same adapter without running it and returns false. Callers
// therefore preset their results to failure: a refused reset reports NDIS_STATUS_FAILURE, and a
// refused ISR counts as not recognised.
bool Host::CallHandler(AdapterState& adapter, const std::function<void()>& call) {
    if (adapter.in_handler) {
        Complain(adapter.handle, "handler re-entered");
        return false;
    }
    CurrentHostScope scope(this);
    // While this is set, OnInterruptLine and OnTimerDue only leave a flag behind instead of
    // entering the driver a second time.
    adapter.in_handler = true;
    call();
    adapter.in_handler = false;
    return true;
}

// The card tells of the line changes it makes itself; a handler's own register writes (an
// interrupt mask set while events wait) can raise the line too, so it is looked at after every
// handler.
void Host::RunDeferred(AdapterState& adapter) {
    // The line counts only once the driver has registered an interrupt; before that there is no
    // handler to serve it.
    const auto line_up = [&] {
        return adapter.interrupt && adapter.description.card->InterruptAsserted();
    };
    // A flag left during the handler is kept even if the line has dropped since, because a latched
    // interrupt must still be served once.
    adapter.interrupt_pending = adapter.interrupt_pending || line_up();
    for (;;) {
        // Tested on every pass, since a handler run by the loop may leave the adapter halted. In a
        // nested call the adapter is still busy and nothing may be delivered.
        if (adapter.in_handler || adapter.halted) {
            return;
        }
        if (adapter.interrupt_pending) {
            // Cleared before the delivery, so that a line raised by the handlers themselves sets
            // it anew and gets another pass. The line is not sampled again after a delivery, so
            // one the driver does not claim cannot keep the loop going.
            adapter.interrupt_pending = false;
            DeliverInterrupt(adapter);
            continue;
        }
        // Interrupts go first, then one expired timer per pass. The search starts afresh each time
        // because a callback may set, cancel or create timers.
        const auto queued = std::find_if(timers_.begin(), timers_.end(), [&](const auto& entry) {
            return entry.second.adapter == adapter.handle && entry.second.expiry_queued;
        });
        if (queued == timers_.end()) {
            return;
        }
        // Cleared before the callback, so an expiry that falls due while it runs can be queued
        // again.
        queued->second.expiry_queued = false;
        RunTimer(queued->second);
        adapter.interrupt_pending = line_up();
    }
}

// Returns a handle even when initialisation fails; the outcome is in status. The state stays in
// the map, so violations and held resources can still be looked up by that handle.
NDIS_HANDLE Host::AddAdapter(AdapterDescription description, NDIS_STATUS* status) {
    auto owned = std::make_unique<AdapterState>();
    AdapterState& adapter = *owned;
    adapter.handle = NewHandle();
    adapter.configuration_context = NewHandle();
    adapter.description = std::move(description);
    // The state, the card and its listener are in place before the driver runs, because
    // InitializeHandler already calls back with these handles to register ports, interrupts and
    // its context.
    adapters_.emplace(adapter.handle, std::move(owned));
    io_.AddCard(adapter.description.card);
    const NDIS_HANDLE handle = adapter.handle;
    adapter.description.card->SetInterruptListener(
        [this, handle](bool asserted) { OnInterruptLine(handle, asserted); });

    if (!miniport_) {
        *status = NDIS_STATUS_FAILURE;
        return handle;
    }
    std::vector<NDIS_MEDIUM>& media = adapter.description.media;
    NDIS_STATUS open_error = NDIS_STATUS_SUCCESS;
    UINT selected = 0;
    NDIS_STATUS result = NDIS_STATUS_FAILURE;
    // The driver picks a medium by its index in the offered list and gets both handles: one for
    // general calls, one for its configuration and resources.
    CallHandler(adapter, [&] {
        result = miniport_->InitializeHandler(&open_error, &selected, media.data(),
                                              static_cast<UINT>(media.size()), adapter.handle,
                                              adapter.configuration_context);
    });
    // With one medium offered, only index 0 is valid. A wrong index is recorded, but the adapter
    // still counts as initialised.
    if (result == NDIS_STATUS_SUCCESS && selected >= media.size()) {
        Complain(handle, "selected medium index out of range");
    }
    adapter.initialized = result == NDIS_STATUS_SUCCESS;
    if (!adapter.initialized) {
        // A failed adapter is treated as halted, so no interrupt or timer callback reaches it any
        // more, and whatever it did not give back becomes a violation.
        adapter.halted = true;
        adapter.context = nullptr;
        CheckReleased(adapter, "after failed initialisation");
    }
    *status = result;
    // Initialisation may have unmasked the card while events were waiting; this delivers them now
    // that the handler is over. After a failure it returns at once.
    RunDeferred(adapter);
    return handle;
}

// The halted flag is set only after HaltHandler returns, so calls refused for a halted adapter,
// such as a status indication, still work inside it. The check for held resources comes last, as
// releasing them is that handler's job.
void Host::HaltAdapter(NDIS_HANDLE handle) {
    AdapterState* adapter = Adapter(handle);
    if (!adapter || !adapter->initialized || adapter->halted) {
        Complain(handle, "halt of an adapter that is not running");
        return;
    }
    CallHandler(*adapter, [&] { miniport_->HaltHandler(adapter->context); });
    adapter->halted = true;
    adapter->context = nullptr;
    CheckReleased(*adapter, "after halt");
    if (adapter->reset_pending) {
        Complain(handle, "halted with a reset still pending");
    }
}

// Makes one violation for each item, for instance "interrupt still held after halt".
void Host::CheckReleased(AdapterState& adapter, const std::string& when) {
    for (const std::string& held : HeldResources(adapter.handle)) {
        Complain(adapter.handle, held + " still held " + when);
    }
}

// Lists one entry per item, so two armed timers appear as two equal strings. A timer counts while
// it has an event with the scheduler.
std::vector<std::string> Host::HeldResources(NDIS_HANDLE handle) const {
    std::vector<std::string> held = io_.Held(handle);
    const AdapterState* adapter = FindAdapter(handle);
    if (adapter && adapter->interrupt) {
        held.push_back("interrupt");
    }
    if (adapter && adapter->shutdown_handler) {
        held.push_back("shutdown handler");
    }
    for (const auto& [id, timer] : timers_) {
        if (timer.adapter == handle && timer.event) {
            held.push_back("armed timer");
        }
    }
    for (const auto& [id, configuration] : configurations_) {
        if (configuration.first == handle) {
            held.push_back("open configuration");
        }
    }
    return held;
}

// A driver either finishes the reset in the handler or returns NDIS_STATUS_PENDING and calls
// ResetComplete later. A second reset during a pending one is recorded as a violation but still
// reaches the driver.
NDIS_STATUS Host::ResetAdapter(NDIS_HANDLE handle, BOOLEAN* addressing_reset) {
    AdapterState* adapter = Adapter(handle);
    if (!adapter || !adapter->initialized || adapter->halted) {
        Complain(handle, "reset of an adapter that is not running");
        return NDIS_STATUS_FAILURE;
    }
    if (adapter->reset_pending) {
        Complain(handle, "reset while another reset is pending");
    }
    NDIS_STATUS status = NDIS_STATUS_FAILURE;
    CallHandler(*adapter,
                [&] { status = miniport_->ResetHandler(addressing_reset, adapter->context); });
    // Set before the deferred work runs: a timer or interrupt delivered by RunDeferred may be the
    // very one that completes the reset, and ResetComplete accepts it only with this flag up.
    if (status == NDIS_STATUS_PENDING) {
        adapter->reset_pending = true;
    }
    RunDeferred(*adapter);
    return status;
}

// Each pended reset takes exactly one completion. A second one, or one made before any reset was
// pended, is a violation and leaves no entry in reset_completions.
void Host::ResetComplete(NDIS_HANDLE handle, NDIS_STATUS status, BOOLEAN addressing_reset) {
    AdapterState* adapter = Adapter(handle);
    if (!adapter || !adapter->reset_pending) {
        Complain(handle, "reset completed without a pended reset");
        return;
    }
    adapter->reset_pending = false;
    reset_completions.push_back({handle, status, addressing_reset != 0});
}

// Does nothing for an adapter that is not running. The handler in a 5.1 driver's characteristics
// wins over one registered at run time; the adapter is not marked halted afterwards.
void Host::ShutdownAdapter(NDIS_HANDLE handle) {
    AdapterState* adapter = Adapter(handle);
    if (!adapter || !adapter->initialized || adapter->halted) {
        return;
    }
    if (registered_minor >= 1 && miniport_->AdapterShutdownHandler) {
        CallHandler(*adapter, [&] { miniport_->AdapterShutdownHandler(adapter->context); });
    } else if (adapter->shutdown_handler) {
        CallHandler(*adapter, [&] { adapter->shutdown_handler(adapter->shutdown_context); });
    }
}

// Only drivers registered as 5.1 or later within version 5 are told. The information is passed by
// the address of this parameter, so it is valid only during the call.
void Host::NotifyPnPEvent(NDIS_HANDLE handle, NDIS_DEVICE_PNP_EVENT event, ULONG information) {
    AdapterState* adapter = Adapter(handle);
    if (!adapter || !adapter->initialized || adapter->halted || registered_minor < 1 ||
        !miniport_->PnPEventNotifyHandler) {
        return;
    }
    CallHandler(*adapter, [&] {
        miniport_->PnPEventNotifyHandler(adapter->context, event, &information, sizeof information);
    });
    RunDeferred(*adapter);
}

// Lets outside code act as one of the driver's handlers: interrupts and expiries that arise during
// the call wait until it returns and are then delivered. An unknown handle is ignored without a
// violation.
void Host::RunAsHandler(NDIS_HANDLE handle, const std::function<void()>& call) {
    AdapterState* adapter = Adapter(handle);
    if (!adapter) {
        return;
    }
    CallHandler(*adapter, call);
    RunDeferred(*adapter);
}

// ---- Registration ----

void Host::InitializeWrapper(NDIS_HANDLE* wrapper) {
    // A repeated call replaces the earlier handle, and registration or termination with the old
    // one is then a violation.
    wrapper_ = NewHandle();
    wrapper_terminated_ = false;
    *wrapper = *wrapper_;
}

// The handle is kept and only marked as terminated, so ending the same wrapper twice is noticed.
void Host::TerminateWrapper(NDIS_HANDLE wrapper) {
    if (!wrapper_ || *wrapper_ != wrapper || wrapper_terminated_) {
        Complain(0, "terminated an unknown wrapper");
        return;
    }
    wrapper_terminated_ = true;
}

NDIS_STATUS Host::RegisterMiniport(NDIS_HANDLE wrapper,
                                   const NDIS_MINIPORT_CHARACTERISTICS* characteristics,
                                   UINT length) {
    if (!wrapper_ || *wrapper_ != wrapper || wrapper_terminated_) {
        Complain(0, "registration with an unknown wrapper");
        return NDIS_STATUS_FAILURE;
    }
    if (knobs.registration == RegistrationFault::kAlwaysFail) {
        return NDIS_STATUS_FAILURE;
    }
    // The version is judged before the size and the handlers, so a driver that is too new hears
    // NDIS_STATUS_BAD_VERSION and can try again with a lower one.
    if (characteristics->MajorNdisVersion != 5) {
        return NDIS_STATUS_BAD_VERSION;
    }
    const UCHAR minor = characteristics->MinorNdisVersion;
    // The fault setting lowers the cap to 0 on any family: even on Windows XP, 5.1 is then refused
    // while a second try with 5.0 succeeds.
    const UCHAR highest = knobs.registration == RegistrationFault::kBadVersionFirst
                              ? 0
                              : HighestMinorVersion(family_);
    if (minor > highest) {
        return NDIS_STATUS_BAD_VERSION;
    }
    // Initialise, halt and reset are called without a further null test, so they must be present
    // here.
    if (length < sizeof(NDIS_MINIPORT_CHARACTERISTICS) || !characteristics->InitializeHandler ||
        !characteristics->HaltHandler || !characteristics->ResetHandler) {
        return NDIS_STATUS_BAD_CHARACTERISTICS;
    }
    // Copied whole, so the driver may build the characteristics in a local variable.
    miniport_ = *characteristics;
    registered_minor = minor;
    return NDIS_STATUS_SUCCESS;
}

// The context is what the handlers get as their first or only adapter argument; it stays with the
// adapter until a halt or a failed initialisation clears it.
void Host::SetAttributes(NDIS_HANDLE handle, void* context) {
    AdapterState* adapter = Adapter(handle);
    if (!adapter) {
        Complain(handle, "attributes for an unknown adapter");
        return;
    }
    adapter->context = context;
}

// A second registration replaces the first. ShutdownAdapter uses this handler only when the
// characteristics offer none that applies.
void Host::RegisterShutdownHandler(NDIS_HANDLE handle, void* context,
                                   ADAPTER_SHUTDOWN_HANDLER handler) {
    if (AdapterState* adapter = Adapter(handle)) {
        adapter->shutdown_handler = handler;
        adapter->shutdown_context = context;
    }
}

void Host::DeregisterShutdownHandler(NDIS_HANDLE handle) {
    AdapterState* adapter = Adapter(handle);
    if (!adapter || !adapter->shutdown_handler) {
        Complain(handle, "deregistered a shutdown handler that was not registered");
        return;
    }
    adapter->shutdown_handler = nullptr;
    adapter->shutdown_context = nullptr;
}

// ---- Records ----

void Host::WriteErrorLog(NDIS_HANDLE handle, NDIS_ERROR_CODE code, std::vector<ULONG> values) {
    error_log.push_back({handle, code, std::move(values)});
}

void Host::IndicateStatus(NDIS_HANDLE handle, NDIS_STATUS status, bool complete) {
    const AdapterState* adapter = Adapter(handle);
    // Only the halted flag is tested, so a status indicated from within InitializeHandler is
    // accepted.
    if (!adapter || adapter->halted) {
        Complain(handle, "status indicated for an adapter that is not running");
        return;
    }
    indications.push_back({handle, status, complete});
}

// ---- Resources ----

std::vector<ResourceDescriptor> Host::BusResources(const AdapterState& adapter) const {
    // A list given with the adapter replaces the one derived from the card's profile altogether;
    // the two are not merged.
    if (adapter.description.resources) {
        return *adapter.description.resources;
    }
    const hvw::card::CardProfile& profile = adapter.description.card->Profile();
    const bool pci = profile.bus == hvw::card::CardBus::kPci;
    std::vector<ResourceDescriptor> resources;
    const hvw::card::CardAttachment attachment = profile.Attachment();
    // The two tests each exclude one attachment, so a card that is neither purely memory-mapped
    // nor purely port-based gets both a port range and a memory window.
    if (attachment != hvw::card::CardAttachment::kMemoryMapped) {
        resources.push_back({CmResourceTypePort, 0, profile.io_base, REG_FILE_PORTS, 0, 0});
    }
    if (attachment != hvw::card::CardAttachment::kIoPorts) {
        resources.push_back(
            {CmResourceTypeMemory, 0, profile.memory_base, hvw::card::kRegisterWindowBytes, 0, 0});
    }
    // ISA and PC Card interrupts are edge-triggered, PCI ones level-sensitive.
    resources.push_back(
        {CmResourceTypeInterrupt,
         pci ? CM_RESOURCE_INTERRUPT_LEVEL_SENSITIVE : CM_RESOURCE_INTERRUPT_LATCHED, 0, 0,
         profile.interrupt_line, profile.interrupt_line});
    return resources;
}

// The driver may call twice: a buffer that is too small gets the needed size and
// NDIS_STATUS_RESOURCES with the list untouched, and a second call with that size succeeds.
NDIS_STATUS Host::QueryResources(NDIS_HANDLE configuration_context, NDIS_RESOURCE_LIST* list,
                                 UINT* size) {
    AdapterState* adapter = AdapterOfConfigurationContext(configuration_context);
    if (!adapter || knobs.fail_resource_query) {
        return NDIS_STATUS_FAILURE;
    }
    const std::vector<ResourceDescriptor> resources = BusResources(*adapter);
    // The structure has room for one descriptor even when there are none, so zero resources need
    // as much as one; three need the header and three descriptors.
    const auto needed = static_cast<UINT>(
        kResourceHeaderBytes + kDescriptorBytes * std::max<std::size_t>(resources.size(), 1));
    if (*size < needed) {
        *size = needed;
        return NDIS_STATUS_RESOURCES;
    }
    *size = needed;
    NDIS_RESOURCE_LIST header{};
    header.Version = 1;
    header.Revision = 1;
    header.Count = static_cast<ULONG>(resources.size());
    auto* bytes = reinterpret_cast<unsigned char*>(list);
    // Only the header is copied from the local structure; the descriptors follow it one by one, in
    // a length known only at run time.
    std::memcpy(bytes, &header, kResourceHeaderBytes);
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const ResourceDescriptor& resource = resources[i];
        CM_PARTIAL_RESOURCE_DESCRIPTOR descriptor{};
        descriptor.Type = resource.type;
        descriptor.Flags = resource.flags;
        if (resource.type == CmResourceTypeInterrupt) {
            // The final 1 is the affinity mask, which selects the first processor.
            descriptor.u.Interrupt = {resource.level, resource.vector, 1};
        } else {
            // Ports and memory share this branch, because both are described by a start and a
            // length laid out alike in the union.
            descriptor.u.Port = {{static_cast<LONGLONG>(resource.start)}, resource.length};
        }
        std::memcpy(bytes + kResourceHeaderBytes + i * kDescriptorBytes, &descriptor,
                    kDescriptorBytes);
    }
    return NDIS_STATUS_SUCCESS;
}

// The slot number is ignored, as NDIS 5 does: an adapter reaches only its own configuration
// space.
ULONG Host::ReadPci(NDIS_HANDLE handle, ULONG offset, void* buffer, ULONG length) {
    AdapterState* adapter = Adapter(handle);
    // A card on another bus has no PCI configuration space, which the driver sees as zero bytes
    // read.
    if (!adapter || adapter->description.card->Profile().bus != hvw::card::CardBus::kPci) {
        return 0;
    }
    return adapter->description.card->ReadPciConfig(offset, buffer, length);
}

ULONG Host::WritePci(NDIS_HANDLE handle, ULONG offset, const void* buffer, ULONG length) {
    AdapterState* adapter = Adapter(handle);
    if (!adapter || adapter->description.card->Profile().bus != hvw::card::CardBus::kPci) {
        return 0;
    }
    return adapter->description.card->WritePciConfig(offset, buffer, length);
}

// The driver gets the first port number itself as its base, with no translation. The output is
// zeroed up front, so a failure leaves 0 there.
NDIS_STATUS Host::RegisterPorts(ULONG* port, NDIS_HANDLE adapter, UINT first, UINT count) {
    *port = 0;
    if (!Adapter(adapter) || knobs.fail_port_registration) {
        return NDIS_STATUS_RESOURCES;
    }
    const NDIS_STATUS status = io_.RegisterPorts(adapter, first, count);
    if (status == NDIS_STATUS_SUCCESS) {
        *port = first;
    }
    return status;
}

void Host::DeregisterPorts(NDIS_HANDLE adapter, UINT first, UINT count) {
    if (!io_.DeregisterPorts(adapter, first, count)) {
        Complain(adapter, "deregistered ports that were not registered");
    }
}

// The address is zeroed before the checks, so a refusal here leaves no stale window address with
// the driver.
NDIS_STATUS Host::MapIoSpace(ULONG* address, NDIS_HANDLE adapter, ULONGLONG physical, UINT length) {
    *address = 0;
    if (!Adapter(adapter) || knobs.fail_map_io_space) {
        return NDIS_STATUS_RESOURCES;
    }
    return io_.Map(adapter, physical, length, address);
}

void Host::UnmapIoSpace(NDIS_HANDLE adapter, ULONG address, UINT length) {
    if (!io_.Unmap(adapter, address, length)) {
        Complain(adapter, "unmapped a window that was not mapped");
    }
}

// ---- Interrupts ----

NDIS_STATUS Host::RegisterInterrupt(NDIS_MINIPORT_INTERRUPT* interrupt, NDIS_HANDLE handle,
                                    UINT vector, BOOLEAN request_isr, BOOLEAN shared,
                                    NDIS_INTERRUPT_MODE mode) {
    // An Id of 0 marks an unregistered interrupt, and the failure paths below leave it so.
    interrupt->Id = 0;
    AdapterState* adapter = Adapter(handle);
    if (!adapter || knobs.fail_interrupt_registration) {
        return NDIS_STATUS_RESOURCE_CONFLICT;
    }
    if (adapter->interrupt) {
        Complain(handle, "interrupt registered twice");
        return NDIS_STATUS_FAILURE;
    }
    // Other devices can raise a shared line, and only an ISR can tell whether this card did.
    if (shared && !request_isr) {
        Complain(handle, "shared interrupt without an ISR");
        return NDIS_STATUS_FAILURE;
    }
    adapter->interrupt = NewHandle();
    adapter->request_isr = request_isr != 0;
    adapter->interrupt_mode = mode;
    // The vector is stored unchecked: a wrong one still registers successfully, but
    // DeliverInterrupt then never calls the driver.
    adapter->interrupt_vector = vector;
    interrupt->Id = *adapter->interrupt;
    return NDIS_STATUS_SUCCESS;
}

// The driver's structure carries no adapter handle, so the owner is found by the Id. A waiting
// interrupt is dropped with the registration, as there is nothing left to serve it.
void Host::DeregisterInterrupt(NDIS_MINIPORT_INTERRUPT* interrupt) {
    for (auto& [handle, adapter] : adapters_) {
        if (adapter->interrupt && *adapter->interrupt == interrupt->Id) {
            adapter->interrupt.reset();
            adapter->interrupt_pending = false;
            interrupt->Id = 0;
            return;
        }
    }
    Complain(0, "deregistered an interrupt that was not registered");
}

// Only a rising line matters here. One raised before the driver has registered is not lost if
// registration happens in a handler followed by RunDeferred, which samples the line itself.
void Host::OnInterruptLine(NDIS_HANDLE handle, bool asserted) {
    AdapterState* adapter = Adapter(handle);
    if (!asserted || !adapter || !adapter->interrupt || adapter->halted) {
        return;
    }
    if (adapter->in_handler) {
        adapter->interrupt_pending = true;
        return;
    }
    DeliverInterrupt(*adapter);
}

// An interrupt whose vector the driver did not connect to never reaches it. A level-sensitive
// line is served for as long as it stays up and the driver claims it.
void Host::DeliverInterrupt(AdapterState& adapter) {
    hvw::card::MacController& card = *adapter.description.card;
    if (adapter.interrupt_vector != card.Profile().interrupt_line) {
        return;
    }
    for (int round = 0; round < kMaxInterruptRounds; ++round) {
        // A latched interrupt is served once even if the line has dropped since.
        const bool latched_first = round == 0 && adapter.interrupt_mode == NdisInterruptLatched;
        // Checked again each round, because the handlers may have deregistered the interrupt or
        // quieted the card in the round before.
        if (!adapter.interrupt || adapter.halted || (!card.InterruptAsserted() && !latched_first)) {
            return;
        }
        BOOLEAN recognised = FALSE;
        BOOLEAN queue_handler = FALSE;
        CallHandler(adapter, [&] {
            if (adapter.request_isr) {
                miniport_->ISRHandler(&recognised, &queue_handler, adapter.context);
            } else {
                // Without an ISR the host silences the card itself and takes the interrupt as the
                // driver's own, so the main handler always follows.
                miniport_->DisableInterruptHandler(adapter.context);
                recognised = queue_handler = TRUE;
            }
        });
        // An unclaimed interrupt ends the delivery even if the line is still up, since calling
        // again would give the same answer.
        if (!recognised) {
            return;
        }
        // The main handler runs as a separate call after the ISR has returned. If the ISR claims
        // the interrupt without asking for it, the loop goes straight back to testing the line.
        if (queue_handler) {
            CallHandler(adapter, [&] {
                miniport_->HandleInterruptHandler(adapter.context);
                if (miniport_->EnableInterruptHandler) {
                    miniport_->EnableInterruptHandler(adapter.context);
                }
            });
        }
    }
    Complain(adapter.handle, "interrupt line never quieted");
}

// ---- Timers ----

TimerState* Host::Timer(const NDIS_MINIPORT_TIMER* timer) {
    // The driver's structure holds only an Id; the real state lives in this map, so a timer that
    // was never initialised is caught by the lookup.
    const auto found = timers_.find(timer->Id);
    if (found == timers_.end()) {
        Complain(0, "use of an uninitialised timer");
        return nullptr;
    }
    return &found->second;
}

void Host::InitializeTimer(NDIS_MINIPORT_TIMER* timer, NDIS_HANDLE adapter,
                           PNDIS_TIMER_FUNCTION function, void* context) {
    // Each initialisation takes a new handle and starts disarmed, with no period and no queued
    // expiry.
    timer->Id = NewHandle();
    timers_[timer->Id] = TimerState{adapter, function, context, std::nullopt, 0, false};
}

void Host::SetTimer(NDIS_MINIPORT_TIMER* timer, UINT milliseconds, bool periodic) {
    TimerState* state = Timer(timer);
    if (!state) {
        return;
    }
    // Setting an armed timer replaces its earlier due time, so one timer never has two events with
    // the scheduler.
    if (state->event) {
        scheduler_.Cancel(*state->event);
    }
    // A period of 0 means one-shot, so a periodic timer set with 0 milliseconds fires once.
    state->period_ms = periodic ? milliseconds : 0;
    // The event keeps the Id rather than the pointer, because the structure belongs to the driver
    // and may be gone when the event comes due.
    const NDIS_HANDLE id = timer->Id;
    state->event =
        scheduler_.After(sim::Microseconds{milliseconds} * 1000, [this, id] { OnTimerDue(id); });
}

// Reports TRUE if an expiry was still to come. Inside its own callback a periodic timer gives
// TRUE, as it is armed again beforehand, while a one-shot that was not set again gives FALSE.
void Host::CancelTimer(NDIS_MINIPORT_TIMER* timer, BOOLEAN* cancelled) {
    *cancelled = FALSE;
    TimerState* state = Timer(timer);
    if (!state) {
        return;
    }
    // An expiry that is waiting for the running handler has not started: it is dropped too.
    const bool was_queued = state->event.has_value() || state->expiry_queued;
    if (state->event) {
        scheduler_.Cancel(*state->event);
        state->event.reset();
    }
    state->expiry_queued = false;
    state->period_ms = 0;
    *cancelled = was_queued ? TRUE : FALSE;
}

void Host::OnTimerDue(NDIS_HANDLE id) {
    TimerState& timer = timers_.at(id);
    timer.event.reset();
    // Armed again before the callback runs, so the callback can cancel the next expiry. The period
    // counts from the due time, not from the end of the callback; 500 ms become 500000
    // microseconds.
    if (timer.period_ms != 0) {
        timer.event = scheduler_.After(sim::Microseconds{timer.period_ms} * 1000,
                                       [this, id] { OnTimerDue(id); });
    }
    AdapterState* adapter = Adapter(timer.adapter);
    if (!adapter || adapter->halted) {
        Complain(timer.adapter, "timer fired for an adapter that is not running");
        return;
    }
    if (adapter->in_handler) {
        // This is a flag, not a count: a timer that comes due three times during one long handler
        // gets a single callback afterwards.
        timer.expiry_queued = true;
        return;
    }
    RunTimer(timer);
    RunDeferred(*adapter);
}

void Host::RunTimer(TimerState& timer) {
    AdapterState* adapter = Adapter(timer.adapter);
    if (!adapter) {
        return;
    }
    const PNDIS_TIMER_FUNCTION function = timer.function;
    void* context = timer.context;
    // The driver's function gets only its own context; the three system arguments are null and
    // must not be used.
    CallHandler(*adapter, [&] { function(nullptr, context, nullptr, nullptr); });
}

void Host::Stall(ULONG microseconds) {
    scheduler_.Stall(microseconds);
}

// ---- Configuration ----

void Host::OpenConfiguration(NDIS_STATUS* status, NDIS_HANDLE* handle, NDIS_HANDLE context) {
    *handle = 0;
    AdapterState* adapter = AdapterOfConfigurationContext(context);
    // A missing registry key fails the open just as an unknown context does, so the driver never
    // holds a handle to an absent key.
    if (!adapter || knobs.fail_open_configuration ||
        !registry_.KeyExists(adapter->description.registry_key)) {
        *status = NDIS_STATUS_FAILURE;
        return;
    }
    *handle = NewHandle();
    // The owning adapter is stored beside the configuration, which lets HeldResources report one
    // left open.
    configurations_.emplace(
        *handle, std::make_pair(adapter->handle,
                                std::make_unique<Configuration>(
                                    registry_, adapter->description.registry_key, family_)));
    *status = NDIS_STATUS_SUCCESS;
}

Configuration* Host::FindConfiguration(NDIS_HANDLE handle) {
    const auto found = configurations_.find(handle);
    if (found == configurations_.end()) {
        Complain(0, "use of a configuration handle that is not open");
        return nullptr;
    }
    return found->second.second.get();
}

// Erasing the entry destroys the Configuration, so a pointer obtained from FindConfiguration must
// not be kept past this call.
void Host::CloseConfiguration(NDIS_HANDLE handle) {
    if (configurations_.erase(handle) == 0) {
        Complain(0, "closed a configuration handle that is not open");
    }
}

// ---- NdisHost ----

NdisHost::NdisHost(sim::Scheduler& scheduler, win32::Registry& registry, WindowsVersion family)
    : host_(std::make_unique<Host>(scheduler, registry, family)) {}
// Defined here, where Host is a complete type, since the unique_ptr needs that to delete it.
NdisHost::~NdisHost() = default;

// Gives out the live settings, which the host consults at each call, so a fault can be switched on
// or off between two driver calls.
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
NDIS_HANDLE NdisHost::AddAdapter(AdapterDescription description, NDIS_STATUS* status) {
    return host_->AddAdapter(std::move(description), status);
}
void NdisHost::HaltAdapter(NDIS_HANDLE adapter) {
    host_->HaltAdapter(adapter);
}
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
    const AdapterState* state = host_->FindAdapter(adapter);
    return state && state->reset_pending;
}
// Null for an unknown adapter, before the driver has set its attributes, and again after a halt or
// a failed initialisation.
void* NdisHost::AdapterContext(NDIS_HANDLE adapter) const {
    const AdapterState* state = host_->FindAdapter(adapter);
    return state ? state->context : nullptr;
}
void NdisHost::RunAsHandler(NDIS_HANDLE adapter, const std::function<void()>& call) {
    host_->RunAsHandler(adapter, call);
}
// Makes the host current but marks no adapter as busy, so an interrupt or expiry during the call
// can enter the driver at once. No deferred work is run afterwards, unlike with RunAsHandler.
void NdisHost::RunInDriver(const std::function<void()>& call) {
    CurrentHostScope scope(host_.get());
    call();
}
const std::vector<ErrorLogEntry>& NdisHost::ErrorLog() const {
    return host_->error_log;
}
const std::vector<StatusIndication>& NdisHost::Indications() const {
    return host_->indications;
}
const std::vector<ResetCompletion>& NdisHost::ResetCompletions() const {
    return host_->reset_completions;
}
// This is the host's own growing list, as with the other records above, so references to its
// elements may go stale once the driver runs again.
const std::vector<Violation>& NdisHost::Violations() const {
    return host_->violations;
}
std::vector<LiveAllocation> NdisHost::LiveAllocations() const {
    return host_->Memory().Live();
}
std::vector<std::string> NdisHost::HeldResources(NDIS_HANDLE adapter) const {
    return host_->HeldResources(adapter);
}

}  // namespace hvw::ndis
