#pragma once

// The machine's table of our modules: each by its file name, with its exports by name, whether
// this machine has it installed, and the state one load of it keeps in a process (what a DLL
// keeps in its globals). KERNEL32.DLL is in every table from the start.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "win32/module_api.h"
#include "win32/process.h"
#include "win32/resource_module.h"
#include "win32/types.h"

namespace hvw::win32 {

struct ModuleExport {
    std::string name;
    FARPROC proc;
};

struct ModuleDefinition {
    std::string file_name;  // "HVXWCFG.CPL"
    std::vector<ModuleExport> exports{};
    // False for a module this machine lacks: loading it fails as for a missing file.
    bool installed = true;
    // Makes the state of a load into a process when the process first loads the module; it is
    // destroyed at the last FreeLibrary or when the process ends. It runs on the loading thread
    // and may call the machine (load another module, say). Null: the module keeps nothing.
    std::function<PerProcessState()> make_state{};
    // The dialog templates, menus, icons and strings the module file carries; null for none.
    std::shared_ptr<const ResourceModule> resources{};
};

// A make_state for a module whose per-process state is a default-constructed T.
template <typename T>
std::function<PerProcessState()> StateOf() {
    return [] { return PerProcessState{typeid(T), std::make_shared<T>()}; };
}

struct RegisteredModule {
    HMODULE handle;
    ModuleDefinition definition;

    // Null when there is no such export.
    const FARPROC* FindExport(std::string_view name) const;
};

class ModuleTable {
  public:
    // Names compare without case; a second module of the same name is a fault of the caller
    // (std::invalid_argument).
    HMODULE Add(ModuleDefinition module);
    // By file name as LoadLibraryA takes it: a path before it is dropped and a name without an
    // extension gets ".DLL".
    const RegisteredModule* Find(std::string_view file_name) const;
    const RegisteredModule* Find(HMODULE handle) const;

  private:
    std::vector<std::unique_ptr<RegisteredModule>> modules_;
};

// The file name of a module or program as the system looks it up: the last part of a path, with
// `default_extension` added when it has none.
std::string FileNameOf(std::string_view path, std::string_view default_extension);
// Whether two file names are the same to the system, which ignores case.
bool SameFileName(std::string_view a, std::string_view b);

}  // namespace hvw::win32
