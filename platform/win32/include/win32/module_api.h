#pragma once

// Run-time loading of modules: LoadLibraryA, FreeLibrary, GetProcAddress and GetModuleHandleA
// against the machine's table of our modules (win32/module_table.h). A module handle is a 32-bit
// id, the same in every process. An export's address keeps the type of the function behind it,
// so a caller asks for the type it means to call (ProcAs) and gets nothing for a wrong one,
// never a call through a mistaken signature.

#include <typeinfo>

#include "win32/types.h"

// What GetProcAddress answers: the export's function, with its type's identity.
struct FARPROC {
    void (*function)() = nullptr;
    const std::type_info* type = nullptr;

    explicit operator bool() const { return function != nullptr; }
};

// A name without an extension gets ".DLL"; a path before the file name is not looked at.
// Failures answer 0 (FALSE) with ERROR_MOD_NOT_FOUND; an unknown export ERROR_PROC_NOT_FOUND.
HMODULE LoadLibraryA(LPCSTR lpLibFileName);
BOOL FreeLibrary(HMODULE hLibModule);
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
// A null name answers the program's own module. Takes no reference.
HMODULE GetModuleHandleA(LPCSTR lpModuleName);

namespace hvw::win32 {

// An export's address, as a module's table lists it.
template <typename Function>
FARPROC ProcOf(Function* function) {
    return FARPROC{reinterpret_cast<void (*)()>(function), &typeid(Function)};
}

// The export as a `Function*`; null when there is none or it has another type.
template <typename Function>
Function* ProcAs(FARPROC proc) {
    if (!proc || *proc.type != typeid(Function)) {
        return nullptr;
    }
    return reinterpret_cast<Function*>(proc.function);
}

}  // namespace hvw::win32
