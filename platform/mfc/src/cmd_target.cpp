/*
 * Routes a command or notification to the handler that a message map lists for it. OnCmdMsg
 * settles the message kind and code, and DispatchFromMap searches from the map GetMessageMap
 * returns. The map here ends the chain: it has no base and holds just the end entry.
 */
#include "mfc/cmd_target.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static constexpr AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
    static constexpr AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

BOOL CCmdTarget::DispatchFromMap(UINT message, UINT code, UINT id, AfxMessage& handled) {
    const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(GetMessageMap(), message, code, id);
    if (entry == nullptr) {
        return FALSE;
    }
    // Finding an entry counts as handled, whatever the handler does.
    entry->handler(*this, handled);
    return TRUE;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO*) {
    AfxMessage command{WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)), 0,
                       0};
    // A notification needs extra, since its lParam points to the NMHDR read below.
    AfxMessage& handled = extra != nullptr ? *static_cast<AfxMessage*>(extra) : command;
    const UINT high = HIWORD(static_cast<std::uintptr_t>(static_cast<UINT>(code)));
    if (high == WM_NOTIFY) {
        // The code itself is read from the record: notification codes are negative.
        const NMHDR* header = reinterpret_cast<const NMHDR*>(handled.lParam);
        return DispatchFromMap(WM_NOTIFY, header->code, id, handled);
    }
    return DispatchFromMap(WM_COMMAND, static_cast<UINT>(code) & 0xFFFF, id, handled);
}
