// The main dialog's menu bar and the queue's right-click menu.

#include "resource_pieces.h"
#include "romsmith_resources/resource_ids.h"

namespace romsmith::resources {

using namespace hvw::win32;

// Add File and Exit carry the same numbers as the dialog's Add File button (1056) and IDCANCEL
// (2), so they arrive as the same commands as those buttons.
MenuResource MainMenu() {
    return MenuResource{{
        MenuPopup("&File",
                  {
                      MenuCommand("&Add File...", ID_ADD_FILE),
                      MenuCommand("Export Entire &Firmware Image...", ID_EXPORT_IMAGE),
                      MenuCommand("E&xit", ID_EXIT),
                  }),
        MenuPopup("&Tools",
                  {
                      MenuCommand("Query &Firmware Version", ID_QUERY_FIRMWARE_VERSION),
                      MenuCommand("Show &Info on Selected File(s)", ID_SHOW_INFO),
                  }),
        MenuPopup("&Help", {MenuCommand("&About", ID_ABOUT)}),
    }};
}

// The one popup is a wrapper: a menu resource loads as a bar, and only a popup inside it can be
// tracked at the mouse. Get Info shares ID_SHOW_INFO with the Tools menu.
MenuResource FileListMenu() {
    return MenuResource{{
        MenuPopup("For Hex files...",
                  {
                      MenuCommand("Get Info...", ID_SHOW_INFO),
                      MenuSeparator(),
                      MenuCommand("Remove", ID_REMOVE_FILES),
                  }),
    }};
}

}  // namespace romsmith::resources
