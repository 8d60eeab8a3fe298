/*
 * Implements the static control, which shows either text or an icon. StaticProcedure keeps the
 * image handle and its description in the window's StaticState. The screen view code later reads
 * that state through Reading and FillView.
 */
#include "controls.h"
#include "win32/picture_table.h"
#include "win32/resource_styles.h"
#include "win32/window_api.h"
#include "window_calls.h"

namespace hvw::win32 {
namespace {

class StaticState final : public ControlState {
  public:
    HANDLE32 image = 0;
    bool is_icon = false;
    std::string shows = "no icon";

    std::optional<std::string> Reading() const override {
        // Without a reading, DescribeWindow falls back to the window text, which is what a plain
        // label shows.
        return is_icon ? std::optional<std::string>(shows) : std::nullopt;
    }
    void FillView(const Desktop& desktop, ControlView& view) const override {
        // Looked up when the view is made, so an image no longer in the table leaves the view's
        // icon unset, while the description stored earlier remains.
        if (const LoadedPicture* picture = desktop.Pictures().Find(image)) {
            view.icon = picture->image;
        }
    }
};

std::string WhatItShows(HANDLE32 image) {
    if (!image) {
        return "no icon";
    }
    const LoadedPicture* picture = TheDesktop().Pictures().Find(image);
    // A handle the picture table does not know still gets a name, such as "icon 7" for handle 7.
    return picture ? picture->description : "icon " + std::to_string(image);
}

}  // namespace

LRESULT StaticProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    StaticState& state = StateOf<StaticState>(hwnd);
    // Refreshed on each message, because the style can change after the control is created. The
    // window must still exist here, as the lookup is not tested.
    state.is_icon = (TheDesktop().Find(hwnd)->style & SS_TYPEMASK) == SS_ICON;
    switch (message) {
        case STM_SETICON:
        case STM_SETIMAGE: {
            const HANDLE32 previous = state.image;
            // STM_SETICON carries the handle in wParam. STM_SETIMAGE carries the image type there
            // and the handle in lParam. Both return the previous handle, so it has to be saved
            // first.
            state.image = static_cast<HANDLE32>(
                message == STM_SETICON ? wParam : static_cast<WPARAM>(lParam));
            state.shows = WhatItShows(state.image);
            return static_cast<LRESULT>(previous);
        }
        case STM_GETICON:
        case STM_GETIMAGE:
            return static_cast<LRESULT>(state.image);
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_LBUTTONUP:
            // A static control tells its parent about clicks only if it was created with
            // SS_NOTIFY.
            if (TheDesktop().Find(hwnd)->style & SS_NOTIFY) {
                NotifyParentCommand(hwnd, STN_CLICKED);
            }
            return 0;
        default:
            return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace hvw::win32
