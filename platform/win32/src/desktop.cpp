/*
 * Holds what the windows of a desktop share: classes, window records, a message queue per thread,
 * the focus, held keys, menu choices and dropped files. A map from handle to record owns the
 * windows, and the child lists, the focus and the creation order refer to them by handle, so a
 * lookup can come back null after a removal. A thread that waits for something lists a signal in
 * WaitUntil; code that alters what it may wait for calls Changed, which has the listed conditions
 * tested again.
 */
#include "win32/desktop.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "controls.h"
#include "win32/calling_thread.h"
#include "win32/process.h"
#include "win32/resource_styles.h"
#include "win32/screen_view.h"
#include "win32/thread.h"
#include "win32/ui_thread.h"
#include "win32/user_side.h"
#include "win32/waitable.h"
#include "win32/window_messages.h"

namespace hvw::win32 {
namespace {

std::string UpperCase(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

}  // namespace

bool Window::Visible() const {
    return (style & WS_VISIBLE) != 0;
}

bool Window::Enabled() const {
    return (style & WS_DISABLED) == 0;
}

// A wait in progress on a queue: signalled once what the waiting thread wants holds.
class Desktop::Signal final : public Waitable {
  public:
    // Keeps a reference, so the condition has to outlive the signal; WaitUntil's caller holds it
    // for the whole wait.
    explicit Signal(const std::function<bool()>& ready) : ready_(ready) {}
    bool IsSignalledFor(const Thread&) const override { return ready_(); }
    void Check() { WakeWaiters(); }

