/*
 * Ties a process's modules, their states, its handles and its main thread to one lifetime. The
 * constructor pins KERNEL32, ModuleStateOf hands out the states of loaded modules, and Exit takes
 * everything down in a fixed order before it wakes the waiters.
 */
#include "win32/process.h"

#include <utility>

#include "command_line.h"
#include "module_loads.h"
#include "platform_fault.h"
#include "win32/thread.h"
#include "win32/user_side.h"

namespace hvw::win32 {
namespace {

// Where a program's image is loaded, as GetModuleHandleA(nullptr) answers it.
constexpr HMODULE kImageBase = 0x00400000;

}  // namespace

Process::Process(UserSide& user, DWORD id, std::string image_name, std::string command_line,
                 WORD show_command)
    : user_(user),
      id_(id),
      image_name_(std::move(image_name)),
      command_line_(std::move(command_line)),
      show_command_(show_command),
      modules_(std::make_unique<ModuleLoads>()) {
    modules_->Pin(*user.Modules().Find("KERNEL32.DLL"));
}

Process::~Process() = default;

std::string_view Process::Arguments() const {
    return ArgumentsOf(command_line_);
}

HMODULE Process::Image() const {
    return kImageBase;
}

bool Process::IsSignalledFor(const Thread& /*waiter*/) const {
    return HasExited();
}

void* Process::ModuleStateOf(std::type_index type) {
    void* const state = modules_->StateOf(type);
    if (state == nullptr) {
        PlatformFault("a module's state was asked for in a process that has not loaded it");
    }
    return state;
}

// A state's end may make another state, which then goes in turn.
void Process::DestroyStates() {
    // Each state is popped before it is destroyed, so one that its destructor adds lands on a
    // consistent list and goes in the next pass. The last made ends first.
    while (!states_.empty()) {
        PerProcessState ending = std::move(states_.back());
        states_.pop_back();
        ending.object.reset();
    }
}

void Process::Exit(DWORD code) {
    user_.Windows().EndThread(*main_thread_);
    DestroyStates();
    modules_->UnloadAll();
    main_thread_->AbandonMutexes();
    handles_.CloseAll();
    // Stored before the waiters wake, so they find the final code.
    exit_code_ = code;
    main_thread_->MarkEnded();
    WakeWaiters();
}

}  // namespace hvw::win32
