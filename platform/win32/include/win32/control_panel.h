#pragma once

// The Control Panel's side of a Control Panel module (a .CPL library exporting CPlApplet): the
// messages and records of the applet interface, and the Control Panel program CONTROL.EXE that
// opens one applet of a module, as "control HVXWCFG.CPL" or "control HVXWCFG.CPL,1" does.

#include <string>
#include <string_view>
#include <vector>

#include "win32/window_types.h"

inline constexpr UINT CPL_INIT = 1;
inline constexpr UINT CPL_GETCOUNT = 2;
inline constexpr UINT CPL_INQUIRE = 3;
inline constexpr UINT CPL_SELECT = 4;
inline constexpr UINT CPL_DBLCLK = 5;
inline constexpr UINT CPL_STOP = 6;
inline constexpr UINT CPL_EXIT = 7;
inline constexpr UINT CPL_NEWINQUIRE = 8;
inline constexpr UINT CPL_STARTWPARMS = 10;
inline constexpr UINT CPL_SETUP = 200;

struct CPLINFO {
    int idIcon;
    int idName;
    int idInfo;
    LONG_PTR lData;
};

struct NEWCPLINFOA {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHelpContext;
    LONG_PTR lData;
    HICON hIcon;
    CHAR szName[32];
    CHAR szInfo[64];
    CHAR szHelpFile[128];
};

using APPLET_PROC = LONG (*)(HWND hwndCPl, UINT msg, LPARAM lParam1, LPARAM lParam2);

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
