#pragma once

// The Control Panel's side of a Control Panel module (a .CPL library exporting CPlApplet): the
// messages and records of the applet interface, and the Control Panel program CONTROL.EXE that
// opens one applet of a module, as "control HVXWCFG.CPL" or "control HVXWCFG.CPL,1" does.

#include <string>
#include <string_view>
#include <vector>

#include "win32/control_panel_applet.h"
#include "win32/window_types.h"

namespace hvw::win32 {

class UserSide;

// What the Control Panel learnt of one applet.
struct ControlPanelApplet {
    CPLINFO info{};
    std::string name;  // from CPL_NEWINQUIRE; empty when the applet answered only CPL_INQUIRE
    std::string description;
};

struct ControlPanelVisit {
    bool loaded = false;       // the module loaded and exports CPlApplet
    bool initialised = false;  // CPL_INIT answered non-zero
    std::vector<ControlPanelApplet> applets;
    bool opened = false;  // the chosen applet was there and was sent CPL_DBLCLK
};

// On the calling process: load the module, CPL_INIT, CPL_GETCOUNT, CPL_INQUIRE and then
// CPL_NEWINQUIRE for each applet, CPL_DBLCLK for applet `index` (it runs until the applet's
// window closes), CPL_STOP for each applet, CPL_EXIT, and free the module. `owner` is the
// Control Panel's window the applets are given.
ControlPanelVisit OpenControlPanelApplet(HWND owner, std::string_view module, int index);

// Adds CONTROL.EXE to the machine's programs: its arguments name the module and, after a comma,
// the applet (0 when none is given); its window is the top-level "Control Panel".
void AddControlPanelProgram(UserSide& user);

}  // namespace hvw::win32
