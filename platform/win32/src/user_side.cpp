/*
 * Keeps the simulated user side's processes: one owner process made at construction, and
 * registered programs that Start turns into processes with a main thread of their own. Program
 * names are folded with Upper both when stored and when looked up, so the two places must stay in
 * step. At destruction the started threads are shut down before the owner exits.
 */
#include "win32/user_side.h"

#include <utility>

#include "command_line.h"
#include "kernel32_module.h"
#include "upper_case.h"
#include "win32/calling_thread.h"
#include "win32/process_api.h"
#include "win32/rich_edit.h"
#include "win32/thread.h"

namespace hvw::win32 {
UserSide::UserSide(sim::Scheduler& clock, win32::Registry& registry, WindowsVersion version)
    : clock_(clock), registry_(registry), version_(version), desktop_(clock) {
    modules_.Add(Kernel32Module(version));
    modules_.Add(RichEditModule());
    owner_ = std::make_shared<Process>(*this, NextId(), "", "", SW_SHOWDEFAULT);
    owner_->SetMainThread(std::make_shared<Thread>(*owner_, NextId()));
}

// Each running process ends on its own thread, in the order they started; the owner's process
// ends last, on this one.
UserSide::~UserSide() {
    // Set first, so that a program still running during shutdown gets null from Start and
    // processes_ does not grow under the loop below.
    shutting_down_ = true;
    for (const auto& process : processes_) {
        process->MainThread().ShutDown();
    }
    const OwnerScope scope(*this);
    owner_->Exit(0);
}

void UserSide::AddProgram(const std::string& file_name, ProgramEntry entry,
                          std::shared_ptr<const ResourceModule> resources) {
    // A second program under the same folded name replaces the first; processes already started
    // keep their own copy of the entry.
    programs_[Upper(file_name)] = Program{file_name, std::move(entry), std::move(resources)};
}

std::shared_ptr<Process> UserSide::Start(std::string_view command_line, WORD show_command,
                                         std::string_view program) {
    const std::string_view program_path = program.empty() ? ProgramWordOf(command_line) : program;
    const auto found = programs_.find(Upper(FileNameOf(program_path, ".EXE")));
    if (shutting_down_ || found == programs_.end()) {
        return nullptr;
    }
    auto process = std::make_shared<Process>(*this, NextId(), found->second.file_name,
                                             std::string(command_line), show_command);
    auto thread = std::make_shared<Thread>(*process, NextId(), turns_);
    process->SetMainThread(thread);
    process->SetImageResources(found->second.resources);
    processes_.push_back(process);
    // The thread body takes a raw pointer and relies on the reference in processes_ to keep the
    // process alive.
    thread->Start([process = process.get(), entry = found->second.entry] {
        const DWORD code =
            process->MainThread().RunEntry([&] { return static_cast<DWORD>(entry(*process)); });
        process->Exit(code);
    });
    thread->ScheduleResume();
    return process;
}

// Exited processes stay in processes_ and are passed over here; the owner matches by id alone.
std::shared_ptr<Process> UserSide::FindRunning(DWORD id) const {
    if (owner_->Id() == id) {
        return owner_;
    }
    for (const auto& process : processes_) {
        if (process->Id() == id && !process->HasExited()) {
            return process;
        }
    }
    return nullptr;
}

// Processes and threads draw from one counter in steps of four: after 100 comes 104.
DWORD UserSide::NextId() {
    const DWORD id = next_id_;
    next_id_ += 4;
    return id;
}

DWORD UserSide::NewRing0Handle() {
    const DWORD handle = next_ring0_handle_;
    next_ring0_handle_ += 0x20;
    return handle;
}

}  // namespace hvw::win32
