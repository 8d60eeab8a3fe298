#include "win32/screen_log.h"

#include <algorithm>

#include "platform_fault.h"

namespace hvw::win32 {

std::size_t ScreenLog::Show(MessageBoxRecord box) {
    boxes_.push_back(std::move(box));
    return boxes_.size() - 1;
}

// A queued answer the box does not offer is a fault of whoever queued it.
int ScreenLog::Answer(std::size_t box) {
    MessageBoxRecord& shown = boxes_.at(box);
    if (answers_.empty()) {
        shown.answer = shown.default_button;
        return shown.answer;
    }
    const int answer = answers_.front();
    answers_.pop_front();
    if (std::find(shown.buttons.begin(), shown.buttons.end(), answer) == shown.buttons.end()) {
        PlatformFault("the answer queued for a message box is none of its buttons");
    }
    shown.answer = answer;
    return answer;
}

}  // namespace hvw::win32
