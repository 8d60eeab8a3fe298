#pragma once

// CCmdTarget: the root of every class with a message map, and the routing of commands and
// notifications through that map.

#include "mfc/message_map.h"
#include "mfc/runtime_class.h"

// The code OnCmdMsg gets for a WM_NOTIFY: the notification code in the low word, WM_NOTIFY in
// the high word; a plain command (menu, accelerator, a button's click) has CN_COMMAND.
inline constexpr int CN_COMMAND = 0;

struct AFX_CMDHANDLERINFO;

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)

  public:
    // Looks the command or notification up in the message map and calls its handler; `extra`
    // is the AfxMessage being handled (its result is the notification's answer).
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handler_info);

  protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // The message's handler in the map, called; FALSE when the map has none.
    BOOL DispatchFromMap(UINT message, UINT code, UINT id, AfxMessage& handled);
};
