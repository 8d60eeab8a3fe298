// The tray menu: submenu 0 is the everyday menu; with Shift and Control held at the first
// click, a left click shows submenu 1 (everything) and a right click or long press submenu 2
// (the network and profile commands).

#include "hvxwres/resource_ids.h"
#include "resource_pieces.h"

namespace hvw::hvxwres {
namespace {

using namespace win32;

// Builds one menu resource whose three top-level popups are alternatives, to be shown one at a
// time. A popup is picked by its position, so their order must not change and a new one belongs at
// the end. The same command has the same id in whichever popup it stands, so one handler serves
// them all. This submenu is built anew for each popup that holds it.
MenuItem ProfilesPopup() {
    return MenuPopup("&Profiles", {
                                      MenuCommand("&Add...", ID_TRAY_ADD_PROFILE),
                                      MenuCommand("&Rename...", ID_TRAY_RENAME_PROFILE),
                                      MenuCommand("&Delete...", ID_TRAY_DELETE_PROFILE),
                                  });
}

}  // namespace

// Popup 1 is popup 0 with the network and profile block put in before About, so a command added to
// the everyday menu belongs in both. The & letters are chosen to be unique in popup 1, the
// fullest: About has A, so the ad hoc entry uses D, and Other network has O, so the radio entries
// use N and F. Each popup has its own copy of an item, so a check mark or graying set in one does
// not show in another.
MenuResource TrayMenu() {
    return MenuResource{{
        MenuPopup("Tray",
                  {
                      MenuCommand("&Configure...", ID_TRAY_CONFIGURE),
                      MenuCommand("&Security...", ID_TRAY_WEP),
                      MenuCommand("&Link status...", ID_TRAY_STATUS),
                      MenuSeparator(),
                      MenuCommand("Radio o&n", ID_TRAY_RADIO_ON),
                      MenuCommand("Radio o&ff", ID_TRAY_RADIO_OFF),
                      MenuSeparator(),
                      MenuCommand("&About...", ID_TRAY_ABOUT),
                      MenuCommand("&Remove icon...", ID_TRAY_REMOVE_ICON),
                      MenuCommand("E&xit", ID_TRAY_EXIT),
                  }),
        MenuPopup("Tray, all commands",
                  {
                      MenuCommand("&Configure...", ID_TRAY_CONFIGURE),
                      MenuCommand("&Security...", ID_TRAY_WEP),
                      MenuCommand("&Link status...", ID_TRAY_STATUS),
                      MenuSeparator(),
                      MenuCommand("Radio o&n", ID_TRAY_RADIO_ON),
                      MenuCommand("Radio o&ff", ID_TRAY_RADIO_OFF),
                      MenuSeparator(),
                      MenuCommand("A&d hoc network...", ID_TRAY_ADHOC),
                      MenuCommand("&Other network...", ID_TRAY_OTHER_NETWORK),
                      ProfilesPopup(),
                      MenuSeparator(),
                      MenuCommand("&About...", ID_TRAY_ABOUT),
                      MenuCommand("&Remove icon...", ID_TRAY_REMOVE_ICON),
                      MenuCommand("E&xit", ID_TRAY_EXIT),
                  }),
        MenuPopup("Tray, networks",
                  {
                      MenuCommand("A&d hoc network...", ID_TRAY_ADHOC),
                      MenuCommand("&Other network...", ID_TRAY_OTHER_NETWORK),
                      ProfilesPopup(),
                      MenuSeparator(),
                      MenuCommand("E&xit", ID_TRAY_EXIT),
                  }),
    }};
}

}  // namespace hvw::hvxwres
