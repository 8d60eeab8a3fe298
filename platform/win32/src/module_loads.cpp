/*
 * Counts a process's references to its modules and ties each module's state to them: the first
 * Load makes the state, the last Free destroys it. Making or destroying a state may call back into
 * the same list, so those steps run when no iterator into it is still needed. Pinned entries
 * ignore Free and go only with UnloadAll.
 */
#include "module_loads.h"

#include <algorithm>
#include <utility>

namespace hvw::win32 {
namespace {

PerProcessState NoState() {
    return {typeid(void), nullptr};
}

}  // namespace

std::vector<ModuleLoads::Entry>::iterator ModuleLoads::Find(HMODULE handle) {
    return std::find_if(loads_.begin(), loads_.end(),
                        [handle](const Entry& load) { return load.module->handle == handle; });
}

void ModuleLoads::Pin(const RegisteredModule& module) {
    loads_.push_back({&module, 1, true, NoState()});
}

// The state is made before the load is listed: making it may load other modules.
void ModuleLoads::Load(const RegisteredModule& module) {
    const auto found = Find(module.handle);
    if (found != loads_.end()) {
        ++found->references;
        return;
    }
    const auto& make_state = module.definition.make_state;
    PerProcessState state = make_state ? make_state() : NoState();
    loads_.push_back({&module, 1, false, std::move(state)});
}

// The load leaves the list before its state dies: the state's end may free other modules.
bool ModuleLoads::Free(HMODULE handle) {
    const auto found = Find(handle);
    if (found == loads_.end()) {
        return false;
    }
    // The pin is tested first, so a pinned entry's count is not lowered and cannot reach zero.
    if (found->pinned || --found->references > 0) {
        return true;
    }
    PerProcessState ending = std::move(found->state);
    loads_.erase(found);
    ending.object.reset();
    return true;
}

bool ModuleLoads::IsLoaded(HMODULE handle) const {
    return std::any_of(loads_.begin(), loads_.end(),
                       [handle](const Entry& load) { return load.module->handle == handle; });
}

void* ModuleLoads::StateOf(std::type_index type) const {
    for (const Entry& load : loads_) {
        // Entries without state hold a null object and are skipped, whatever type is asked for.
        if (load.state.object && load.state.type == type) {
            return load.state.object.get();
        }
    }
    return nullptr;
}

void ModuleLoads::UnloadAll() {
    // The list is read afresh on each turn, because a dying state may free other modules and
    // shorten it.
    while (!loads_.empty()) {
        PerProcessState ending = std::move(loads_.back().state);
        loads_.pop_back();
        ending.object.reset();
    }
}

}  // namespace hvw::win32
