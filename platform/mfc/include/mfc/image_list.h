#pragma once

// CImageList: an image list handle as an object, destroyed with it unless detached.

#include "mfc/runtime_class.h"
#include "win32/picture_api.h"

class CImageList : public CObject {
    DECLARE_DYNCREATE(CImageList)

  public:
    CImageList() = default;
    ~CImageList() override { DeleteImageList(); }
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    HIMAGELIST m_hImageList = 0;

    operator HIMAGELIST() const { return m_hImageList; }
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    // The bitmap resource's strip from the application's resource module, `cx` pixels an image.
    BOOL Create(UINT bitmap_id, int cx, int grow, COLORREF mask);
    BOOL DeleteImageList();
    HIMAGELIST Detach();
    int Add(HICON icon) { return ImageList_ReplaceIcon(m_hImageList, -1, icon); }
    int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
};
