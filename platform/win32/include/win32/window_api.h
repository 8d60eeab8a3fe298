/*
 * Declares the calls that create, query and change windows, pass messages between threads and read
 * input state. Windows are named by 32-bit ids, never by host pointers. A program registers a
 * class, creates a window of it, then loops through GetMessageA, TranslateMessage and
 * DispatchMessageA, which brings each message to its window procedure; PostQuitMessage makes the
 * request that ends the loop.
 */
#pragma once

// The Win32 window, message, timer and input calls the programs and the class library make. They
// act on the desktop of the calling thread's machine (win32/desktop.h).

#include "win32/control_messages.h"
#include "win32/message_box_api.h"
#include "win32/window_messages.h"
#include "win32/window_types.h"

// Window classes of the system, as programs name them.
inline constexpr const char* WC_BUTTONA = "Button";
inline constexpr const char* WC_EDITA = "Edit";
inline constexpr const char* WC_STATICA = "Static";
inline constexpr const char* WC_LISTBOXA = "ListBox";
inline constexpr const char* WC_COMBOBOXA = "ComboBox";
inline constexpr const char* WC_DIALOG = "#32770";
inline constexpr const char* TOOLTIPS_CLASSA = "tooltips_class32";

// The literal is unsigned and too big for int, so the cast is needed; the result is the lowest
// int, -2147483648, which no real coordinate would use.
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// Classes and windows
ATOM RegisterClassA(const WNDCLASSA* lpWndClass);
HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X,
                     int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                     HINSTANCE hInstance, LPVOID lpParam);
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
BOOL IsWindowVisible(HWND hWnd);
BOOL IsWindowEnabled(HWND hWnd);
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL ShowWindow(HWND hWnd, int nCmdShow);
BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString);
int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);
int GetWindowTextLengthA(HWND hWnd);
HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
int GetDlgCtrlID(HWND hWnd);
HWND GetParent(HWND hWnd);
BOOL IsChild(HWND hWndParent, HWND hWnd);
HWND GetDesktopWindow();
LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex);
LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
// LONG is 32 bits wide whatever the host, so a window procedure or other host pointer does not fit
// on a 64-bit host; those go through the LongPtr pair.
LONG GetWindowLongA(HWND hWnd, int nIndex);
LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong);
LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
HWND FindWindowA(LPCSTR lpClassName, LPCSTR lpWindowName);
BOOL GetWindowRect(HWND hWnd, RECT* lpRect);
BOOL GetClientRect(HWND hWnd, RECT* lpRect);
BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
BOOL ClientToScreen(HWND hWnd, POINT* lpPoint);
BOOL ScreenToClient(HWND hWnd, POINT* lpPoint);
BOOL SetForegroundWindow(HWND hWnd);
HWND GetForegroundWindow();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hWnd);
HWND SetFocus(HWND hWnd);
HWND GetFocus();
BOOL UpdateWindow(HWND hWnd);
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);

// Messages
UINT RegisterWindowMessageA(LPCSTR lpString);
// For a window of another thread the caller blocks until that thread handles its sent messages, so
// a receiver that never waits for messages holds up the sender.
LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// The request is kept apart from the posted messages, so those already queued still come out
// first.
void PostQuitMessage(int nExitCode);
BOOL GetMessageA(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
BOOL PeekMessageA(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
BOOL TranslateMessage(const MSG* lpMsg);
LRESULT DispatchMessageA(const MSG* lpMsg);
BOOL WaitMessage();

// Timers on the virtual clock
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
// A timer is found by window and id together, so two windows can use the same id.
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);

// Keyboard, mouse and screen
SHORT GetKeyState(int nVirtKey);
// SHORT is signed and bit 15 means down, so a held key reads as a negative value.
SHORT GetAsyncKeyState(int vKey);
BOOL GetCursorPos(POINT* lpPoint);
int GetSystemMetrics(int nIndex);

// Files dropped from the shell
void DragAcceptFiles(HWND hWnd, BOOL fAccept);
UINT DragQueryFileA(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch);
void DragFinish(HDROP hDrop);
