#pragma once

// NDW32N50 as a machine has it installed: the machine's pieces its kernel part reaches (the
// registry, the clock, the NDIS host and the adapters NDIS runs) and the ways its installation
// can be broken. One per machine; each process that loads the library keeps its own state over it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ndis/host.h"
#include "sim/scheduler.h"
#include "win32/registry.h"
#include "win32/windows_version.h"

namespace hvw::ndw32n50 {

// An adapter NDIS has running: the key it read the parameters from, and its handle in the host.
struct RunningAdapter {
    std::string registry_key;
    NDIS_HANDLE adapter = 0;
};

// The library's own failures, off by default.
struct LibraryKnobs {
    bool kernel_part_missing = false;  // its kernel part's file is not there: error 2
    bool no_rights_to_load = false;    // the user may not load a driver: error 5
    // The kernel part loads but refuses to start, with this Win32 error code.
    std::optional<DWORD> start_failure;
};

class Installation {
  public:
    using AdapterList = std::function<std::vector<RunningAdapter>()>;

    Installation(win32::WindowsVersion version, win32::Registry& registry,
                 sim::Scheduler& scheduler, ndis::NdisHost& host, AdapterList adapters)
        : version_(version),
          registry_(registry),
          scheduler_(scheduler),
          host_(host),
          adapters_(std::move(adapters)) {}

    win32::WindowsVersion Version() const { return version_; }
    win32::Registry& Registry() const { return registry_; }
    sim::Scheduler& Scheduler() const { return scheduler_; }
    ndis::NdisHost& Host() const { return host_; }
    std::vector<RunningAdapter> Adapters() const { return adapters_(); }

    LibraryKnobs& Knobs() { return knobs_; }
    const LibraryKnobs& Knobs() const { return knobs_; }

  private:
    win32::WindowsVersion version_;
    win32::Registry& registry_;
    sim::Scheduler& scheduler_;
    ndis::NdisHost& host_;
    AdapterList adapters_;
    LibraryKnobs knobs_;
};

}  // namespace hvw::ndw32n50
