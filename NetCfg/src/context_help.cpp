/*
 * Loads the context help library and calls its CSHInitialize if there is one; the caller gets the
 * library's handle even without that export, and 0 when loading fails.
 */
#include "hvxwcfg/context_help.h"

HMODULE LoadContextHelp(LPCSTR help_file, DWORD flag) {
    const HMODULE library = LoadLibraryA(hvxwcfg::kContextHelpLibrary);
    if (library == 0) {
        return 0;
    }
    auto* initialize = hvw::win32::ProcAs<hvxwcfg::CSHInitializeFunction>(
        GetProcAddress(library, "CSHInitialize"));
    if (initialize != nullptr) {
        initialize(help_file, flag);
    }
    return library;
}
