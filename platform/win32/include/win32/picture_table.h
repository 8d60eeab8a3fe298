#pragma once

// The icons, bitmaps, cursors and image lists a desktop's programs have loaded, by handle: what
// each shows (an icon's line of description, a bitmap's size), so a control that shows one can
// say which, and an image list can count the images of a bitmap strip.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "win32/resource_picture.h"
#include "win32/window_types.h"

namespace hvw::win32 {

enum class PictureKind { kIcon, kBitmap, kCursor };

struct LoadedPicture {
    PictureKind kind = PictureKind::kIcon;
    std::string description;  // "program icon", "hourglass", "bitmap 143"
    int width = 0;
    int height = 0;
    std::optional<Picture> image;  // what it looks like, when its resource or the system has that
};

struct ImageListRecord {
    int width = 16;
    int height = 16;
    std::vector<std::string> images;  // what each image shows
};

class PictureTable {
  public:
    HANDLE32 Add(LoadedPicture picture);
    const LoadedPicture* Find(HANDLE32 handle) const;
    bool Remove(HANDLE32 handle) { return pictures_.erase(handle) > 0; }

    HIMAGELIST AddImageList(int width, int height);
    ImageListRecord* FindImageList(HIMAGELIST list);
    bool RemoveImageList(HIMAGELIST list) { return image_lists_.erase(list) > 0; }

    // The cursor the desktop shows, as SetCursor last set it.
    HCURSOR Cursor() const { return cursor_; }
    HCURSOR SetCursor(HCURSOR cursor);

  private:
    std::map<HANDLE32, LoadedPicture> pictures_;
    std::map<HIMAGELIST, ImageListRecord> image_lists_;
    HANDLE32 next_ = 0x00F00001;
    HCURSOR cursor_ = 0;
};

}  // namespace hvw::win32
