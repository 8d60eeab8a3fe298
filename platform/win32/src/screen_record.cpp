/*
 * Looks things up in captured window views and renders them as text. RenderView writes one view as
 * a heading and a line per control, and RenderScreen puts a time and a "shown" or "closed" mark
 * before each recorded entry.
 */
#include "win32/screen_record.h"

#include <cstdio>

namespace hvw::win32 {

// Returns the first control with the id, so a repeated id hides the later ones. The pointer refers
// into this view and lasts only while its controls are left unchanged.
const ControlView* WindowView::Control(int id) const {
    for (const ControlView& control : controls) {
        if (control.id == id) {
            return &control;
        }
    }
    return nullptr;
}

// Copies the views, so the result does not depend on the record afterwards. A window shown twice
// appears twice.
std::vector<WindowView> ScreenRecord::Shown() const {
    std::vector<WindowView> views;
    for (const ScreenEntry& entry : entries_) {
        if (entry.event == ScreenEvent::kShown) {
            views.push_back(entry.view);
        }
    }
    return views;
}

std::string RenderView(const WindowView& view) {
    std::string text = view.kind + " \"" + view.title + "\" (" + view.process + ")\n";
    for (const ControlView& control : view.controls) {
        text += "  " + control.kind;
        // Only positive ids are printed. Labels often carry the id -1, which would tell the reader
        // nothing.
        if (control.id > 0) {
            text += " " + std::to_string(control.id);
        }
        text += ": " + control.reading;
        if (!control.enabled) {
            text += " (disabled)";
        }
        if (control.focused) {
            text += " (focus)";
        }
        text += "\n";
    }
    return text;
}

std::string RenderScreen(const ScreenRecord& record) {
    std::string text;
    for (const ScreenEntry& entry : record.Entries()) {
        char stamp[48];
        std::snprintf(stamp, sizeof stamp, "[%llu.%06llu s] %s ",
                      static_cast<unsigned long long>(entry.time / 1'000'000),
                      static_cast<unsigned long long>(entry.time % 1'000'000),
                      entry.event == ScreenEvent::kShown ? "shown" : "closed");
        // The stamp stands only before the heading, while the control lines below keep their plain
        // indent.
        text += stamp + RenderView(entry.view);
    }
    return text;
}

}  // namespace hvw::win32
