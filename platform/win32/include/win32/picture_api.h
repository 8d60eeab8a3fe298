#pragma once

// Icons, bitmaps and cursors from resources, the system's own icons and cursors, and image
// lists, as the programs load and show them.

#include "win32/control_messages.h"
#include "win32/window_types.h"

using HBITMAP = HANDLE32;
using HGDIOBJ = HANDLE32;

// System icons and cursors, named by number in place of a resource name.
inline constexpr WORD IDI_APPLICATION = 32512;
inline constexpr WORD IDI_HAND = 32513;
inline constexpr WORD IDI_QUESTION = 32514;
inline constexpr WORD IDI_EXCLAMATION = 32515;
inline constexpr WORD IDI_ASTERISK = 32516;
inline constexpr WORD IDC_ARROW = 32512;
inline constexpr WORD IDC_IBEAM = 32513;
inline constexpr WORD IDC_WAIT = 32514;

inline constexpr UINT LR_DEFAULTCOLOR = 0x0000;

inline constexpr UINT ILC_MASK = 0x0001;
inline constexpr UINT ILC_COLOR = 0x0000;

// A null module names the system's icons and cursors; 0 for what the module does not carry.
HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);
HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName);
HBITMAP LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName);
// IMAGE_ICON of the size asked for (0, 0: the group's first image), IMAGE_BITMAP or
// IMAGE_CURSOR.
HANDLE32 LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad);
BOOL DestroyIcon(HICON hIcon);
BOOL DeleteObject(HGDIOBJ ho);
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow);
BOOL ImageList_Destroy(HIMAGELIST himl);
// Each takes as many images as the bitmap holds side by side; the index of the first, or -1.
int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask);
int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask);
// -1 appends the icon.
int ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon);
int ImageList_GetImageCount(HIMAGELIST himl);
