/*
 * Finds a dialog template by running the find, load and lock resource calls in turn, after turning
 * a name or an ordinal into the one LPCSTR form they take.
 */
#include "resource_access.h"

namespace hvw::mfc {

LPCSTR ResourceArgument(const win32::NameOrOrdinal& name) {
    return name.IsOrdinal() ? MAKEINTRESOURCEA(name.Ordinal()) : name.Name().c_str();
}

const win32::DialogTemplate* FindDialogTemplate(HINSTANCE module,
                                                const win32::NameOrOrdinal& name) {
    const HRSRC found = FindResourceA(module, ResourceArgument(name), MAKEINTRESOURCEA(RT_DIALOG));
    if (found == 0) {
        return nullptr;
    }
    return static_cast<const win32::DialogTemplate*>(LockResource(LoadResource(module, found)));
}

}  // namespace hvw::mfc
