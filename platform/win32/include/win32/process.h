#pragma once

// One emulated process: the program it runs, its command line, its main thread, and what Windows
// keeps per process and drops when it ends: its handles, its module loads, and typed state slots
// for what a program or a library keeps per process, which system code never keeps in globals.
// The process object is waitable, signalled once the process has ended.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "win32/kernel_object.h"
#include "win32/types.h"
#include "win32/waitable.h"

namespace hvw::win32 {

class ModuleLoads;
class ResourceModule;
class Process;
class Thread;
class UserSide;

// A program of ours, started by its Windows file name; it answers its exit code.
using ProgramEntry = std::function<int(Process& process)>;

// One typed object kept for a process.
struct PerProcessState {
    std::type_index type;
    std::shared_ptr<void> object;
};

class Process final : public KernelObject, public Waitable {
  public:
    Process(UserSide& user, DWORD id, std::string image_name, std::string command_line,
            WORD show_command);
    ~Process() override;

    DWORD Id() const { return id_; }
    // The file name the program table knows it by ("HVXWSTA.EXE").
    const std::string& ImageName() const { return image_name_; }
    // Whole, program name first, as it was given.
    const std::string& CommandLine() const { return command_line_; }
    // What follows the program name and its blanks, as WinMain is given it.
    std::string_view Arguments() const;
    // How the program is asked to show its window (SW_...).
    WORD ShowCommand() const { return show_command_; }
    // The program's own module, as GetModuleHandleA(nullptr) answers it, and the resources its
    // file carries (null for none).
    HMODULE Image() const;
    const ResourceModule* ImageResources() const { return image_resources_.get(); }
    std::optional<DWORD> ExitCode() const { return exit_code_; }
    bool HasExited() const { return exit_code_.has_value(); }
    UserSide& User() const { return user_; }
    Thread& MainThread() const { return *main_thread_; }
    const std::shared_ptr<Thread>& MainThreadObject() const { return main_thread_; }

    // The process's T, made at the first call and destroyed when the process ends, newest first.
    template <typename T>
    T& State() {
        for (const PerProcessState& state : states_) {
            if (state.type == typeid(T)) {
                return *static_cast<T*>(state.object.get());
            }
        }
        auto object = std::make_shared<T>();
        T& state = *object;
        states_.push_back({typeid(T), std::move(object)});
        return state;
    }
    // The state of the module loaded into this process whose state is a T: a library's export
    // reaches its per-process globals this way. Calling it where no such module is loaded is a
    // fault of the platform and stops the run.
    template <typename T>
    T& ModuleState() {
        return *static_cast<T*>(ModuleStateOf(typeid(T)));
    }

    bool IsSignalledFor(const Thread& waiter) const override;
    Waitable* AsWaitable() override { return this; }

    // The rest is for the platform.
    HandleTable& Handles() { return handles_; }
    ModuleLoads& Modules() { return *modules_; }
    void SetMainThread(std::shared_ptr<Thread> thread) { main_thread_ = std::move(thread); }
    void SetImageResources(std::shared_ptr<const ResourceModule> resources) {
        image_resources_ = std::move(resources);
    }
    // The end of the process, on its own thread: its state slots go (newest first), then its
    // module loads (last loaded first), the mutexes its thread owns are abandoned, its handles
    // are closed, and the process and its thread are signalled.
    void Exit(DWORD code);

  private:
    void* ModuleStateOf(std::type_index type);
    void DestroyStates();

    UserSide& user_;
    DWORD id_;
    std::string image_name_;
    std::string command_line_;
    WORD show_command_;
    std::shared_ptr<Thread> main_thread_;
    std::shared_ptr<const ResourceModule> image_resources_;
    std::vector<PerProcessState> states_;
    std::unique_ptr<ModuleLoads> modules_;
    HandleTable handles_;
    std::optional<DWORD> exit_code_;
};

}  // namespace hvw::win32
