/*
 * Compares the constants of the resource headers with values written out by hand, so that a wrong
 * digit fails here and not later as a control with the wrong look or behaviour. Numbers go through
 * one table and one loop, while window class names are compared as text in a second test. No
 * window or module is created, so the tests depend on nothing but the headers and can run in
 * either order.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "win32/dialog_command_ids.h"
#include "win32/resource_menu.h"
#include "win32/resource_module.h"
#include "win32/resource_styles.h"
#include "win32/resource_version.h"

namespace {

// One row of the table. The name serves only the failure message, and the two numbers are what
// gets compared.
struct Documented {
    const char* name;
    // The type has to hold both 0x80000000 and -1 as different values. In 32 signed bits the first
    // would not fit and the braces in the table would refuse it, and in 32 unsigned bits the -1 of
    // IDC_STATIC would turn into 0xFFFFFFFF.
    long long ours;
    // This column has to stay a plain number. Writing the constant itself here would compare it
    // with itself, and the row could no longer fail.
    long long published;
};

// The values as the public Win32 reference lists them, typed in from there and not derived
// from our headers.
TEST(ResourceConstants, MatchThePublishedReference) {
    // Equal numbers in different rows are expected. WS_GROUP and WS_MINIMIZEBOX share 0x00020000,
    // and the low bits of a style mean something else for each control class. Some values are
    // combinations: WS_CAPTION, 0x00C00000, is WS_BORDER with WS_DLGFRAME. Others are kinds and
    // not flags, so BS_AUTOCHECKBOX, 3, does not contain BS_DEFPUSHBUTTON, 1. Nothing checks that
    // the table is complete, so a constant new to the headers needs a row added by hand.
    const Documented values[] = {
        {"WS_POPUP", WS_POPUP, 0x80000000},
        {"WS_CHILD", WS_CHILD, 0x40000000},
        {"WS_VISIBLE", WS_VISIBLE, 0x10000000},
        {"WS_DISABLED", WS_DISABLED, 0x08000000},
        {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS, 0x04000000},
        {"WS_CAPTION", WS_CAPTION, 0x00C00000},
        {"WS_BORDER", WS_BORDER, 0x00800000},
        {"WS_DLGFRAME", WS_DLGFRAME, 0x00400000},
        {"WS_VSCROLL", WS_VSCROLL, 0x00200000},
        {"WS_HSCROLL", WS_HSCROLL, 0x00100000},
        {"WS_SYSMENU", WS_SYSMENU, 0x00080000},
        {"WS_THICKFRAME", WS_THICKFRAME, 0x00040000},
        {"WS_GROUP", WS_GROUP, 0x00020000},
        {"WS_TABSTOP", WS_TABSTOP, 0x00010000},
        {"WS_MINIMIZEBOX", WS_MINIMIZEBOX, 0x00020000},
        {"WS_EX_DLGMODALFRAME", WS_EX_DLGMODALFRAME, 0x00000001},
        {"WS_EX_TOPMOST", WS_EX_TOPMOST, 0x00000008},
        {"WS_EX_ACCEPTFILES", WS_EX_ACCEPTFILES, 0x00000010},
        {"WS_EX_TOOLWINDOW", WS_EX_TOOLWINDOW, 0x00000080},
        {"WS_EX_CLIENTEDGE", WS_EX_CLIENTEDGE, 0x00000200},
        {"WS_EX_CONTEXTHELP", WS_EX_CONTEXTHELP, 0x00000400},
        {"WS_EX_STATICEDGE", WS_EX_STATICEDGE, 0x00020000},
        {"WS_EX_APPWINDOW", WS_EX_APPWINDOW, 0x00040000},
        {"DS_SYSMODAL", DS_SYSMODAL, 0x0002},
        {"DS_3DLOOK", DS_3DLOOK, 0x0004},
        {"DS_SETFONT", DS_SETFONT, 0x0040},
        {"DS_MODALFRAME", DS_MODALFRAME, 0x0080},
        {"DS_SETFOREGROUND", DS_SETFOREGROUND, 0x0200},
        {"DS_CONTROL", DS_CONTROL, 0x0400},
        {"DS_CENTER", DS_CENTER, 0x0800},
        {"DS_CENTERMOUSE", DS_CENTERMOUSE, 0x1000},
        {"DS_CONTEXTHELP", DS_CONTEXTHELP, 0x2000},
        {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON, 0x0001},
        {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX, 0x0003},
        {"BS_RADIOBUTTON", BS_RADIOBUTTON, 0x0004},
        {"BS_GROUPBOX", BS_GROUPBOX, 0x0007},
        {"BS_USERBUTTON", BS_USERBUTTON, 0x0008},
        {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON, 0x0009},
        {"BS_OWNERDRAW", BS_OWNERDRAW, 0x000B},
        {"BS_ICON", BS_ICON, 0x0040},
        {"BS_BITMAP", BS_BITMAP, 0x0080},
        {"BS_MULTILINE", BS_MULTILINE, 0x2000},
        {"ES_CENTER", ES_CENTER, 0x0001},
        {"ES_MULTILINE", ES_MULTILINE, 0x0004},
        {"ES_UPPERCASE", ES_UPPERCASE, 0x0008},
        {"ES_PASSWORD", ES_PASSWORD, 0x0020},
        {"ES_AUTOVSCROLL", ES_AUTOVSCROLL, 0x0040},
        {"ES_AUTOHSCROLL", ES_AUTOHSCROLL, 0x0080},
        {"ES_NOHIDESEL", ES_NOHIDESEL, 0x0100},
        {"ES_READONLY", ES_READONLY, 0x0800},
        {"ES_NUMBER", ES_NUMBER, 0x2000},
        {"CBS_SIMPLE", CBS_SIMPLE, 0x0001},
        {"CBS_DROPDOWN", CBS_DROPDOWN, 0x0002},
        {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST, 0x0003},
        {"CBS_AUTOHSCROLL", CBS_AUTOHSCROLL, 0x0040},
        {"CBS_SORT", CBS_SORT, 0x0100},
        {"CBS_HASSTRINGS", CBS_HASSTRINGS, 0x0200},
        {"LBS_NOTIFY", LBS_NOTIFY, 0x0001},
        {"LBS_SORT", LBS_SORT, 0x0002},
        {"LBS_HASSTRINGS", LBS_HASSTRINGS, 0x0040},
        {"LBS_NOINTEGRALHEIGHT", LBS_NOINTEGRALHEIGHT, 0x0100},
        {"SS_CENTER", SS_CENTER, 0x0001},
        {"SS_RIGHT", SS_RIGHT, 0x0002},
        {"SS_ICON", SS_ICON, 0x0003},
        {"SS_LEFTNOWORDWRAP", SS_LEFTNOWORDWRAP, 0x000C},
        {"SS_ETCHEDHORZ", SS_ETCHEDHORZ, 0x0010},
        {"SS_NOPREFIX", SS_NOPREFIX, 0x0080},
        {"SS_SUNKEN", SS_SUNKEN, 0x1000},
        {"SBS_VERT", SBS_VERT, 0x0001},
        {"LVS_REPORT", LVS_REPORT, 0x0001},
        {"LVS_SINGLESEL", LVS_SINGLESEL, 0x0004},
        {"LVS_SHOWSELALWAYS", LVS_SHOWSELALWAYS, 0x0008},
        {"LVS_NOSORTHEADER", LVS_NOSORTHEADER, 0x8000},
        {"PBS_SMOOTH", PBS_SMOOTH, 0x0001},
        {"UDS_SETBUDDYINT", UDS_SETBUDDYINT, 0x0002},
        {"UDS_ALIGNRIGHT", UDS_ALIGNRIGHT, 0x0004},
        {"UDS_AUTOBUDDY", UDS_AUTOBUDDY, 0x0010},
        {"UDS_ARROWKEYS", UDS_ARROWKEYS, 0x0020},
        {"UDS_NOTHOUSANDS", UDS_NOTHOUSANDS, 0x0080},
        {"button atom", kButtonClassAtom, 0x0080},
        {"edit atom", kEditClassAtom, 0x0081},
        {"static atom", kStaticClassAtom, 0x0082},
        {"list box atom", kListBoxClassAtom, 0x0083},
        {"scroll bar atom", kScrollBarClassAtom, 0x0084},
        {"combo box atom", kComboBoxClassAtom, 0x0085},
        {"IDOK", IDOK, 1},
        {"IDCANCEL", IDCANCEL, 2},
        {"IDYES", IDYES, 6},
        {"IDNO", IDNO, 7},
        {"IDHELP", IDHELP, 9},
        {"IDC_STATIC", IDC_STATIC, -1},
        {"MF_GRAYED", MF_GRAYED, 0x0001},
        {"MF_DISABLED", MF_DISABLED, 0x0002},
        {"MF_CHECKED", MF_CHECKED, 0x0008},
        {"MF_POPUP", MF_POPUP, 0x0010},
        {"MF_SEPARATOR", MF_SEPARATOR, 0x0800},
        {"MFT_RADIOCHECK", MFT_RADIOCHECK, 0x0200},
        {"RT_BITMAP", RT_BITMAP, 2},
        {"RT_MENU", RT_MENU, 4},
        {"RT_DIALOG", RT_DIALOG, 5},
        {"RT_STRING", RT_STRING, 6},
        {"RT_RCDATA", RT_RCDATA, 10},
        {"RT_GROUP_ICON", RT_GROUP_ICON, 14},
        {"RT_VERSION", RT_VERSION, 16},
        {"VFT_APP", VFT_APP, 1},
        {"VFT_DLL", VFT_DLL, 2},
    };
    // EXPECT_EQ does not stop the test, so one run reports every row that differs and not just the
    // first.
    for (const Documented& value : values) {
        // The name is needed because the numbers print in decimal: WS_CHILD would show up as
        // 1073741824.
        EXPECT_EQ(value.ours, value.published) << value.name;
    }
}

// These classes are found by their text when a window is created, unlike the six in the table that
// have atoms. A misspelt name would still compile and would fail only once a dialog asks for the
// control.
TEST(ResourceConstants, CommonControlClassNamesAreThePublishedOnes) {
    // The string_view makes this a comparison of characters. Two plain char pointers would be
    // compared by address.
    EXPECT_EQ(std::string_view(PROGRESS_CLASS), "msctls_progress32");
    EXPECT_EQ(std::string_view(UPDOWN_CLASS), "msctls_updown32");
    EXPECT_EQ(std::string_view(TRACKBAR_CLASS), "msctls_trackbar32");
    EXPECT_EQ(std::string_view(WC_LISTVIEW), "SysListView32");
    EXPECT_EQ(std::string_view(WC_TREEVIEW), "SysTreeView32");
    EXPECT_EQ(std::string_view(WC_TABCONTROL), "SysTabControl32");
    // This class is registered only when its module, riched32, is loaded, so a right name alone
    // does not make the control available.
    EXPECT_EQ(std::string_view(RICHEDIT_CLASS10A), "RICHEDIT");
}

}  // namespace
