// Numbers of the window messages, notices and values, against the public Win32 documentation.

#include <gtest/gtest.h>

#include <cstdint>

#include "win32/control_messages.h"
#include "win32/dialog_api.h"

namespace {

// The constant is kept as unsigned 64-bit, so a negative one arrives sign-extended and has to be
// cut to 32 bits before it is compared.
struct Documented {
    const char* name;
    std::uint64_t ours;
    std::uint64_t documented;
};

// Takes the text and the value from one argument, so the name in a failure message cannot differ
// from the constant tested. The # operator uses the argument as written, even if the constant is
// itself a macro. The explicit cast is needed because a negative constant would be a narrowing
// error inside the braces.
#define PIN(name, value)                                 \
    Documented {                                         \
#name, static_cast < std::uint64_t>(name), value \
    }

// Guards numbers that the rest of the code uses by name, where a wrong value would go unnoticed as
// long as sender and receiver share it.
TEST(WindowConstantsTest, MatchTheDocumentedNumbers) {
    // Negative notification codes are written as their 32-bit patterns: UDN_DELTAPOS, -722, is
    // 0xFFFFFD2E, and NM_CLICK, -2, is 0xFFFFFFFE. Equal numbers in two rows are no mistake, since
    // messages from WM_USER up have a meaning per window class: PBM_SETSTEP and TTM_ADDTOOLA are
    // both 0x0404.
    const Documented table[] = {
        PIN(WM_CREATE, 0x0001),
        PIN(WM_DESTROY, 0x0002),
        PIN(WM_ACTIVATE, 0x0006),
        PIN(WM_SETFOCUS, 0x0007),
        PIN(WM_KILLFOCUS, 0x0008),
        PIN(WM_ENABLE, 0x000A),
        PIN(WM_SETTEXT, 0x000C),
        PIN(WM_GETTEXT, 0x000D),
        PIN(WM_PAINT, 0x000F),
        PIN(WM_CLOSE, 0x0010),
        PIN(WM_QUIT, 0x0012),
        PIN(WM_SHOWWINDOW, 0x0018),
        PIN(WM_CTLCOLOR, 0x0019),
        PIN(WM_CANCELMODE, 0x001F),
        PIN(WM_SETCURSOR, 0x0020),
        PIN(WM_QUERYDRAGICON, 0x0037),
        PIN(WM_COPYDATA, 0x004A),
        PIN(WM_NOTIFY, 0x004E),
        PIN(WM_HELP, 0x0053),
        PIN(WM_SETICON, 0x0080),
        PIN(WM_NCCREATE, 0x0081),
        PIN(WM_GETDLGCODE, 0x0087),
        PIN(WM_KEYDOWN, 0x0100),
        PIN(WM_KEYUP, 0x0101),
        PIN(WM_CHAR, 0x0102),
        PIN(WM_INITDIALOG, 0x0110),
        PIN(WM_COMMAND, 0x0111),
        PIN(WM_SYSCOMMAND, 0x0112),
        PIN(WM_TIMER, 0x0113),
        PIN(WM_VSCROLL, 0x0115),
        PIN(WM_INITMENU, 0x0116),
        PIN(WM_LBUTTONDOWN, 0x0201),
        PIN(WM_LBUTTONUP, 0x0202),
        PIN(WM_LBUTTONDBLCLK, 0x0203),
        PIN(WM_RBUTTONDOWN, 0x0204),
        PIN(WM_RBUTTONUP, 0x0205),
        PIN(WM_RBUTTONDBLCLK, 0x0206),
        PIN(WM_DROPFILES, 0x0233),
        PIN(WM_COPY, 0x0301),
        PIN(WM_USER, 0x0400),
        PIN(HWND_BROADCAST, 0xFFFF),
        PIN(SC_CLOSE, 0xF060),
        PIN(SW_HIDE, 0),
        PIN(SW_SHOW, 5),
        PIN(SWP_NOSIZE, 0x0001),
        PIN(SWP_NOMOVE, 0x0002),
        PIN(SWP_NOZORDER, 0x0004),
        PIN(SWP_NOACTIVATE, 0x0010),
        PIN(SWP_HIDEWINDOW, 0x0080),
        PIN(SM_CXSCREEN, 0),
        PIN(SM_CYSCREEN, 1),
        PIN(VK_SHIFT, 0x10),
        PIN(VK_CONTROL, 0x11),
        PIN(VK_RETURN, 0x0D),
        PIN(VK_ESCAPE, 0x1B),
        PIN(VK_TAB, 0x09),
        PIN(DLGC_BUTTON, 0x2000),
        PIN(DLGC_DEFPUSHBUTTON, 0x0010),
        PIN(DM_GETDEFID, 0x0400),
        PIN(DM_SETDEFID, 0x0401),
        PIN(DC_HASDEFID, 0x534B),
        PIN(WH_CBT, 5),
        PIN(HCBT_CREATEWND, 3),
        PIN(BM_GETCHECK, 0x00F0),
        PIN(BM_SETCHECK, 0x00F1),
        PIN(BM_CLICK, 0x00F5),
        PIN(BM_SETIMAGE, 0x00F7),
        PIN(BN_CLICKED, 0),
        PIN(EM_GETSEL, 0x00B0),
        PIN(EM_SETSEL, 0x00B1),
        PIN(EM_REPLACESEL, 0x00C2),
        PIN(EM_LIMITTEXT, 0x00C5),
        PIN(EM_SETPASSWORDCHAR, 0x00CC),
        PIN(EN_CHANGE, 0x0300),
        PIN(EN_KILLFOCUS, 0x0200),
        PIN(EM_EXSETSEL, 0x0437),
        PIN(EM_SETCHARFORMAT, 0x0444),
        PIN(EM_HIDESELECTION, 0x043F),
        PIN(CFM_COLOR, 0x40000000),
        PIN(SCF_SELECTION, 1),
        PIN(CB_ADDSTRING, 0x0143),
        PIN(CB_DELETESTRING, 0x0144),
        PIN(CB_GETCURSEL, 0x0147),
        PIN(CB_GETLBTEXT, 0x0148),
        PIN(CB_INSERTSTRING, 0x014A),
        PIN(CB_RESETCONTENT, 0x014B),
        PIN(CB_SETCURSEL, 0x014E),
        PIN(CB_GETITEMDATA, 0x0150),
        PIN(CB_SETITEMDATA, 0x0151),
        PIN(CB_FINDSTRINGEXACT, 0x0158),
        PIN(CBN_SELCHANGE, 1),
        PIN(CBN_EDITCHANGE, 5),
        PIN(CBN_KILLFOCUS, 4),
        PIN(LB_ADDSTRING, 0x0180),
        PIN(LB_GETCURSEL, 0x0188),
        PIN(LB_GETITEMDATA, 0x0199),
        PIN(LBN_SELCHANGE, 1),
        PIN(STM_SETICON, 0x0170),
        PIN(UDM_SETRANGE, 0x0465),
        PIN(UDM_SETPOS, 0x0467),
        PIN(UDN_DELTAPOS, 0xFFFFFD2E),
        PIN(PBM_SETRANGE, 0x0401),
        PIN(PBM_SETPOS, 0x0402),
        PIN(PBM_STEPIT, 0x0405),
        PIN(PBM_SETSTEP, 0x0404),
        PIN(TCM_INSERTITEMA, 0x1307),
        PIN(TCM_GETCURSEL, 0x130B),
        PIN(TCN_SELCHANGE, 0xFFFFFDD9),
        PIN(TCS_MULTILINE, 0x0200),
        PIN(LVM_INSERTITEMA, 0x1007),
        PIN(LVM_INSERTCOLUMNA, 0x101B),
        PIN(LVM_GETNEXTITEM, 0x100C),
        PIN(LVM_SETITEMSTATE, 0x102B),
        PIN(LVM_SETIMAGELIST, 0x1003),
        PIN(LVIS_SELECTED, 0x0002),
        PIN(LVNI_SELECTED, 0x0002),
        PIN(NM_RCLICK, 0xFFFFFFFB),
        PIN(NM_DBLCLK, 0xFFFFFFFD),
        PIN(NM_CLICK, 0xFFFFFFFE),
        PIN(LVN_ITEMCHANGED, 0xFFFFFF9B),
        PIN(TTN_NEEDTEXTA, 0xFFFFFDF8),
        PIN(TTM_ADDTOOLA, 0x0404),
        PIN(TTF_IDISHWND, 0x0001),
    };
    for (const Documented& entry : table) {
        // The mask drops the sign extension: a constant of -2 is cast to 0xFFFFFFFFFFFFFFFE and
        // compared as 0xFFFFFFFE. The documented side is not masked, so a new row must give its
        // value in 32 bits.
        EXPECT_EQ(entry.ours & 0xFFFFFFFF, entry.documented) << entry.name;
    }
}

TEST(WindowConstantsTest, MessageParametersCarryAHostPointer) {
    // Messages can pass the address of a structure or text in either parameter, so both must be as
    // wide as a pointer on the host, 8 bytes on a 64-bit one. A fixed 32-bit type would cut such
    // an address.
    EXPECT_GE(sizeof(WPARAM), sizeof(void*));
    EXPECT_GE(sizeof(LPARAM), sizeof(void*));
    // Window handles keep the 4 bytes of 32-bit Windows whatever the host, so a host pointer does
    // not fit in one on a 64-bit build.
    EXPECT_EQ(sizeof(HWND), 4u);
    // Red goes in the lowest byte and blue in the third: 170 is 0xAA, giving 0x0000AA, and a blue
    // of 85 is 0x55, giving 0x550000. One colour from each end is tested, so swapping red and blue
    // would fail both lines.
    EXPECT_EQ(RGB(170, 0, 0), 0x0000AAu);
    EXPECT_EQ(RGB(0, 0, 85), 0x550000u);
}

}  // namespace
