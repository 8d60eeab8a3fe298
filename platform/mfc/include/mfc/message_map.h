/*
 * Turns the entries a class lists between BEGIN_MESSAGE_MAP and END_MESSAGE_MAP into a constant
 * table and two functions that return it. The virtual GetMessageMap gives the map of an object's
 * own class, from which AfxFindMessageEntry can start; each map leads to its base's through a
 * function. The entry found holds a handler that casts the target to the class owning the table,
 * unpacks wParam and lParam, and calls the member. An answer travels back in AfxMessage::result.
 */
#pragma once

// Message maps: each class's constant table of the messages, commands and notifications it
// handles, chained to its base class's table. An entry holds a small function that unpacks the
// message for the member it names, so a handler is called with its own signature.

#include "mfc/geometry.h"
#include "win32/control_messages.h"
#include "win32/types.h"
#include "win32/window_messages.h"
#include "win32/window_types.h"

// Only declared here, but a source file that writes a map needs the full class definitions,
// because the handlers cast this type down to the class.
class CCmdTarget;

// A message as a handler gets it, with the answer the handler gives.
struct AfxMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // Stays as it was when the handler's member returns nothing, as in ON_WM_TIMER; ON_NOTIFY
    // hands the member its address instead of assigning it.
    LRESULT result = 0;
};

using AfxHandler = void (*)(CCmdTarget& target, AfxMessage& message);

struct AFX_MSGMAP_ENTRY {
    // 0 in the entries of registered messages, whose number comes from `registered`.
    UINT nMessage;  // WM_COMMAND and WM_NOTIFY entries match code and id as well
    // BN_CLICKED is 0, so ON_COMMAND and ON_BN_CLICKED for one id produce entries with the same
    // message, code and id.
    UINT nCode;
    UINT nID;
    // The range includes this id: a single-id entry stores the same number in nID and nLastID.
    UINT nLastID;
    // Null in the other entries. A registered number is known only at run time and so cannot stand
    // in a constexpr table, while the address of a function can.
    UINT (*registered)();  // a registered message: its number, asked for at each dispatch
    AfxHandler handler;    // null ends the table
};

struct AFX_MSGMAP {
    // A function and not a pointer to the map, since the base's map is a local static of its
    // GetThisMessageMap and has no name outside it.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    // No length is kept, so a search relies on the entry with the null handler to stop.
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// The entry for the message (and code and id, for commands and notifications), searching the
// class's table and then its bases'.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code,
                                            UINT id);

// Leaves the class in its protected section, so members declared after it need their own access
// specifier. The static function must be reachable from derived classes, whose maps take its
// address.
#define DECLARE_MESSAGE_MAP()                     \
  protected:                                      \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

// Opens a function body and an array that only END_MESSAGE_MAP closes, so nothing but entries may
// stand between them. The ThisClass alias is what AFX_HANDLER casts to, and being inside a member
// function lets the handlers call protected members. Name the nearest base that has a map: naming
// a farther one leaves the tables in between out of the chain.
#define BEGIN_MESSAGE_MAP(the_class, base_class)         \
    const AFX_MSGMAP* the_class::GetMessageMap() const { \
        return GetThisMessageMap();                      \
    }                                                    \
    const AFX_MSGMAP* the_class::GetThisMessageMap() {   \
        using ThisClass = the_class;                     \
        using TheBaseClass = base_class;                 \
        static constexpr AFX_MSGMAP_ENTRY entries[] = {
// Adds the terminating entry, so even a map with no entries has a valid array. Both objects are
// static, which keeps the returned pointer good for the life of the process, and constexpr, so
// message numbers, codes and ids in the entries must be constants.
#define END_MESSAGE_MAP()                                                          \
    { 0, 0, 0, 0, nullptr, nullptr }                                               \
    }                                                                              \
    ;                                                                              \
    static constexpr AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries}; \
    return &map;                                                                   \
    }

// The handler's body, with `self` the object and `msg` the message.
#define AFX_HANDLER(body)                                  \
    [](CCmdTarget& target, AfxMessage& msg) {              \
        ThisClass& self = static_cast<ThisClass&>(target); \
        (void)self;                                        \
        (void)msg;                                         \
        body;                                              \
    }

// Generic entries.
#define ON_MESSAGE(message, member) \
    {message, 0, 0, 0, nullptr, AFX_HANDLER(msg.result = self.member(msg.wParam, msg.lParam))},