  private:
    const std::function<bool()>& ready_;
};

Desktop::Desktop(sim::Scheduler& clock) : clock_(clock) {
    RegisterSystemClasses(*this);
}

Desktop::~Desktop() = default;

void Desktop::WaitUntil(const std::function<bool()>& ready,
                        std::optional<sim::Microseconds> deadline) {
    Signal signal(ready);
    signals_.push_back(&signal);
    // Takes the signal off the list however the wait ends, by an exception too, since the list
    // points into this stack frame.
    struct Unlist {
        std::vector<Signal*>& signals;
        Signal* signal;
        ~Unlist() { std::erase(signals, signal); }
    } unlist{signals_, &signal};
    Waitable* const objects[] = {&signal};
    BlockUntil(objects, deadline);
}

void Desktop::Changed() {
    // Works on a copy, because a woken thread may leave WaitUntil and change the list; the lookup
    // before each Check skips signals that are gone by then.
    const std::vector<Signal*> waiting = signals_;
    for (Signal* signal : waiting) {
        if (std::find(signals_.begin(), signals_.end(), signal) != signals_.end()) {
            signal->Check();
        }
    }
}

void Desktop::SetScreenSize(int width, int height) {
    screen_width_ = width;
    screen_height_ = height;
}

ATOM Desktop::RegisterClass(WindowClassRecord record) {
    // A process may hide a system class with its own of the same name, so only a record of the
    // same process counts as a duplicate.
    const WindowClassRecord* existing = FindClass(record.name, record.process_id);
    if (existing && existing->process_id == record.process_id) {
        return 0;
    }
    classes_.push_back(std::move(record));
    // Counted after the insertion, so the first class gets 0xC001 and 0 stays free to mean
    // failure.
    return static_cast<ATOM>(0xC000 + classes_.size());
}

const WindowClassRecord* Desktop::FindClass(const std::string& name, DWORD process_id) const {
    const std::string wanted = UpperCase(name);
    const WindowClassRecord* system = nullptr;
    for (const WindowClassRecord& record : classes_) {
        if (UpperCase(record.name) != wanted) {
            continue;
        }
        if (record.process_id == process_id) {
            // The process's own class wins at once; the system's, under process id 0, is returned
            // only when the loop finds none.
            return &record;
        }
        if (record.process_id == 0) {
            system = &record;
        }
    }
    return system;
}

UINT Desktop::RegisterMessage(const std::string& name) {
    const std::string key = UpperCase(name);
    const auto found = registered_messages_.find(key);
    if (found != registered_messages_.end()) {
        return found->second;
    }
    // Numbers follow the order of registration, and the same name, in whatever case, gets the same
    // one back; 0 means the range is used up.
    const UINT number = kFirstRegisteredMessage + static_cast<UINT>(registered_messages_.size());
    if (number > kLastRegisteredMessage) {
        return 0;
    }
    registered_messages_.emplace(key, number);
    return number;
}

Window* Desktop::Find(HWND handle) {
    const auto found = windows_.find(handle);
    return found == windows_.end() ? nullptr : found->second.get();
}

const Window* Desktop::Find(HWND handle) const {
    const auto found = windows_.find(handle);
    return found == windows_.end() ? nullptr : found->second.get();
}

HWND Desktop::Add(std::unique_ptr<Window> window) {
    const HWND handle = next_handle_;
    next_handle_ += 2;
    // HWND_BROADCAST means all top-level windows, so no window may carry it as its handle.
    if (next_handle_ == HWND_BROADCAST) {
        next_handle_ += 2;
    }
    window->handle = handle;
    if (window->parent) {
        if (Window* parent = Find(window->parent)) {
            parent->children.push_back(handle);
        }
    }
    creation_order_.push_back(handle);
    windows_.emplace(handle, std::move(window));
    return handle;
}

void Desktop::Remove(HWND handle) {
    Window* window = Find(handle);
    if (!window) {
        return;
    }
    if (Window* parent = Find(window->parent)) {
        std::erase(parent->children, handle);
    }
    std::erase(creation_order_, handle);
    if (focus_ == handle) {
        focus_ = 0;
    }
    if (foreground_ == handle) {
        foreground_ = 0;
    }
    // Ends the record's life, so pointers to it from Find are invalid from here on.
    windows_.erase(handle);
}

std::vector<HWND> Desktop::TopLevelWindows() const {
    std::vector<HWND> result;
    for (HWND handle : creation_order_) {
        const Window* window = Find(handle);
        if (!window->parent && !window->destroying) {
            result.push_back(handle);
        }
    }
    return result;
}

// A null class name or title matches anything; with several matches the window created first wins.
HWND Desktop::FindTopLevel(const char* class_name, const char* title) const {
    for (HWND handle : TopLevelWindows()) {
        const Window* window = Find(handle);
        if (class_name && UpperCase(class_name) != UpperCase(window->class_name)) {
            continue;
        }
        if (title && UpperCase(title) != UpperCase(window->text)) {
            continue;
        }
        return handle;
    }
    return 0;
}

UiThread& Desktop::QueueOf(Thread& thread) {
    // Indexing adds an empty entry for a new thread, which is then filled; FindQueue looks without
    // creating one.
    std::unique_ptr<UiThread>& queue = threads_[&thread];
    if (!queue) {
        const std::string& image = thread.OwningProcess().ImageName();
        queue = std::make_unique<UiThread>(*this, image.empty() ? "owner" : image);
    }
    return *queue;
}

const UiThread* Desktop::FindQueue(const Thread& thread) const {
    const auto found = threads_.find(&thread);
    return found == threads_.end() ? nullptr : found->second.get();
}

void Desktop::EndThread(const Thread& thread) {
    const auto found = threads_.find(&thread);
    if (found == threads_.end()) {
        return;
    }
    UiThread* queue = found->second.get();
    // Newest first, so children normally go before their parents, and a copy, because Remove
    // alters creation_order_.
    for (HWND hwnd : std::vector<HWND>(creation_order_.rbegin(), creation_order_.rend())) {
        const Window* window = Find(hwnd);
        if (!window || window->thread != queue) {
            continue;
        }
        if (!window->parent && window->on_screen) {
            // Recorded before Remove, while the handle still names a window that can be described.
            screen_.Add({clock_.Now(), ScreenEvent::kClosed, DescribeWindow(*this, hwnd)});
        }
        Remove(hwnd);
    }
    queue->AbandonSentMessages();
    threads_.erase(found);
    Changed();
}

bool Desktop::KeyHeld(int virtual_key) const {
    const auto found = held_keys_.find(virtual_key);
    return found != held_keys_.end() && found->second;
}

void Desktop::SetKeyHeld(int virtual_key, bool held) {
    held_keys_[virtual_key] = held;
}

void Desktop::QueueMenuChoice(UINT command) {
    menu_choices_.push_back(command);
    Changed();
}

UINT Desktop::TakeMenuChoice() {
    // The list must not be empty here: front and pop_front have no meaning on an empty one.
    const UINT command = menu_choices_.front();
    menu_choices_.pop_front();
    return command;
}

HDROP Desktop::AddDrop(std::vector<std::string> files) {
    const HDROP drop = next_drop_++;
    drops_.emplace(drop, std::move(files));
    return drop;
}

const std::vector<std::string>* Desktop::FindDrop(HDROP drop) const {
    const auto found = drops_.find(drop);
    return found == drops_.end() ? nullptr : &found->second;
}

Desktop& CallingDesktop() {
    return CallingUserSide().Windows();
}

UiThread& CurrentUiThread() {
    return CallingDesktop().QueueOf(CallingThread());
}

}  // namespace hvw::win32
