#include "win32/desktop.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "context/thread_context.h"
#include "controls.h"
#include "win32/resource_styles.h"
#include "win32/ui_thread.h"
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

void ClockInputWait::Wait(const std::function<bool()>& ready,
                          std::optional<sim::Microseconds> deadline) {
    for (;;) {
        if (ready() || (deadline && clock_.Now() >= *deadline)) {
            return;
        }
        const std::optional<sim::Microseconds> next = clock_.NextDue();
        if (!next || (deadline && *next > *deadline)) {
            if (!deadline) {
                throw std::logic_error("a thread waits for input that nothing will bring");
            }
            clock_.RunUntil(*deadline);
            continue;
        }
        clock_.RunNext();
    }
}

Desktop::Desktop(sim::Scheduler& clock) : clock_(clock), clock_wait_(clock), wait_(&clock_wait_) {
    RegisterSystemClasses(*this);
}

Desktop::~Desktop() = default;

void Desktop::SetScreenSize(int width, int height) {
    screen_width_ = width;
    screen_height_ = height;
}

ATOM Desktop::RegisterClass(WindowClassRecord record) {
    if (FindClass(record.name)) {
        return 0;
    }
    classes_.push_back(std::move(record));
    return static_cast<ATOM>(0xC000 + classes_.size());
}

const WindowClassRecord* Desktop::FindClass(const std::string& name) const {
    const std::string wanted = UpperCase(name);
    for (const WindowClassRecord& record : classes_) {
        if (UpperCase(record.name) == wanted) {
            return &record;
        }
    }
    return nullptr;
}

UINT Desktop::RegisterMessage(const std::string& name) {
    const std::string key = UpperCase(name);
    const auto found = registered_messages_.find(key);
    if (found != registered_messages_.end()) {
        return found->second;
    }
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

UiThread& Desktop::ThreadOf(const std::string& process_name) {
    threads_.push_back(std::make_unique<UiThread>(*this, process_name));
    return *threads_.back();
}

bool Desktop::AllThreadsWaitingForInput() const {
    return std::all_of(
        threads_.begin(), threads_.end(),
        [](const std::unique_ptr<UiThread>& thread) { return thread->WaitingForInput(); });
}

bool Desktop::KeyHeld(int virtual_key) const {
    const auto found = held_keys_.find(virtual_key);
    return found != held_keys_.end() && found->second;
}

void Desktop::SetKeyHeld(int virtual_key, bool held) {
    held_keys_[virtual_key] = held;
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

DesktopScope::DesktopScope(Desktop& desktop, std::string process_name)
    : previous_desktop_(context::CurrentThread().machine.desktop),
      previous_thread_(context::CurrentThread().thread.ui_thread) {
    context::ThreadContext& current = context::CurrentThread();
    current.machine.desktop = &desktop;
    if (previous_desktop_ != &desktop || !previous_thread_) {
        current.thread.ui_thread = &desktop.ThreadOf(process_name);
    }
}

DesktopScope::~DesktopScope() {
    context::ThreadContext& current = context::CurrentThread();
    current.machine.desktop = previous_desktop_;
    current.thread.ui_thread = previous_thread_;
}

Desktop* CurrentDesktop() {
    return context::CurrentThread().machine.desktop;
}

UiThread& CurrentUiThread() {
    UiThread* thread = context::CurrentThread().thread.ui_thread;
    if (!thread) {
        throw std::logic_error("a window call on a thread without a DesktopScope");
    }
    return *thread;
}

}  // namespace hvw::win32
