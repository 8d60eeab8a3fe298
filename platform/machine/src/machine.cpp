/*
 * Assembles a simulated computer from a clock, a radio medium, a bus, a registry, a driver host
 * and a user side, where the clock and the medium may be borrowed from the caller. A station goes
 * through two steps: AddStation plugs its card in and records what the installation wrote, and
 * BootStation later turns that record into an adapter of the host. The nonzero adapter handle left
 * by the second step is what marks a station as booted.
 */
#include "machine/machine.h"

#include "hvxwioc/module.h"
#include "machine/default_registry.h"
#include "machine/installer.h"
#include "ndw32n50/module.h"

namespace hvw::machine {
namespace {

// Where the machine's firmware puts a card: the resources its profile names.
bus::Placement PlacementOf(const card::CardProfile& profile) {
    // PCI is also the fallback: a profile whose bus is neither ISA nor PCMCIA is placed as PCI.
    bus::BusKind kind = bus::BusKind::kPci;
    if (profile.bus == card::CardBus::kIsa) {
        kind = bus::BusKind::kIsa;
    } else if (profile.bus == card::CardBus::kPcmcia) {
        kind = bus::BusKind::kPcCard;
    }
    return {kind, profile.io_base, profile.memory_base, profile.interrupt_line};
}

}  // namespace

Machine::Machine(win32::WindowsVersion version, DriverPackage driver)
    : Machine(std::make_unique<sim::Scheduler>(), nullptr, nullptr, version, std::move(driver)) {}

// Only the clock is shared here; the machine still makes a medium of its own, run by that clock.
Machine::Machine(sim::Scheduler& shared_clock, win32::WindowsVersion version, DriverPackage driver)
    : Machine(nullptr, &shared_clock, nullptr, version, std::move(driver)) {}

Machine::Machine(sim::Scheduler& shared_clock, air::Medium& shared_air,
                 win32::WindowsVersion version, DriverPackage driver)
    : Machine(nullptr, &shared_clock, &shared_air, version, std::move(driver)) {}

// The other constructors end here, passing either an own clock or a shared one; with both null
// there would be nothing to bind. Members are initialised in the order the class declares them, so
// own_clock_ must be declared before scheduler_ and own_air_ before air_. The callback given to
// ndw32n50_ captures this, which ties it to the machine's address.
Machine::Machine(std::unique_ptr<sim::Scheduler> own_clock, sim::Scheduler* shared_clock,
                 air::Medium* shared_air, win32::WindowsVersion version, DriverPackage driver)
    : own_clock_(std::move(own_clock)),
      scheduler_(shared_clock ? *shared_clock : *own_clock_),
      own_air_(shared_air ? nullptr : std::make_unique<air::Medium>(scheduler_)),
      air_(shared_air ? *shared_air : *own_air_),
      version_(version),
      driver_(std::move(driver)),
      host_(scheduler_, registry_, bus_, version),
      ndw32n50_(version, registry_, scheduler_, host_, [this] { return BootedAdapters(); }),
      vxd_(win32::IsWindows9x(version) ? std::make_unique<vxd::VxdKernel>(objects_, host_)
                                       : nullptr),
      shell_(version),
      user_(scheduler_, registry_, version),
      person_(user_, shell_) {
    shell_.AttachTo(user_);
    host_.PublishDevicesIn(objects_);
    // Null on the NT family, where no VxD kernel is made.
    host_.SetVxdKernel(vxd_.get());
    user_.SetDevices(objects_);
    user_.AddModule(hvxwioc::Module());
    AddDefaultRegistry(registry_, version_);
    // Done in the constructor, so the wipe rule stands before LoadDriver can hand the image to the
    // host.
    for (const ULONG tag : driver_.wiped_pool_tags) {
        host_.RequireWipeOnFree(tag);
    }
    user_.AddModule(ndw32n50::ModuleDefinitionFor(ndw32n50_));
}

// The count of stations so far becomes the instance, so the first is 0 and the registry names
// follow the order of adding. Each station has its own heap allocation, so the returned reference
// survives later additions.
Station& Machine::AddStation(const card::CardProfile& profile) {
    const auto instance = static_cast<unsigned>(stations_.size());
    auto& station =
        *stations_.emplace_back(std::make_unique<Station>(scheduler_, profile, instance));
    station.card.AttachRadio(air_);
    station.slot = bus_.Attach(station.card.BusDevice(), PlacementOf(profile));
    InstalledAdapter installed =
        InstallAdapter(registry_, {version_, &driver_, &profile, instance});
    station.key = std::move(installed.key);
    station.description.name = std::move(installed.name);
    // Empty except on 2000 and XP, the only installation that names a device key.
    station.device_instance_id = std::move(installed.device_instance_id);
    return station;
}

air::AccessPoint& Machine::AddAccessPoint(air::AccessPointConfig config) {
    air::AccessPoint& ap =
        *access_points_.emplace_back(std::make_unique<air::AccessPoint>(air_, std::move(config)));
    wired_sides_.push_back(std::make_unique<air::WiredSegment>(ap));
    return ap;
}

air::IbssPeer& Machine::AddIbssPeer(air::IbssPeerConfig config) {
    return *peers_.emplace_back(std::make_unique<air::IbssPeer>(air_, std::move(config)));
}

// The earlier monitor is dropped before the new one opens, so a failed call leaves the machine
// with no capture rather than the previous one.
bool Machine::AttachPcap(const std::string& path) {
    pcap_.reset();
    auto monitor = std::make_unique<air::PcapMonitor>(air_, path);
    if (!monitor->Ok()) {
        return false;
    }
    pcap_ = std::move(monitor);
    return true;
}

NTSTATUS Machine::LoadDriver() {
    const NTSTATUS status = host_.LoadMiniport(driver_.image);
    // Any status other than NDIS_STATUS_SUCCESS counts as not loaded.
    driver_loaded_ = status == NDIS_STATUS_SUCCESS;
    return status;
}

// The one place an adapter is created: what the host learns about the station comes from here.
NDIS_STATUS Machine::BootStation(Station& station) {
    // A copy, because the host takes it by move while the station keeps its description for
    // another boot.
    ndis::AdapterDescription description = station.description;
    description.slot = station.slot;
    description.registry_key = station.key;
    NDIS_STATUS status = NDIS_STATUS_FAILURE;
    station.adapter = host_.AddAdapter(std::move(description), &status);
    return status;
}

// Built afresh on each call, so the interface library sees stations booted after it was made. With
// two stations added and one booted, the list has one entry.
std::vector<ndw32n50::RunningAdapter> Machine::BootedAdapters() const {
    std::vector<ndw32n50::RunningAdapter> adapters;
    for (const auto& station : stations_) {
        if (station->adapter != 0) {
            adapters.push_back({station->key, station->adapter});
        }
    }
    return adapters;
}

}  // namespace hvw::machine
