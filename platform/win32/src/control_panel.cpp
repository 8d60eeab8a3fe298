/*
 * Opens Control Panel applets as CONTROL.EXE does: it loads the module, takes its CPlApplet entry
 * point through the CPL_ message sequence, and reports what it found and whether an applet was
 * opened. The registered program parses its arguments, creates a window to own the applets and
 * makes its exit code from that report.
 */
#include "win32/control_panel.h"

#include <charconv>
#include <cstring>

#include "win32/module_api.h"
#include "win32/process.h"
#include "win32/resource_styles.h"
#include "win32/user_side.h"
#include "win32/window_api.h"

namespace hvw::win32 {
namespace {

LRESULT ControlPanelProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

ControlPanelVisit OpenControlPanelApplet(HWND owner, std::string_view module, int index) {
    ControlPanelVisit visit;
    const HMODULE library = LoadLibraryA(std::string(module).c_str());
    APPLET_PROC applet =
        library == 0
            ? nullptr
            : ProcAs<LONG(HWND, UINT, LPARAM, LPARAM)>(GetProcAddress(library, "CPlApplet"));
    visit.loaded = applet != nullptr;
    if (!visit.loaded) {
        if (library != 0) {
            FreeLibrary(library);
        }
        return visit;
    }
    // A module that answers 0 to CPL_INIT gets no further message, not even CPL_EXIT; it is just
    // unloaded.
    visit.initialised = applet(owner, CPL_INIT, 0, 0) != 0;
    if (visit.initialised) {
        const LONG count = applet(owner, CPL_GETCOUNT, 0, 0);
        for (LONG i = 0; i < count; ++i) {
            ControlPanelApplet found;
            applet(owner, CPL_INQUIRE, i, reinterpret_cast<LPARAM>(&found.info));
            NEWCPLINFOA fresh{};
            fresh.dwSize = sizeof fresh;
            // The strings are taken only if the applet answers 0 and leaves the size as it was
            // set. strnlen bounds the copy where a field is filled without a terminator.
            if (applet(owner, CPL_NEWINQUIRE, i, reinterpret_cast<LPARAM>(&fresh)) == 0 &&
                fresh.dwSize == sizeof fresh) {
                found.name.assign(fresh.szName, strnlen(fresh.szName, sizeof fresh.szName));
                found.description.assign(fresh.szInfo, strnlen(fresh.szInfo, sizeof fresh.szInfo));
            }
            visit.applets.push_back(std::move(found));
        }
        if (index >= 0 && index < count) {
            visit.opened = true;
            // Each applet gets back the lData it gave for CPL_INQUIRE, here and in CPL_STOP.
            applet(owner, CPL_DBLCLK, index,
                   visit.applets[static_cast<std::size_t>(index)].info.lData);
        }
        // All applets are stopped, opened or not, before the single CPL_EXIT.
        for (LONG i = 0; i < count; ++i) {
            applet(owner, CPL_STOP, i, visit.applets[static_cast<std::size_t>(i)].info.lData);
        }
        applet(owner, CPL_EXIT, 0, 0);
    }
    // Must follow the last call, because applet points into the library.
    FreeLibrary(library);
    return visit;
}

void AddControlPanelProgram(UserSide& user) {
    user.AddProgram("CONTROL.EXE", [](Process& process) {
        const std::string_view arguments = process.Arguments();
        const std::size_t comma = arguments.find(',');
        int index = 0;
        // In main.cpl,2 the module is main.cpl and the index 2. With no comma, or no number right
        // after it, the index stays 0.
        if (comma != std::string_view::npos) {
            std::from_chars(arguments.data() + comma + 1, arguments.data() + arguments.size(),
                            index);
        }
        std::string module(arguments.substr(0, comma));
        // The size test keeps a lone quote from counting as both the opening and the closing one.
        if (module.size() > 1 && module.front() == '"' && module.back() == '"') {
            module = module.substr(1, module.size() - 2);
        }
        WNDCLASSA window_class{};
        window_class.lpfnWndProc = ControlPanelProcedure;
        window_class.lpszClassName = "CabinetWClass";
        RegisterClassA(&window_class);
        const HWND window = CreateWindowExA(0, "CabinetWClass", "Control Panel",
                                            WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, 0, 400, 300,
                                            0, 0, 0, nullptr);
        const ControlPanelVisit visit = OpenControlPanelApplet(window, module, index);
        DestroyWindow(window);
        return visit.opened ? 0 : 1;
    });
}

}  // namespace hvw::win32
