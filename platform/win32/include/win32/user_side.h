#pragma once

// The user side of one Windows machine: the programs and modules it has, the processes running
// them, the namespace of named kernel objects and the screen. Processes run one at a time on the
// machine's clock, handing the turn on when they wait. Destroying the user side ends every
// process still running: a blocked one unwinds its stack and ends as if it had called
// ExitProcess, so nothing is left behind.
//
// The scheduler's thread calls Win32 as the machine's owner inside an OwnerScope
// (win32/calling_thread.h): a test or hvwsim then has a process of its own, with a handle table,
// module loads and waits that run the clock.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sim/scheduler.h"
#include "sim/turns.h"
#include "win32/desktop.h"
#include "win32/kernel_object.h"
#include "win32/module_table.h"
#include "win32/process.h"
#include "win32/screen_log.h"
#include "win32/windows_version.h"

namespace hvw::ndis {
class ObjectNamespace;
}

namespace hvw::win32 {

class Registry;
class DiskOpener;
class ShellSide;

class UserSide {
  public:
    // The clock and the registry must outlive the user side.
    UserSide(sim::Scheduler& clock, Registry& registry, WindowsVersion version);
    ~UserSide();
    UserSide(const UserSide&) = delete;
    UserSide& operator=(const UserSide&) = delete;

    sim::Scheduler& Clock() const { return clock_; }
    win32::Registry& Registry() const { return registry_; }
    WindowsVersion Version() const { return version_; }

    // Our programs, by Windows file name ("HVXWSTA.EXE", any case): what a process can run.
    // `resources` are what the program file carries itself (its own dialogs, menus, icons).
    void AddProgram(const std::string& file_name, ProgramEntry entry,
                    std::shared_ptr<const ResourceModule> resources = nullptr);
    // Our modules: what LoadLibraryA finds.
    HMODULE AddModule(ModuleDefinition module) { return modules_.Add(std::move(module)); }
    const ModuleTable& Modules() const { return modules_; }

    // Starts the program the command line names (its first word, any path before the file name
    // dropped and ".EXE" added when it has no extension), or `program` when given, as
    // CreateProcessA does; null when no program has that name or the machine is shutting down.
    // The process runs from a top-level event due now.
    std::shared_ptr<Process> Start(std::string_view command_line, WORD show_command,
                                   std::string_view program = {});
    // Every process started, in order; ended ones stay.
    const std::vector<std::shared_ptr<Process>>& Processes() const { return processes_; }
    // A process still running; null for an id that names none.
    std::shared_ptr<Process> FindRunning(DWORD id) const;

    // The kernel's device names, which CreateFileA opens; none until the machine gives them.
    void SetDevices(ndis::ObjectNamespace& devices) { devices_ = &devices; }
    ndis::ObjectNamespace* Devices() const { return devices_; }

    ScreenLog& Screen() { return screen_; }
    const ScreenLog& Screen() const { return screen_; }
    // The windows, queues and menus of the machine's processes.
    Desktop& Windows() { return desktop_; }
    const Desktop& Windows() const { return desktop_; }

    // The shell's part of the machine (win32/shell_side.h): null until the machine attaches
    // one, which must outlive the user side.
    void AttachShell(ShellSide& shell, DiskOpener& disk) {
        shell_ = &shell;
        disk_ = &disk;
    }
    ShellSide* Shell() const { return shell_; }
    DiskOpener* Disk() const { return disk_; }

    // For the platform.
    Process& Owner() { return *owner_; }
    NamedObjects& Names() { return names_; }
    bool ShuttingDown() const { return shutting_down_; }
    // Ids for processes and threads share one sequence, as Windows's do.
    DWORD NextId();
    // A new ring-0 handle, as the 9x family's OpenVxDHandle gives one for an event.
    DWORD NewRing0Handle();

  private:
    sim::Scheduler& clock_;
    win32::Registry& registry_;
    WindowsVersion version_;
    sim::Turns turns_;
    // Named objects die with the handle tables of the processes, so the names outlive them.
    NamedObjects names_;
    struct Program {
        std::string file_name;
        ProgramEntry entry;
        std::shared_ptr<const ResourceModule> resources;
    };
    std::map<std::string, Program> programs_;  // by upper-case file name
    ModuleTable modules_;
    ndis::ObjectNamespace* devices_ = nullptr;
    ScreenLog screen_;
    ShellSide* shell_ = nullptr;
    DiskOpener* disk_ = nullptr;
    Desktop desktop_;  // outlives the processes, whose windows it drops as they end
    DWORD next_id_ = 0x40;
    DWORD next_ring0_handle_ = 0xC1000000;
    std::shared_ptr<Process> owner_;
    std::vector<std::shared_ptr<Process>> processes_;
    bool shutting_down_ = false;
};

}  // namespace hvw::win32
