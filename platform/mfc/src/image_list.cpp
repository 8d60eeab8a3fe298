/*
 * Holds one image list handle: creating a list destroys the one held before, while Detach gives
 * the handle up undestroyed.
 */
#include "mfc/image_list.h"

#include "mfc/module_state.h"
#include "win32/dialog_api.h"

IMPLEMENT_DYNCREATE(CImageList, CObject)

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
    DeleteImageList();
    m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
    return m_hImageList != 0 ? TRUE : FALSE;
}

BOOL CImageList::Create(UINT bitmap_id, int cx, int grow, COLORREF mask) {
    const HBITMAP bitmap =
        LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(static_cast<WORD>(bitmap_id)));
    if (bitmap == 0) {
        return FALSE;
    }
    // The images are squares of cx, and pixels in the mask colour become transparent. The list
    // copies the pixels, so the bitmap is deleted whether or not adding worked.
    BOOL made = Create(cx, cx, ILC_COLOR | ILC_MASK, 1, grow);
    if (made && ImageList_AddMasked(m_hImageList, bitmap, mask) < 0) {
        DeleteImageList();
        made = FALSE;
    }
    DeleteObject(bitmap);
    return made;
}

BOOL CImageList::DeleteImageList() {
    const HIMAGELIST list = Detach();
    return list != 0 && ImageList_Destroy(list) ? TRUE : FALSE;
}

HIMAGELIST CImageList::Detach() {
    const HIMAGELIST list = m_hImageList;
    m_hImageList = 0;
    return list;
}
