/*
 * Implements the Win32 calls for icons, cursors, bitmaps and image lists on top of the desktop's
 * picture table. A load finds a stock picture or a module's resource, adds a record with its kind,
 * description and size, and returns the handle, or 0 on failure. Image lists take pictures by
 * handle but store their descriptions, which is what the add and replace calls work with.
 */
#include "win32/picture_api.h"

#include <algorithm>
#include <sstream>

#include "resource_lookup.h"
#include "system_icons.h"
#include "win32/desktop.h"
#include "win32/dialog_api.h"
#include "window_calls.h"

using hvw::win32::LoadedPicture;
using hvw::win32::PictureKind;
using hvw::win32::TheDesktop;

namespace {

hvw::win32::PictureTable& Pictures() {
    return TheDesktop().Pictures();
}

// The kind has to pick the switch first, because stock cursors and stock icons share id numbers in
// Windows.
const char* SystemPicture(PictureKind kind, WORD id) {
    if (kind == PictureKind::kCursor) {
        switch (id) {
            case IDC_ARROW:
                return "arrow";
            case IDC_IBEAM:
                return "text cursor";
            case IDC_WAIT:
                return "hourglass";
            default:
                return nullptr;
        }
    }
    switch (id) {
        case IDI_APPLICATION:
            return "application";
        case IDI_HAND:
            return "error";
        case IDI_QUESTION:
            return "question";
        case IDI_EXCLAMATION:
            return "warning";
        case IDI_ASTERISK:
            return "information";
        default:
            return nullptr;
    }
}

// Stock pictures go by number, so a string name fails. The number travels in the pointer value
// itself, which the casts recover.
HANDLE32 LoadSystem(PictureKind kind, LPCSTR name) {
    if (!IS_INTRESOURCE(name)) {
        return 0;
    }
    const char* what =
        SystemPicture(kind, static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name)));
    if (!what) {
        return 0;
    }
    constexpr int kSize = 32;
    // Stays empty for a cursor, whose record then has a description and a size but no image.
    std::optional<hvw::win32::Picture> image;
    if (kind == PictureKind::kIcon) {
        image = hvw::win32::SystemIcon(static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name)));
    }
    return Pictures().Add({kind, what, kSize, kSize, std::move(image)});
}

// A null instance means the stock icons, where the requested size plays no part.
HANDLE32 LoadIconOfSize(HINSTANCE instance, LPCSTR name, int cx, int cy) {
    if (!instance) {
        return LoadSystem(PictureKind::kIcon, name);
    }
    const hvw::win32::ResourceModule* resources = hvw::win32::ResourcesOf(instance);
    const hvw::win32::IconGroup* group =
        resources ? resources->FindIcon(hvw::win32::ResourceName(name)) : nullptr;
    // The check for an empty group also guards the call to front() below.
    if (!group || group->images.empty()) {
        return 0;
    }
    // A size of 0 by 0 asks for none in particular. Then, or when no image of the size is found,
    // the first in the group is used, and the record carries that image's own width and height
    // rather than the requested ones.
    const hvw::win32::Picture* image = (cx || cy) ? group->ImageOfSize(cx, cy) : nullptr;
    if (!image) {
        image = &group->images.front();
    }
    return Pictures().Add(
        {PictureKind::kIcon, group->description, image->width, image->height, *image});
}

}  // namespace

HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
    return LoadIconOfSize(hInstance, lpIconName, 32, 32);
}

HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
    // Cursors come from the stock set alone; any module instance gives 0.
    return hInstance ? 0 : LoadSystem(PictureKind::kCursor, lpCursorName);
}

HBITMAP LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName) {
    const hvw::win32::ResourceModule* resources = hvw::win32::ResourcesOf(hInstance);
    const hvw::win32::NameOrOrdinal name = hvw::win32::ResourceName(lpBitmapName);
    const hvw::win32::Picture* bitmap = resources ? resources->FindBitmap(name) : nullptr;
    if (!bitmap) {
        return 0;
    }
    std::ostringstream what;
    what << "bitmap " << name;
    return Pictures().Add(
        {PictureKind::kBitmap, what.str(), bitmap->width, bitmap->height, *bitmap});
}

// The size counts just for icons, and the load flags in the last parameter are ignored.
HANDLE32 LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT) {
    switch (type) {
        case IMAGE_ICON:
            return LoadIconOfSize(hInst, name, cx, cy);
        case IMAGE_BITMAP:
            return LoadBitmapA(hInst, name);
        case IMAGE_CURSOR:
            return LoadCursorA(hInst, name);
        default:
            return 0;
    }
}

BOOL DestroyIcon(HICON hIcon) {
    return Pictures().Remove(hIcon) ? TRUE : FALSE;
}

BOOL DeleteObject(HGDIOBJ ho) {
    return Pictures().Remove(ho) ? TRUE : FALSE;
}

HCURSOR SetCursor(HCURSOR hCursor) {
    return Pictures().SetCursor(hCursor);
}

HCURSOR GetCursor() {
    return Pictures().Cursor();
}

// Refusing sizes of zero or less matters later, since ImageList_Add divides by the list's width.
HIMAGELIST ImageList_Create(int cx, int cy, UINT, int, int) {
    return cx > 0 && cy > 0 ? Pictures().AddImageList(cx, cy) : 0;
}

BOOL ImageList_Destroy(HIMAGELIST himl) {
    return Pictures().RemoveImageList(himl) ? TRUE : FALSE;
}

// Returns the index of the first image added, or -1 when the list is unknown or the handle is not
// a bitmap. The mask is ignored.
int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP) {
    hvw::win32::ImageListRecord* list = Pictures().FindImageList(himl);
    const LoadedPicture* bitmap = Pictures().Find(hbmImage);
    if (!list || !bitmap || bitmap->kind != PictureKind::kBitmap) {
        return -1;
    }
    const int first = static_cast<int>(list->images.size());
    // The bitmap is a strip of images side by side: 64 pixels wide in a list of width 16 makes
    // four. One narrower than the list's width still counts as one.
    const int count = std::max(1, bitmap->width / list->width);
    for (int i = 0; i < count; ++i) {
        list->images.push_back(bitmap->description + " image " + std::to_string(i));
    }
    return first;
}

int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF) {
    return ImageList_Add(himl, hbmImage, 0);
}

// A negative index appends and returns the new position; any other must name an existing image, so
// in a list of two, index 2 gives -1.
int ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon) {
    hvw::win32::ImageListRecord* list = Pictures().FindImageList(himl);
    const LoadedPicture* icon = Pictures().Find(hicon);
    if (!list || !icon || icon->kind != PictureKind::kIcon) {
        return -1;
    }
    if (i < 0) {
        list->images.push_back(icon->description);
        return static_cast<int>(list->images.size()) - 1;
    }
    // Negative values have been dealt with above, so the cast to an unsigned type cannot wrap.
    if (static_cast<std::size_t>(i) >= list->images.size()) {
        return -1;
    }
    list->images[static_cast<std::size_t>(i)] = icon->description;
    return i;
}

// An unknown list counts as empty.
int ImageList_GetImageCount(HIMAGELIST himl) {
    const hvw::win32::ImageListRecord* list = Pictures().FindImageList(himl);
    return list ? static_cast<int>(list->images.size()) : 0;
}