// The lambda captures nothing, so `number` must be a constant or a variable with static storage,
// not a local one.
#define ON_REGISTERED_MESSAGE(number, member) \
    {0,                                       \
     0,                                       \
     0,                                       \
     0,                                       \
     []() -> UINT { return (number); },       \
     AFX_HANDLER(msg.result = self.member(msg.wParam, msg.lParam))},
// The member takes no arguments and gives no answer.
#define ON_COMMAND(id, member) \
    {WM_COMMAND,               \
     0,                        \
     static_cast<UINT>(id),    \
     static_cast<UINT>(id),    \
     nullptr,                  \
     AFX_HANDLER(self.member())},
// The member gets the id from the low word of wParam, so one function can tell the items apart:
// with 100 to 104, item 102 calls member(102).
#define ON_COMMAND_RANGE(first, last, member) \
    {WM_COMMAND,                              \
     0,                                       \
     static_cast<UINT>(first),                \
     static_cast<UINT>(last),                 \
     nullptr,                                 \
     AFX_HANDLER(self.member(LOWORD(msg.wParam)))},
// The control's handle in lParam is not passed on; the member must know its control from the id in
// the entry.
#define ON_CONTROL(code, id, member)                                                      \
    {WM_COMMAND, static_cast<UINT>(code),   static_cast<UINT>(id), static_cast<UINT>(id), \
     nullptr,    AFX_HANDLER(self.member())},
// The cast lets a negative code stand in the braces, where it would otherwise be a narrowing
// error: -2 is stored as 0xFFFFFFFE. Both pointers the member gets are good only during the call.
#define ON_NOTIFY(code, id, member) \
    {WM_NOTIFY,                     \
     static_cast<UINT>(code),       \
     static_cast<UINT>(id),         \
     static_cast<UINT>(id),         \
     nullptr,                       \
     AFX_HANDLER(self.member(reinterpret_cast<NMHDR*>(msg.lParam), &msg.result))},

// Control notifications.
#define ON_BN_CLICKED(id, member) ON_CONTROL(BN_CLICKED, id, member)
// Setting a single-line edit control's text from code sends this as well, so a handler that
// changes its own control can be entered again.
#define ON_EN_CHANGE(id, member) ON_CONTROL(EN_CHANGE, id, member)
#define ON_EN_KILLFOCUS(id, member) ON_CONTROL(EN_KILLFOCUS, id, member)
// Sent for the user's choice, not for a selection set with CB_SETCURSEL; code that sets one must
// do the follow-up work itself.
#define ON_CBN_SELCHANGE(id, member) ON_CONTROL(CBN_SELCHANGE, id, member)
#define ON_CBN_EDITCHANGE(id, member) ON_CONTROL(CBN_EDITCHANGE, id, member)
#define ON_CBN_KILLFOCUS(id, member) ON_CONTROL(CBN_KILLFOCUS, id, member)
// A list box sends this only when it has the LBS_NOTIFY style.
#define ON_LBN_SELCHANGE(id, member) ON_CONTROL(LBN_SELCHANGE, id, member)

// Window messages, each with its handler's usual name and signature.
#define ON_WM_CHAR()                                                          \
    {WM_CHAR,                                                                 \
     0,                                                                       \
     0,                                                                       \
     0,                                                                       \
     nullptr,                                                                 \
     AFX_HANDLER(self.OnChar(static_cast<UINT>(msg.wParam),                   \
                             LOWORD(static_cast<std::uintptr_t>(msg.lParam)), \
                             HIWORD(static_cast<std::uintptr_t>(msg.lParam))))},
// The position is only 16 bits wide: 70000 arrives as 4464. The handle in lParam is 0 when the
// window's own scroll bar is used. Needs CWnd complete where the map is written.
#define ON_WM_VSCROLL()                                                 \
    {WM_VSCROLL,                                                        \
     0,                                                                 \
     0,                                                                 \
     0,                                                                 \
     nullptr,                                                           \
     AFX_HANDLER(self.OnVScroll(LOWORD(msg.wParam), HIWORD(msg.wParam), \
                                CWnd::FromHandle(static_cast<HWND>(msg.lParam))))},
// Packed like WM_VSCROLL, with the same 16-bit limit on the position.
#define ON_WM_HSCROLL()                                                 \
    {WM_HSCROLL,                                                        \
     0,                                                                 \
     0,                                                                 \
     0,                                                                 \
     nullptr,                                                           \
     AFX_HANDLER(self.OnHScroll(LOWORD(msg.wParam), HIWORD(msg.wParam), \
                                CWnd::FromHandle(static_cast<HWND>(msg.lParam))))},
