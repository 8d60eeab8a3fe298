/*
 * Implements the module calls over two tables: the user side's registry of known modules and the
 * calling process's list of those it has loaded. A name or handle is looked up in the first, and
 * the second holds the reference counts. Failures set the last error and return 0, FALSE or an
 * empty procedure.
 */
#include "win32/module_api.h"

#include "module_loads.h"
#include "win32/calling_thread.h"
#include "win32/last_error.h"
#include "win32/module_table.h"
#include "win32/user_side.h"

HMODULE LoadLibraryA(LPCSTR lpLibFileName) {
    hvw::win32::Process& process = hvw::win32::CallingProcess();
    const hvw::win32::RegisteredModule* const module =
        lpLibFileName ? process.User().Modules().Find(lpLibFileName) : nullptr;
    if (module == nullptr || !module->definition.installed) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    process.Modules().Load(*module);
    return module->handle;
}

BOOL FreeLibrary(HMODULE hLibModule) {
    if (!hvw::win32::CallingProcess().Modules().Free(hLibModule)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

// The programs export nothing: their own module has no procedures to find.
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
    hvw::win32::Process& process = hvw::win32::CallingProcess();
    // Handle 0 and the process's own image pass this check without being in the load list, and end
    // in ERROR_PROC_NOT_FOUND below when the table has no entry for them.
    if (hModule != 0 && hModule != process.Image() && !process.Modules().IsLoaded(hModule)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return {};
    }
    const hvw::win32::RegisteredModule* const module = process.User().Modules().Find(hModule);
    const FARPROC* const proc = module && lpProcName ? module->FindExport(lpProcName) : nullptr;
    if (proc == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return {};
    }
    return *proc;
}

HMODULE GetModuleHandleA(LPCSTR lpModuleName) {
    hvw::win32::Process& process = hvw::win32::CallingProcess();
    if (lpModuleName == nullptr ||
        hvw::win32::SameFileName(hvw::win32::FileNameOf(lpModuleName, ".DLL"),
                                 process.ImageName())) {
        return process.Image();
    }
    const hvw::win32::RegisteredModule* const module = process.User().Modules().Find(lpModuleName);
    // Being registered is not enough here: the process must have loaded the module, and no
    // reference is added.
    if (module == nullptr || !process.Modules().IsLoaded(module->handle)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    return module->handle;
}
