// The machine's Win32 numbers against the values the platform's documentation publishes.

#include <gtest/gtest.h>

#include <cstdint>

#include "win32/last_error.h"
#include "win32/message_box_api.h"
#include "win32/process_api.h"
#include "win32/synch_api.h"

namespace {

// Both values are signed 64-bit, which holds LONG and DWORD constants alike without changing them.
// A constant declared as a signed -1 would stay -1 and so differ from the published 0xFFFFFFFF.
struct Number {
    const char* name;
    std::int64_t ours;
    std::int64_t published;
};

// The other tests compare results with these same constants, so a wrong number could pass there on
// both sides. Here each is held against a literal instead.
TEST(Win32NumbersTest, MatchThePublishedValues) {
    // The string serves just the failure message, so it must be kept in step with the constant
    // beside it by hand. INVALID_HANDLE_VALUE needs no cast, which shows that a handle is an
    // integer here and not a pointer.
    const Number numbers[] = {
        {"WAIT_OBJECT_0", WAIT_OBJECT_0, 0},
        {"WAIT_ABANDONED", WAIT_ABANDONED, 0x80},
        {"WAIT_TIMEOUT", WAIT_TIMEOUT, 258},
        {"WAIT_FAILED", WAIT_FAILED, 0xFFFFFFFF},
        {"INFINITE", INFINITE, 0xFFFFFFFF},
        {"SYNCHRONIZE", SYNCHRONIZE, 0x00100000},
        {"EVENT_MODIFY_STATE", EVENT_MODIFY_STATE, 0x0002},
        {"EVENT_ALL_ACCESS", EVENT_ALL_ACCESS, 0x001F0003},
        {"PROCESS_QUERY_INFORMATION", PROCESS_QUERY_INFORMATION, 0x0400},
        {"STARTF_USESHOWWINDOW", STARTF_USESHOWWINDOW, 1},
        {"SW_HIDE", SW_HIDE, 0},
        {"SW_SHOWNORMAL", SW_SHOWNORMAL, 1},
        {"SW_SHOWDEFAULT", SW_SHOWDEFAULT, 10},
        {"INVALID_HANDLE_VALUE", INVALID_HANDLE_VALUE, 0xFFFFFFFF},
        {"ERROR_FILE_NOT_FOUND", ERROR_FILE_NOT_FOUND, 2},
        {"ERROR_INVALID_HANDLE", ERROR_INVALID_HANDLE, 6},
        {"ERROR_INVALID_PARAMETER", ERROR_INVALID_PARAMETER, 87},
        {"ERROR_MOD_NOT_FOUND", ERROR_MOD_NOT_FOUND, 126},
        {"ERROR_PROC_NOT_FOUND", ERROR_PROC_NOT_FOUND, 127},
        {"ERROR_ALREADY_EXISTS", ERROR_ALREADY_EXISTS, 183},
        {"ERROR_NOT_OWNER", ERROR_NOT_OWNER, 288},
        {"ERROR_SHUTDOWN_IN_PROGRESS", ERROR_SHUTDOWN_IN_PROGRESS, 1115},
        {"ERROR_INVALID_MSGBOX_STYLE", ERROR_INVALID_MSGBOX_STYLE, 1417},
        {"MB_OK", MB_OK, 0},
        {"MB_OKCANCEL", MB_OKCANCEL, 1},
        {"MB_ABORTRETRYIGNORE", MB_ABORTRETRYIGNORE, 2},
        {"MB_YESNOCANCEL", MB_YESNOCANCEL, 3},
        {"MB_YESNO", MB_YESNO, 4},
        {"MB_RETRYCANCEL", MB_RETRYCANCEL, 5},
        {"MB_ICONHAND", MB_ICONHAND, 0x10},
        {"MB_ICONQUESTION", MB_ICONQUESTION, 0x20},
        {"MB_ICONEXCLAMATION", MB_ICONEXCLAMATION, 0x30},
        {"MB_ICONASTERISK", MB_ICONASTERISK, 0x40},
        {"MB_DEFBUTTON2", MB_DEFBUTTON2, 0x100},
        {"MB_DEFBUTTON3", MB_DEFBUTTON3, 0x200},
        {"IDOK", IDOK, 1},
        {"IDCANCEL", IDCANCEL, 2},
        {"IDABORT", IDABORT, 3},
        {"IDRETRY", IDRETRY, 4},
        {"IDIGNORE", IDIGNORE, 5},
        {"IDYES", IDYES, 6},
        {"IDNO", IDNO, 7},
    };
    for (const Number& number : numbers) {
        // EXPECT_EQ lets the loop go on after a mismatch, so one run lists every wrong constant by
        // name.
        EXPECT_EQ(number.ours, number.published) << number.name;
    }
}

}  // namespace
