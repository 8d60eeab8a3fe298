// HVXWRES put together: both screen shapes of every page, the About dialog, the tray's dialogs,
// menu and icons, the string table and the version.

#include "hvxwres/hvxwres_module.h"
#include "hvxwres/resource_ids.h"
#include "resource_pieces.h"

namespace hvw::hvxwres {

// Assembles the resource module in memory and returns it by value. Pages, menu and strings come
// back from their builders and get their resource ids here, while AddTrayDialogs and AddIcons take
// the module and add several resources under ids they choose themselves. A new page therefore
// needs a builder for each shape and two ids here.
win32::ResourceModule BuildHvxwresModule() {
    win32::ResourceModule module("HVXWRES.DLL");
    AddTrayDialogs(module);
    module.AddDialog(IDD_CONFIG_PAGE, ConfigPageWide());
    module.AddDialog(IDD_WEP_PAGE, WepPageWide());
    module.AddDialog(IDD_ABOUT_PAGE, AboutPageWide());
    module.AddDialog(IDD_LINK_PAGE, LinkPageWide());
    module.AddDialog(IDD_CONFIG_PAGE_TALL, ConfigPageTall());
    module.AddDialog(IDD_WEP_PAGE_TALL, WepPageTall());
    module.AddDialog(IDD_ABOUT_PAGE_TALL, AboutPageTall());
    module.AddDialog(IDD_LINK_PAGE_TALL, LinkPageTall());
    module.AddDialog(IDD_ABOUT, AboutDialog());
    module.AddMenu(IDR_TRAY_MENU, TrayMenu());
    AddIcons(module);
    module.AddStrings(Strings());
    // The version stands here four times, twice as numbers and twice as text, and nothing derives
    // one from another, so change all four together.
    module.SetVersion(win32::VersionInfo{
        {1, 32, 0, 0},
        {1, 32, 0, 0},
        VFT_DLL,
        0x0409,
        1252,
        {
            {"CompanyName", "Halvex Corporation"},
            {"FileDescription", "HVW2410A wireless LAN resources"},
            {"FileVersion", "1.32.0.0000"},
            {"InternalName", "HVXWRES"},
            {"OriginalFilename", "HVXWRES.DLL"},
            {"ProductName", "HVW2410A WLAN PCI adapter"},
            {"ProductVersion", "1.32.0.0000"},
        },
    });
    return module;
}

}  // namespace hvw::hvxwres
