/*
 * Describes the library as a loadable module: its file name, its table of exports and a factory
 * for the state each process gets. The exports reach that state again through the calling process.
 */
#include <memory>

#include "ndw32n50/module.h"
#include "ndw32n50/request_library.h"

namespace hvw::ndw32n50 {

win32::ModuleDefinition ModuleDefinitionFor(Installation& installation) {
    win32::ModuleDefinition module;
    module.file_name = kModuleFileName;
    module.exports = {
        {"W32N_IsWindowsNT", win32::ProcOf(&W32N_IsWindowsNT)},
        {"W32N_IsWindows95", win32::ProcOf(&W32N_IsWindows95)},
        {"W32N_OSGetPlatformVersion", win32::ProcOf(&W32N_OSGetPlatformVersion)},
        {"W32N_GetAdapterRegistryInfo", win32::ProcOf(&W32N_GetAdapterRegistryInfo)},
        {"W32N_OpenAdapterA", win32::ProcOf(&W32N_OpenAdapterA)},
        {"W32N_CloseAdapter", win32::ProcOf(&W32N_CloseAdapter)},
        {"W32N_GetLastError", win32::ProcOf(&W32N_GetLastError)},
        {"W32N_MakeNdisRequest", win32::ProcOf(&W32N_MakeNdisRequest)},
    };
    // The installation is captured by reference and must outlive the definition. The typeid has to
    // name the same type that the exports ask ModuleState for.
    module.make_state = [&installation] {
        return win32::PerProcessState{typeid(RequestLibrary),
                                      std::make_shared<RequestLibrary>(installation)};
    };
    return module;
}

}  // namespace hvw::ndw32n50