// Passes the timer's id only; the callback address in lParam is dropped.
#define ON_WM_TIMER() \
    {WM_TIMER, 0, 0, 0, nullptr, AFX_HANDLER(self.OnTimer(static_cast<UINT_PTR>(msg.wParam)))},
// The child windows still exist at this point, so their contents can still be read.
#define ON_WM_DESTROY() {WM_DESTROY, 0, 0, 0, nullptr, AFX_HANDLER(self.OnDestroy())},
// The last message a window gets; its children are already gone.
#define ON_WM_NCDESTROY() {WM_NCDESTROY, 0, 0, 0, nullptr, AFX_HANDLER(self.OnNcDestroy())},
// A handler that does not pass the message on keeps the window open unless it destroys it itself.
#define ON_WM_CLOSE() {WM_CLOSE, 0, 0, 0, nullptr, AFX_HANDLER(self.OnClose())},
// The handler must validate the update region, as BeginPaint does, or pass the message on;
// otherwise WM_PAINT keeps coming.
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, nullptr, AFX_HANDLER(self.OnPaint())},
// The id arrives unmasked, and the system uses its low four bits: 0xF012 has to be compared as
// 0xF012 & 0xFFF0, which is 0xF010 (SC_MOVE).
#define ON_WM_SYSCOMMAND() \
    {WM_SYSCOMMAND,        \
     0,                    \
     0,                    \
     0,                    \
     nullptr,              \
     AFX_HANDLER(self.OnSysCommand(static_cast<UINT>(msg.wParam), msg.lParam))},
#define ON_WM_QUERYDRAGICON() \
    {WM_QUERYDRAGICON,        \
     0,                       \
     0,                       \
     0,                       \
     nullptr,                 \
     AFX_HANDLER(msg.result = static_cast<LRESULT>(self.OnQueryDragIcon()))},
// The structure and the data it points to last only for the call, so the member must copy what it
// wants to keep.
#define ON_WM_COPYDATA()                                                                       \
    {WM_COPYDATA,                                                                              \
     0,                                                                                        \
     0,                                                                                        \
     0,                                                                                        \
     nullptr,                                                                                  \
     AFX_HANDLER(msg.result = self.OnCopyData(CWnd::FromHandle(static_cast<HWND>(msg.wParam)), \
                                              reinterpret_cast<COPYDATASTRUCT*>(msg.lParam)))},
// The member receives the drop handle itself and has to release it with DragFinish.
#define ON_WM_DROPFILES() \
    {WM_DROPFILES, 0, 0, 0, nullptr, AFX_HANDLER(self.OnDropFiles(static_cast<HDROP>(msg.wParam)))},
// Needs CMenu complete where the map is written.
#define ON_WM_INITMENU() \
    {                    \
        WM_INITMENU,     \
        0,               \
        0,               \
        0,               \
        nullptr,         \
        AFX_HANDLER(self.OnInitMenu(CMenu::FromHandle(static_cast<HMENU>(msg.wParam))))},
// The low word is the hit test and the high word the mouse message. LOWORD drops the sign, so
// HTERROR (-2) arrives as 65534. A TRUE answer ends the processing of the cursor.
#define ON_WM_SETCURSOR()                                                                       \
    {WM_SETCURSOR,                                                                              \
     0,                                                                                         \
     0,                                                                                         \
     0,                                                                                         \
     nullptr,                                                                                   \
     AFX_HANDLER(msg.result = self.OnSetCursor(CWnd::FromHandle(static_cast<HWND>(msg.wParam)), \
                                               LOWORD(static_cast<std::uintptr_t>(msg.lParam)), \
                                               HIWORD(static_cast<std::uintptr_t>(msg.lParam))))},
// The casts to SHORT keep the sign of coordinates left of or above the client area: a low word of
// 0xFFF6 becomes -10, not 65526.
#define ON_WM_RBUTTONDOWN()                                                          \
    {WM_RBUTTONDOWN,                                                                 \
     0,                                                                              \
     0,                                                                              \
     0,                                                                              \
     nullptr,                                                                        \
     AFX_HANDLER(self.OnRButtonDown(                                                 \
         static_cast<UINT>(msg.wParam),                                              \
         CPoint(static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(msg.lParam))), \
                static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(msg.lParam))))))},
