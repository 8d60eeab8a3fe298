/*
 * Describes the library as a module named HVXWIOC.DLL, pairing exported names with function
 * addresses and giving ProcessData as the type its state is made from.
 */
#include "hvxwioc/module.h"

#include "hvxwioc/hvxwioc.h"
#include "win32/module_api.h"

namespace hvxwioc {

using hvw::win32::ProcOf;

hvw::win32::ModuleDefinition Module() {
    // Designated initializers must keep the order in which ModuleDefinition declares its fields.
    // The export names are plain strings that the compiler does not compare with the functions
    // beside them, so a mismatched pair still builds.
    return {.file_name = "HVXWIOC.DLL",
            .exports = {{"MacGetNames", ProcOf(&MacGetNames)},
                        {"MacGetNamesEx", ProcOf(&MacGetNamesEx)},
                        {"MacFreeNames", ProcOf(&MacFreeNames)},
                        {"MacFindFirstMatch", ProcOf(&MacFindFirstMatch)},
                        {"MacFindFirstMatchEx", ProcOf(&MacFindFirstMatchEx)},
                        {"MacOpen", ProcOf(&MacOpen)},
                        {"MacIoctl", ProcOf(&MacIoctl)},
                        {"MacClose", ProcOf(&MacClose)},
                        {"MacEventCreate", ProcOf(&MacEventCreate)},
                        {"MacEventDestroy", ProcOf(&MacEventDestroy)},
                        {"MacEventWait", ProcOf(&MacEventWait)},
                        {"MacMemorySize", ProcOf(&MacMemorySize)},
                        {"MacMemoryAllocate", ProcOf(&MacMemoryAllocate)},
                        {"MacMemoryFree", ProcOf(&MacMemoryFree)},
                        {"MacMessageCreateQueue", ProcOf(&MacMessageCreateQueue)},
                        {"MacMessageDestroyQueue", ProcOf(&MacMessageDestroyQueue)}},
            .installed = true,
            .make_state = hvw::win32::StateOf<ProcessData>()};
}

}  // namespace hvxwioc
