// Romsmith's string table: its system menu's items, its version and build, and the tool tips
// looked up by control id (some ids have a text but are no control, so no tip shows it).

#include "resource_pieces.h"
#include "romsmith_resources/resource_ids.h"

namespace romsmith::resources {

hvw::win32::StringTable Strings() {
    return {
        {IDS_ABOUT_ITEM, "&About romsmith..."},
        {IDS_REGISTER_HEX, "Register .&hex files to this app"},
        {IDS_REGISTER_PDA, "Register .&pda files to this app"},
        {IDS_VERSION, "0.3.1"},
        {IDS_BUILD, "0"},
        {IDC_CONTINUE, "Update the selected card"},
        {IDC_CLOSE_ADAPTER, "Quit the program"},
        {ID_CLEAR_PDA_CONTROL, "Completely clear the PDA"},
        {IDC_PDA_MAC, "The MAC address read from the PDA, not from an NDIS request"},
        {IDC_PDA_SERIAL, "The serial number read from the PDA"},
        {IDC_CURRENT_MAC, "The MAC address used by this adapter; obtained from NDIS request"},
        {IDC_FILE_LIST,
         "Files in this list are queued to be downloaded to the card.  To remove a file from the "
         "list, highlight it and right-click on it."},
        {ID_QUERY_FIRMWARE_VERSION, "Display current firmware version"},
        {IDC_FORCE, "Write all blocks even if no changes need to be made"},
        {ID_SHOW_PDA, "Display current PDA"},
        {ID_SHOW_CIS, "Display the CIS"},
        {ID_SHOW_INFO, "Show detailed info for selected files"},
        {ID_REMOVE_FILES, "Remove selectd file(s) from the list"},
    };
}

}  // namespace romsmith::resources
