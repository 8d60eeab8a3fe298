// HVXWRES's string table. Texts the callers format take exactly the arguments their callers
// pass; every other text is shown as it stands and holds no '%'.

#include "hvxwres/resource_ids.h"
#include "resource_pieces.h"

namespace hvw::hvxwres {

win32::StringTable Strings() {
    return {
        // Tray tooltips: one percentage, or none where the tray may show the text unformatted.
        {IDS_TOOLTIP_NO_LINK, "HVW2410A: no link"},
        {IDS_TOOLTIP_POOR, "HVW2410A: poor link (%d%%)"},
        {IDS_TOOLTIP_GOOD, "HVW2410A: good link (%d%%)"},
        {IDS_TOOLTIP_FAIR, "HVW2410A: fair link (%d%%)"},
        {IDS_TOOLTIP_EXCELLENT, "HVW2410A: excellent link (%d%%)"},
        {IDS_TOOLTIP_UNENCRYPTED, "HVW2410A: connected, nothing encrypted seen"},

        {IDS_APPLET_NAME, "HVW2410A Wireless LAN"},
        {IDS_APPLET_INFO, "Sets up the HVW2410A wireless LAN adapter"},
        {IDS_HELP_FILE, "HVXWCFG.hlp"},
        {IDS_SHEET_CAPTION, "HVW2410A Wireless LAN Configuration"},
        {IDS_APPLY_FAILED, "The adapter did not take the new settings."},
        {IDS_NO_ADAPTER_OPENED, "No wireless LAN adapter could be opened."},
        {IDS_NO_ADAPTER_INSTALLED, "No HVW2410A wireless LAN adapter is installed."},

        // Words for a link quality or signal level.
        {IDS_LEVEL_NONE, "None"},
        {IDS_LEVEL_POOR, "Poor"},
        {IDS_LEVEL_GOOD, "Good"},
        {IDS_LEVEL_FAIR, "Fair"},
        {IDS_LEVEL_EXCELLENT, "Excellent"},
        {IDS_NOT_APPLICABLE, "Not applicable"},

        // Words for a link state.
        {IDS_LINK_SEARCHING, "Searching for a network"},
        {IDS_LINK_ASSOCIATING, "Associating"},
        {IDS_LINK_AUTHENTICATING, "Authenticating"},
        {IDS_NOT_AVAILABLE, "Not available"},
        {IDS_LINK_CONNECTED, "Connected"},
        {IDS_LINK_NONE, "No link"},
        {IDS_LINK_NOT_CONNECTED, "Not connected"},
        {IDS_LINK_NO_INTERRUPTS, "The adapter does not answer"},
        {IDS_NO_ADAPTER_FOUND, "No adapter found"},

        {IDS_ADHOC_DEMO_TYPE, "Ad hoc, no beacons (demo)"},

        // Key checks: the key's length, then the length it needs.
        {IDS_KEY_TOO_SHORT, "The key has only %d characters."},
        {IDS_KEY_LENGTH_NEEDED, "Type all %d characters, or leave the key empty."},
        {IDS_KEY_NOT_HEX, "A key of hex digits holds only 0-9 and A-F."},
        {IDS_KEY_HEX_HINT, "Correct the key, or clear it."},

        {IDS_RADIO_OFF, "Radio is off"},
        {IDS_TURN_RADIO_OFF, "Turn radio &off"},
        {IDS_TURN_RADIO_ON, "Turn radio &on"},

        // How keys are typed, by key length.
        {IDS_CHARACTERS_5, "5 &characters"},
        {IDS_HEX_DIGITS_5, "10 &hex digits"},
        {IDS_CHARACTERS_13, "13 &characters"},
        {IDS_HEX_DIGITS_13, "26 &hex digits"},
        {IDS_CHARACTERS_OFF, "&Characters"},
        {IDS_HEX_DIGITS_OFF, "&Hex digits"},
    };
}

}  // namespace hvw::hvxwres
