#pragma once

// The Control Panel's applet interface: the messages it sends a CPL module's CPlApplet and the
// records the module describes its applets in, in the layouts of 32-bit Windows (NEWCPLINFO is
// 244 bytes, its lData a 32-bit value here).

#include "win32/window_types.h"

inline constexpr UINT CPL_INIT = 1;
inline constexpr UINT CPL_GETCOUNT = 2;
inline constexpr UINT CPL_INQUIRE = 3;
inline constexpr UINT CPL_SELECT = 4;
inline constexpr UINT CPL_DBLCLK = 5;
inline constexpr UINT CPL_STOP = 6;
inline constexpr UINT CPL_EXIT = 7;
inline constexpr UINT CPL_NEWINQUIRE = 8;
inline constexpr UINT CPL_STARTWPARMS = 9;
inline constexpr UINT CPL_SETUP = 200;

struct CPLINFO {
    int idIcon;
    int idName;
    int idInfo;
    LONG lData;
};

struct NEWCPLINFOA {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHelpContext;
    LONG lData;
    HICON hIcon;
    CHAR szName[32];
    CHAR szInfo[64];
    CHAR szHelpFile[128];
};

using APPLET_PROC = LONG (*)(HWND hwndCpl, UINT msg, LPARAM lParam1, LPARAM lParam2);
