// The NDIS host's adapters from loading the miniport to halt: registration, initialisation,
// reset, shutdown and PnP events, and the serialised calls into the driver.

#include "current_host.h"
#include "host_internal.h"
#include "win32/registry.h"

namespace hvw::ndis {
namespace {

// Minor version 1 is accepted on Windows XP only, so a driver asking for 5.1 on another family
// gets a bad version, while 5.0 is within the limit on each.
UCHAR HighestMinorVersion(WindowsVersion family) {
    return family == WindowsVersion::kWindowsXp ? 1 : 0;
}

}  // namespace

Host::Host(sim::Scheduler& scheduler, win32::Registry& registry, bus::Bus& bus,
           WindowsVersion family)
    : scheduler_(scheduler),
      registry_(registry),
      bus_(bus),
      family_(family),
      pool_([this](std::string what) { Complain(0, std::move(what)); }, knobs),
      packets_([this](std::string what) { Complain(0, std::move(what)); },
               [this] { return NewHandle(); }),
      io_(bus, [this](std::string what) { Complain(0, std::move(what)); }) {}

// The scheduler and bus outlive the host, and their callbacks hold this. Devices are withdrawn
// first, while the adapters still exist, then timer events, listeners and interrupt events are
// taken back.
Host::~Host() {
    for (auto& [handle, adapter] : adapters_) {
        WithdrawDevice(*adapter);
    }
    for (auto& [handle, timer] : timers_) {
        if (timer.event) {
            scheduler_.Cancel(*timer.event);
        }
    }
    for (auto& [handle, adapter] : adapters_) {
        bus_.SetInterruptListener(adapter->description.slot, nullptr);
        for (const std::optional<sim::EventId>& event :
             {adapter->line_sample, adapter->deferred_event}) {
            if (event) {
                scheduler_.Cancel(*event);
            }
        }
    }
}

AdapterState* Host::Adapter(NDIS_HANDLE handle) {
    const auto found = adapters_.find(handle);
    return found == adapters_.end() ? nullptr : found->second.get();
}

const AdapterState* Host::FindAdapter(NDIS_HANDLE handle) const {
    const auto found = adapters_.find(handle);
    return found == adapters_.end() ? nullptr : found->second.get();
}

// A null context matches nothing, and halted adapters are skipped, so an address the driver frees
// and uses again for a later adapter resolves to the later one.
NDIS_HANDLE Host::AdapterOfContext(const void* context) const {
    for (const auto& [handle, adapter] : adapters_) {
        if (context && adapter->context == context && !adapter->halted) {
            return handle;
        }
    }
    return 0;
}

void Host::SubmitAsHandler(NDIS_HANDLE handle, std::function<void(bool running)> call) {
    AdapterState* adapter = Adapter(handle);
    if (!adapter) {
        // With no adapter there is no queue to wait in, so the call runs at once on the caller's
        // stack.
        call(false);
        return;
    }
    adapter->work.Submit([this, handle, call = std::move(call)] {
        AdapterState* state = Adapter(handle);
        // Looked at when the work runs and not when it was submitted, as the adapter may be halted
        // while the work waits.
        if (!IsRunning(handle)) {
            call(false);
            return;
        }
        CallHandler(*state, [&] { call(true); });
    });
}

AdapterState* Host::AdapterOfConfigurationContext(NDIS_HANDLE context) {
    for (auto& [handle, adapter] : adapters_) {
        if (adapter->configuration_context == context) {
            return adapter.get();
        }
    }
    return nullptr;
}

NTSTATUS Host::LoadMiniport(const MINIPORT_IMAGE& image) {
    // Rounds the byte count up to whole max_align_t elements and zeroes the block: with 16-byte
    // elements, 20 bytes give (20 + 15) / 16 = 2.
    globals_ = std::make_unique<std::max_align_t[]>(
        (image.GlobalsSize + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
    DRIVER_OBJECT driver_object{static_cast<ULONG>(NewHandle())};
    NDIS_STRING registry_path =
        NDIS_STRING_CONST("\\Registry\\Machine\\System\\CurrentControlSet\\Services\\Miniport");
    // The entry has no adapter whose queue could serialise it, so it runs outside CallHandler and
    // only the current host is set, for the NDIS entry points the driver calls from here.
    CurrentHostScope scope(this);
    return image.Entry(&driver_object, &registry_path);
}

// Callers that need a status preset a failing one, since several ignore the result here and would
// return that preset if the handler did not run.
bool Host::CallHandler(AdapterState& adapter, const std::function<void()>& call) {
    CurrentHostScope scope(this);
    if (!adapter.work.RunHandler(call)) {
        Complain(adapter.handle, "handler re-entered");
        return false;
    }
    return true;
}

NDIS_HANDLE Host::AddAdapter(AdapterDescription description, NDIS_STATUS* status) {
    auto owned = std::make_unique<AdapterState>(scheduler_);
    AdapterState& adapter = *owned;
    adapter.handle = NewHandle();
    adapter.configuration_context = NewHandle();
    adapter.description = std::move(description);
    adapter.binding = std::make_unique<ProtocolBinding>(*this, adapter.handle);
    // Entered before InitializeHandler runs, because the driver may use both handles from within
    // it. Moving the unique_ptr leaves the state where it is, so the adapter reference stays
    // valid.
    adapters_.emplace(adapter.handle, std::move(owned));
    const NDIS_HANDLE handle = adapter.handle;
    bus_.SetInterruptListener(adapter.description.slot,
                              [this, handle] { ScheduleLineSample(handle); });

    // The adapter stays listed but neither initialized nor halted, so HaltAdapter and IsRunning
    // treat it as not running.
    if (!miniport_) {
        *status = NDIS_STATUS_FAILURE;
        return handle;
    }
    std::vector<NDIS_MEDIUM>& media = adapter.description.media;
    NDIS_STATUS open_error = NDIS_STATUS_SUCCESS;
    UINT selected = 0;
    NDIS_STATUS result = NDIS_STATUS_FAILURE;
    CallHandler(adapter, [&] {
        result = miniport_->InitializeHandler(&open_error, &selected, media.data(),
                                              static_cast<UINT>(media.size()), adapter.handle,
                                              adapter.configuration_context);
    });
    // The driver returns an index into media: with three entries, 0 to 2 are valid and 3 draws the
    // complaint. The adapter still counts as initialized.
    if (result == NDIS_STATUS_SUCCESS && selected >= media.size()) {
        Complain(handle, "selected medium index out of range");
    }
    adapter.initialized = result == NDIS_STATUS_SUCCESS;
    if (!adapter.initialized) {
        adapter.halted = true;
        adapter.context = nullptr;
        CheckReleased(adapter, "after failed initialisation");
    } else {
        PublishDevice(adapter);
    }
    *status = result;
    return handle;
}

void Host::HaltAdapter(NDIS_HANDLE handle) {
    AdapterState* adapter = Adapter(handle);
    if (!adapter || !adapter->initialized || adapter->halted) {
        Complain(handle, "halt of an adapter that is not running");
        return;
    }
    // Taken away before HaltHandler, so the device is gone by the time the driver gives up its
    // context.
    WithdrawDevice(*adapter);
    CallHandler(*adapter, [&] { miniport_->HaltHandler(adapter->context); });
    // Set only after the handler returns, so what the driver indicates while halting still reaches
    // the binding; the release checks come after that.
    adapter->halted = true;
    adapter->context = nullptr;
    CheckReleased(*adapter, "after halt");
    adapter->binding->CheckHalted();
    if (adapter->reset_pending) {
        Complain(handle, "halted with a reset still pending");
    }
}

NDIS_STATUS Host::ResetAdapter(NDIS_HANDLE handle, BOOLEAN* addressing_reset) {
    AdapterState* adapter = Adapter(handle);
    if (!adapter || !adapter->initialized || adapter->halted) {
        Complain(handle, "reset of an adapter that is not running");
        return NDIS_STATUS_FAILURE;
    }
    if (adapter->reset_pending) {
        // Only a complaint: the handler is still called for the overlapping reset.
        Complain(handle, "reset while another reset is pending");
    }
    NDIS_STATUS status = NDIS_STATUS_FAILURE;
    CallHandler(*adapter,
                [&] { status = miniport_->ResetHandler(addressing_reset, adapter->context); });
    if (status == NDIS_STATUS_PENDING) {
        adapter->reset_pending = true;
    }
    return status;
}

void Host::ShutdownAdapter(NDIS_HANDLE handle) {
    AdapterState* adapter = Adapter(handle);
    if (!adapter || !adapter->initialized || adapter->halted) {
        return;
    }
    // A handler in the 5.1 characteristics takes precedence and gets the adapter context;
    // otherwise the one registered at run time gets its own shutdown_context. With neither,
    // shutdown does nothing.
    if (registered_minor >= 1 && miniport_->AdapterShutdownHandler) {
        CallHandler(*adapter, [&] { miniport_->AdapterShutdownHandler(adapter->context); });
    } else if (adapter->shutdown_handler) {
        CallHandler(*adapter, [&] { adapter->shutdown_handler(adapter->shutdown_context); });
    }
}

void Host::NotifyPnPEvent(NDIS_HANDLE handle, NDIS_DEVICE_PNP_EVENT event, ULONG information) {
    AdapterState* adapter = Adapter(handle);
    if (!adapter || !adapter->initialized || adapter->halted || registered_minor < 1 ||
        !miniport_->PnPEventNotifyHandler) {
        return;
    }
    CallHandler(*adapter, [&] {
        miniport_->PnPEventNotifyHandler(adapter->context, event, &information, sizeof information);
    });
}

// Asks only that the adapter exist, so unlike SubmitAsHandler it also takes a halted adapter, and
// it makes the call at once instead of submitting it as work.
void Host::RunAsHandler(NDIS_HANDLE handle, const std::function<void()>& call) {
    AdapterState* adapter = Adapter(handle);
    if (!adapter) {
        return;
    }
    CallHandler(*adapter, call);
}

void Host::InitializeWrapper(NDIS_HANDLE* wrapper) {
    wrapper_ = NewHandle();
    wrapper_terminated_ = false;
    *wrapper = *wrapper_;
}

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
    if (characteristics->MajorNdisVersion != 5) {
        return NDIS_STATUS_BAD_VERSION;
    }
    const UCHAR minor = characteristics->MinorNdisVersion;
    // The knob lowers the ceiling to 0 on each attempt: 5.1 is refused even on Windows XP, and a
    // driver that tries again with 5.0 passes this check.
    const UCHAR highest = knobs.registration == RegistrationFault::kBadVersionFirst
                              ? 0
                              : HighestMinorVersion(family_);
    if (minor > highest) {
        return NDIS_STATUS_BAD_VERSION;
    }
    // InitializeHandler, HaltHandler and ResetHandler are later called without a null check, so a
    // registration lacking one is refused here.
    if (length < sizeof(NDIS_MINIPORT_CHARACTERISTICS) || !characteristics->InitializeHandler ||
        !characteristics->HaltHandler || !characteristics->ResetHandler) {
        return NDIS_STATUS_BAD_CHARACTERISTICS;
    }
    // Reached only after the checks pass, so a refused attempt leaves an earlier registration in
    // force.
    miniport_ = *characteristics;
    registered_minor = minor;
    return NDIS_STATUS_SUCCESS;
}

void Host::SetAttributes(NDIS_HANDLE handle, void* context) {
    AdapterState* adapter = Adapter(handle);
    if (!adapter) {
        Complain(handle, "attributes for an unknown adapter");
        return;
    }
    adapter->context = context;
}

void Host::RegisterShutdownHandler(NDIS_HANDLE handle, void* context,
                                   ADAPTER_SHUTDOWN_HANDLER handler) {
    if (AdapterState* adapter = Adapter(handle)) {
        adapter->shutdown_handler = handler;
        adapter->shutdown_context = context;
    }
}

void Host::DeregisterShutdownHandler(NDIS_HANDLE handle) {
    AdapterState* adapter = Adapter(handle);
    // A null shutdown_handler stands for none registered, so a second deregistration in a row ends
    // in the complaint.
    if (!adapter || !adapter->shutdown_handler) {
        Complain(handle, "deregistered a shutdown handler that was not registered");
        return;
    }
    adapter->shutdown_handler = nullptr;
    adapter->shutdown_context = nullptr;
}

}  // namespace hvw::ndis
