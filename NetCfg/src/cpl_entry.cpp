// The Control Panel's messages to CPlApplet.

#include <algorithm>
#include <cstring>

#include "hvxwcfg/net_cfg_app.h"

namespace {

constexpr char kModelName[] = "HVW2410A";

// The text cut to fit `size` bytes with its terminator. The machine's code page has no
// double-byte characters, so any byte may end the cut.
void CopyCut(char* destination, std::size_t size, const CString& text) {
    // size must be at least 1, since size - 1 would wrap for 0. With a size of 32, at most 31
    // bytes of text are copied.
    const std::size_t length = std::min<std::size_t>(text.View().size(), size - 1);
    std::memcpy(destination, text.View().data(), length);
    destination[length] = '\0';
}

}  // namespace

// Passes each Control Panel message to its handler and returns the handler's answer; an unknown
// message gives 0. For the two inquiry messages lparam2 is the address of the record to fill.
LONG CNetCfgApp::HandleCplApplet(HWND window, UINT message, LPARAM lparam1, LPARAM lparam2) {
    m_entryKind = kEntryControlPanel;
    switch (message) {
        case CPL_INIT:
            return OnCplInit();
        case CPL_GETCOUNT:
            return OnCplGetCount();
        case CPL_INQUIRE:
            return OnCplInquire(lparam1, reinterpret_cast<CPLINFO*>(lparam2));
        case CPL_SELECT:
            return OnCplSelect(lparam1, lparam2);
        case CPL_DBLCLK:
            return OnCplDblClk(window, lparam1, lparam2);
        case CPL_STOP:
            return OnCplStop(lparam1, lparam2);
        case CPL_EXIT:
            return OnCplExit();
        case CPL_NEWINQUIRE:
            return OnCplNewInquire(lparam1, reinterpret_cast<NEWCPLINFOA*>(lparam2));
        case CPL_STARTWPARMS:
            return OnCplStartWParms(lparam1, lparam2);
        case CPL_SETUP:
            return OnCplSetup();
        default:
            return 0;
    }
}

LONG CNetCfgApp::OnCplInit() {
    SetHelpFile("HVXWCFG.hlp");
    // A nonzero answer tells the Control Panel to go on; with 0 it would give up on the applet.
    return 1;
}

LONG CNetCfgApp::OnCplGetCount() {
    // With a single applet, the handlers can ignore the applet number in lparam1.
    return 1;
}

LONG CNetCfgApp::OnCplDblClk(HWND /*window*/, LPARAM /*lparam1*/, LPARAM /*lparam2*/) {
    SetHelpFile("HVXWCFG.hlp");
    // SelectAdapter assigns m_descriptionFilter from its argument, so it gets the text of a local
    // copy instead of the member's own. Repeating the selection here picks up adapters that came
    // or went since the last one.
    const CString filter = m_descriptionFilter;
    if (SelectAdapter(filter, nullptr)) {
        RunModalSheet();
        m_parentWindow.Detach();
    }
    return 0;
}

LONG CNetCfgApp::OnCplNewInquire(LPARAM /*lparam1*/, NEWCPLINFOA* info) {
    if (info == nullptr) {
        return 0;
    }
    *info = NEWCPLINFOA{};
    // The record is cleared first, so members not set here, such as the help file, stay empty. The
    // Control Panel tells the record's layout by dwSize.
    info->dwSize = sizeof(NEWCPLINFOA);
    info->lData = static_cast<LONG>(m_iconId);
    info->hIcon = LoadIcon(m_iconId);
    CString name;
    name.LoadString(m_nameStringId);
    // A name that is empty or begins with a blank is completed with the model name in front: "
    // Settings" would become "HVW2410A Settings".
    if (name.IsEmpty() || name[0] == ' ') {
        name = CString(kModelName) + name;
    }
    // The record's text fields have fixed sizes, 32 bytes for szName and 64 for szInfo, so longer
    // strings are cut rather than refused.
    CopyCut(info->szName, sizeof info->szName, name);
    CString description;
    description.LoadString(m_infoStringId);
    CopyCut(info->szInfo, sizeof info->szInfo, description);
    return 0;
}

// Answers with resource numbers, which the Control Panel loads from the module itself, whereas
// OnCplNewInquire hands over the loaded icon and the finished texts.
LONG CNetCfgApp::OnCplInquire(LPARAM /*lparam1*/, CPLINFO* info) {
    if (info != nullptr) {
        *info = CPLINFO{static_cast<int>(m_iconId), static_cast<int>(m_nameStringId),
                        static_cast<int>(m_infoStringId), 0};
    }
    return 0;
}

LONG CNetCfgApp::OnCplSelect(LPARAM /*lparam1*/, LPARAM /*lparam2*/) {
    return 1;
}

LONG CNetCfgApp::OnCplStop(LPARAM /*lparam1*/, LPARAM /*lparam2*/) {
    return 0;
}

LONG CNetCfgApp::OnCplExit() {
    return 0;
}

LONG CNetCfgApp::OnCplStartWParms(LPARAM /*lparam1*/, LPARAM /*lparam2*/) {
    // 0 tells the Control Panel that the start parameters were not handled.
    return 0;
}

LONG CNetCfgApp::OnCplSetup() {
    return 0;
}
