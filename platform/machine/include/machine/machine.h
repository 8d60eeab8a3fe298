#pragma once

// One simulated Windows machine: its clock and air (its own, or shared with other machines), the
// registry of a fresh installation of its release, the NDIS host running one driver, our
// stations plugged into it, their cards on the air beside the access points (with the wired
// hosts behind them), IBSS peers and monitor the machine was given, and the user side where
// processes run, with the driver interface library HVXWIOC.DLL among its modules. Each piece
// keeps its own state; the machine owns and joins them.

#include <memory>
#include <string>
#include <vector>

#include "air/access_point.h"
#include "air/ibss_peer.h"
#include "air/medium.h"
#include "air/pcap_monitor.h"
#include "air/wired_segment.h"
#include "bus/bus.h"
#include "machine/driver_package.h"
#include "machine/station.h"
#include "ndis/host.h"
#include "ndis/object_namespace.h"
#include "ndw32n50/installation.h"
#include "sim/scheduler.h"
#include "vxd/vxd_kernel.h"
#include "win32/registry.h"
#include "win32/operator.h"
#include "win32/shell_side.h"
#include "win32/user_side.h"
#include "win32/windows_version.h"

namespace hvw::machine {

class Machine {
  public:
    Machine(win32::WindowsVersion version, DriverPackage driver);
    // On a clock shared with other machines, which must outlive this one.
    Machine(sim::Scheduler& shared_clock, win32::WindowsVersion version, DriverPackage driver);
    // On a clock and air shared with other machines; both must outlive this one.
    Machine(sim::Scheduler& shared_clock, air::Medium& shared_air, win32::WindowsVersion version,
            DriverPackage driver);
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    sim::Scheduler& Scheduler() const { return scheduler_; }
    win32::Registry& Registry() { return registry_; }
    const win32::Registry& Registry() const { return registry_; }
    ndis::NdisHost& Host() { return host_; }
    const ndis::NdisHost& Host() const { return host_; }
    win32::WindowsVersion Version() const { return version_; }
    air::Medium& Air() const { return air_; }
    const DriverPackage& Driver() const { return driver_; }
    // The kernel's device names, which CreateFile opens.
    ndis::ObjectNamespace& Objects() { return objects_; }
    // The Windows 9x kernel's virtual devices; none on the NT family.
    vxd::VxdKernel* Vxd() { return vxd_.get(); }
    const vxd::VxdKernel* Vxd() const { return vxd_.get(); }
    win32::UserSide& User() { return user_; }
    const win32::UserSide& User() const { return user_; }
    // The shell beside the user side (disk, services, tray, file dialogs), and the person at the
    // machine. The disk has no drive until one is attached.
    win32::ShellSide& Shell() { return shell_; }
    const win32::ShellSide& Shell() const { return shell_; }
    win32::Operator& Person() { return person_; }
    const win32::Operator& Person() const { return person_; }

    // Others on the air, for as long as the machine lives. Each access point bridges to its own
    // wired segment, empty until hosts are added to it.
    air::AccessPoint& AddAccessPoint(air::AccessPointConfig config);
    // The wired side of access point `index`, in the order they were added.
    air::WiredSegment& WiredSide(std::size_t index) { return *wired_sides_.at(index); }
    air::IbssPeer& AddIbssPeer(air::IbssPeerConfig config);
    const std::vector<std::unique_ptr<air::AccessPoint>>& AccessPoints() const {
        return access_points_;
    }
    const std::vector<std::unique_ptr<air::IbssPeer>>& IbssPeers() const { return peers_; }
    // Writes everything on the air from now on to a pcap file; false when it cannot be opened.
    bool AttachPcap(const std::string& path);
    air::PcapMonitor* Pcap() const { return pcap_.get(); }

    // Plugs a card in, puts it on the air and installs it as the next adapter instance.
    Station& AddStation(const card::CardProfile& profile);
    const std::vector<std::unique_ptr<Station>>& Stations() const { return stations_; }

    // Runs the driver's DriverEntry; answers its status. One driver per machine.
    NTSTATUS LoadDriver();
    bool DriverLoaded() const { return driver_loaded_; }
    // Creates the station's adapter in the NDIS host and initialises it.
    NDIS_STATUS BootStation(Station& station);

    // The NDIS request library as this machine has it installed, over its booted stations.
    ndw32n50::Installation& Ndw32n50() { return ndw32n50_; }

  private:
    Machine(std::unique_ptr<sim::Scheduler> own_clock, sim::Scheduler* shared_clock,
            air::Medium* shared_air, win32::WindowsVersion version, DriverPackage driver);
    std::vector<ndw32n50::RunningAdapter> BootedAdapters() const;

    std::unique_ptr<sim::Scheduler> own_clock_;
    sim::Scheduler& scheduler_;
    // The air outlives everything on it: the cards, access points, peers and the monitor.
    std::unique_ptr<air::Medium> own_air_;
    air::Medium& air_;
    std::vector<std::unique_ptr<air::AccessPoint>> access_points_;
    std::vector<std::unique_ptr<air::WiredSegment>> wired_sides_;  // gone before their APs
    std::vector<std::unique_ptr<air::IbssPeer>> peers_;
    std::unique_ptr<air::PcapMonitor> pcap_;
    win32::WindowsVersion version_;
    DriverPackage driver_;
    win32::Registry registry_;
    // The stations' cards outlive the bus they sit on, and the bus the host that drives them.
    std::vector<std::unique_ptr<Station>> stations_;
    bus::Bus bus_;
    ndis::ObjectNamespace objects_;  // outlives the host and the kernel, whose devices it names
    ndis::NdisHost host_;
    ndw32n50::Installation ndw32n50_;
    std::unique_ptr<vxd::VxdKernel> vxd_;
    bool driver_loaded_ = false;
    win32::ShellSide shell_;
    // Its processes end before anything they reach goes.
    win32::UserSide user_;
    win32::Operator person_;
};

}  // namespace hvw::machine
