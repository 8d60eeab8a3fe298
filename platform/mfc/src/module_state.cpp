/*
 * Keeps one ProcessState per calling process and answers the application, instance and resource
 * queries from whichever module is current in it. AfxModuleScope switches that module for the
 * length of a block.
 */
#include "mfc/module_state.h"

#include "mfc/menu.h"
#include "mfc/win_app.h"
#include "mfc/wnd.h"
#include "process_state.h"
#include "win32/calling_thread.h"
#include "win32/process.h"

namespace hvw::mfc {

ProcessState::ProcessState() = default;
// A temporary wrapper stands for a menu someone else owns: it lets go rather than destroy it.
ProcessState::~ProcessState() {
    for (auto& [menu, wrapper] : temporary_menus) {
        wrapper->Detach();
    }
}

ProcessState& Process() {
    return win32::CallingProcess().State<ProcessState>();
}

}  // namespace hvw::mfc

// previous_ is read in the initialiser, before the body overwrites current_module, so nested
// scopes unwind to the module each one found.
AfxModuleScope::AfxModuleScope(AfxModuleState& state)
    : previous_(hvw::mfc::Process().current_module) {
    hvw::mfc::Process().current_module = &state;
}

AfxModuleScope::~AfxModuleScope() {
    hvw::mfc::Process().current_module = previous_;
}

AfxModuleState* AfxGetModuleState() {
    return hvw::mfc::Process().current_module;
}

CWinApp* AfxGetApp() {
    return AfxGetModuleState()->app;
}

CWnd* AfxGetMainWnd() {
    CWinApp* app = AfxGetApp();
    return app == nullptr ? nullptr : app->m_pMainWnd;
}

HINSTANCE AfxGetInstanceHandle() {
    return AfxGetModuleState()->instance;
}

HINSTANCE AfxGetResourceHandle() {
    return AfxGetModuleState()->resource;
}

void AfxSetResourceHandle(HINSTANCE resource) {
    // Other modules keep their own resource handle.
    AfxGetModuleState()->resource = resource;
}
