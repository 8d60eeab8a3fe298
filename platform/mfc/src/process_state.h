#pragma once

// What the class library keeps per process beside the modules' states: the windows our objects
// stand for, the temporary wrappers made for other windows, the window-creation hook and the
// message being handled. The processes of this machine are single-threaded, so what the class
// library keeps per thread lives here too.

#include <map>
#include <memory>

#include "mfc/module_state.h"
#include "win32/dialog_api.h"
#include "win32/window_types.h"

class CWnd;
class CMenu;

namespace hvw::mfc {

struct ProcessState {
    ProcessState();
    ~ProcessState();

    AfxModuleState own_module;  // current when no module of ours is
    AfxModuleState* current_module = &own_module;

    std::map<HWND, CWnd*> permanent;
    std::map<HWND, std::unique_ptr<CWnd>> temporary;
    std::map<HMENU, std::unique_ptr<CMenu>> temporary_menus;

    CWnd* window_init = nullptr;  // the object the next window created is attached to
    HHOOK creation_hook = 0;
    MSG last_sent{};          // what Default passes on
    HWND lockout_notify = 0;  // a window whose controls' notices are dropped during UpdateData
};

// The calling process's state.
ProcessState& Process();

}  // namespace hvw::mfc
