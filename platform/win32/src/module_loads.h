#pragma once

// The modules loaded into one process, in load order, each with its reference count and the
// state its load keeps there.

#include <typeindex>
#include <vector>

#include "win32/module_table.h"

namespace hvw::win32 {

class ModuleLoads {
  public:
    ModuleLoads() = default;
    ModuleLoads(const ModuleLoads&) = delete;
    ModuleLoads& operator=(const ModuleLoads&) = delete;

    // Loaded for the process's whole life, as the system's own modules are.
    void Pin(const RegisteredModule& module);
    // One more reference; the first makes the module's state.
    void Load(const RegisteredModule& module);
    // One reference less; the last destroys the state. False when the module is not loaded.
    bool Free(HMODULE handle);
    bool IsLoaded(HMODULE handle) const;
    // The state of type `type` of a loaded module; null when none has it.
    void* StateOf(std::type_index type) const;
    // Every load goes, last loaded first.
    void UnloadAll();

  private:
    struct Entry {
        const RegisteredModule* module;
        unsigned references;
        bool pinned;
        PerProcessState state;
    };

    std::vector<Entry>::iterator Find(HMODULE handle);

    std::vector<Entry> loads_;
};

}  // namespace hvw::win32
