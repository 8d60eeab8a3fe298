/*
 * Keeps loaded pictures and image lists in two maps whose handles come from one shared counter, so
 * a picture and an image list get different numbers, and remembers the cursor last set.
 */
#include "win32/picture_table.h"

namespace hvw::win32 {

HANDLE32 PictureTable::Add(LoadedPicture picture) {
    const HANDLE32 handle = next_++;
    pictures_.emplace(handle, std::move(picture));
    return handle;
}

const LoadedPicture* PictureTable::Find(HANDLE32 handle) const {
    const auto found = pictures_.find(handle);
    return found == pictures_.end() ? nullptr : &found->second;
}

HIMAGELIST PictureTable::AddImageList(int width, int height) {
    const HIMAGELIST list = next_++;
    image_lists_.emplace(list, ImageListRecord{width, height, {}});
    return list;
}

// The pointer leads into the map, so a caller changes the stored record in place.
ImageListRecord* PictureTable::FindImageList(HIMAGELIST list) {
    const auto found = image_lists_.find(list);
    return found == image_lists_.end() ? nullptr : &found->second;
}

HCURSOR PictureTable::SetCursor(HCURSOR cursor) {
    const HCURSOR previous = cursor_;
    cursor_ = cursor;
    return previous;
}

}  // namespace hvw::win32
