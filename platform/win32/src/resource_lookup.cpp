/*
 * Finds the resource set behind a module handle and turns a Win32 name argument into a search key.
 * Handle 0 and the image's own handle both mean the running program; others are looked up in the
 * process's module table.
 */
#include "resource_lookup.h"

#include <cstdint>

#include "win32/calling_thread.h"
#include "win32/dialog_api.h"
#include "win32/module_table.h"
#include "win32/process.h"
#include "win32/user_side.h"

namespace hvw::win32 {

const ResourceModule* ResourcesOf(HINSTANCE instance) {
    Process& process = CallingProcess();
    if (instance == 0 || instance == process.Image()) {
        return process.ImageResources();
    }
    const RegisteredModule* module = process.User().Modules().Find(instance);
    return module ? module->definition.resources.get() : nullptr;
}

NameOrOrdinal ResourceName(LPCSTR name) {
    // An ordinal is a small number stored in the pointer, so this test must come before the
    // pointer is read as text.
    if (IS_INTRESOURCE(name)) {
        return static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
    }
    return NameFromText(name);
}

}  // namespace hvw::win32
