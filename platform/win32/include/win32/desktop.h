#pragma once

// The window side of one Windows machine: the registered window classes and messages, every
// window, the message queue of every thread that has one, the focus and the keyboard, timers on
// the virtual clock, the screen's size, the operator's mouse and the records of what was shown
// and heard (screen record, beeps, clipboard). The Win32 window calls (win32/window_api.h) act on
// the desktop of the calling thread, named by a DesktopScope.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/scheduler.h"
#include "win32/screen_record.h"
#include "win32/window.h"
#include "win32/window_types.h"

namespace hvw::win32 {

class UiThread;

// How a thread waits for its queue. The desktop blocks no host thread itself: it asks this for
// every wait, so the machine's processes can hand the turn on while one waits.
class InputWait {
  public:
    virtual ~InputWait() = default;
    // Returns once `ready()` holds or the virtual clock has reached `deadline`, letting the rest
    // of the machine run meanwhile.
    virtual void Wait(const std::function<bool()>& ready,
                      std::optional<sim::Microseconds> deadline) = 0;
    // Something a waiting thread's `ready` reads has changed.
    virtual void Changed() = 0;
};

// A wait on a machine with one host thread: runs the clock's events until the queue has work.
class ClockInputWait final : public InputWait {
  public:
    explicit ClockInputWait(sim::Scheduler& clock) : clock_(clock) {}
    void Wait(const std::function<bool()>& ready,
              std::optional<sim::Microseconds> deadline) override;
    void Changed() override {}

  private:
    sim::Scheduler& clock_;
};

struct WindowClassRecord {
    std::string name;
    WNDPROC procedure = nullptr;
    UINT style = 0;
    HINSTANCE_ID instance = 0;
    HICON icon = 0;
    std::string menu_name;
};

struct DesktopBeep {
    sim::Microseconds time = 0;
    UINT type = 0;
};

// Text put on the clipboard, with the colours of its runs when it came from a rich edit.
struct ClipboardText {
    std::string text;
    std::vector<std::pair<std::size_t, COLORREF>> colour_runs;  // start offset, colour
};

class Desktop {
  public:
    explicit Desktop(sim::Scheduler& clock);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    sim::Scheduler& Clock() const { return clock_; }
    // The wait every empty queue goes through; a ClockInputWait until another is set.
    void SetInputWait(InputWait& wait) { wait_ = &wait; }
    InputWait& Waits() { return *wait_; }

    // The screen GetSystemMetrics reports; 1024 x 768 until set.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return screen_width_; }
    int ScreenHeight() const { return screen_height_; }

    // Classes and registered messages.
    ATOM RegisterClass(WindowClassRecord record);
    const WindowClassRecord* FindClass(const std::string& name) const;
    UINT RegisterMessage(const std::string& name);

    // Windows.
    Window* Find(HWND handle);
    const Window* Find(HWND handle) const;
    HWND Add(std::unique_ptr<Window> window);
    void Remove(HWND handle);
    // Visible or not, in creation order; only those not being destroyed.
    std::vector<HWND> TopLevelWindows() const;
    // The first top-level window whose class and title match (null texts match any); the title
    // compared without regard to letter case.
    HWND FindTopLevel(const char* class_name, const char* title) const;

    // The thread's queue, made when the thread first touches a window; each thread one.
    UiThread& ThreadOf(const std::string& process_name);
    // True when every thread with a queue is waiting for input or time.
    bool AllThreadsWaitingForInput() const;
    const std::vector<std::unique_ptr<UiThread>>& Threads() const { return threads_; }

    // The window that gets the keyboard, and the thread it belongs to.
    HWND Focus() const { return focus_; }
    void SetFocusWindow(HWND handle) { focus_ = handle; }
    HWND Foreground() const { return foreground_; }
    void SetForeground(HWND handle) { foreground_ = handle; }

    // The operator's mouse and keys, as GetCursorPos and GetAsyncKeyState read them.
    POINT Cursor() const { return cursor_; }
    void SetCursor(POINT where) { cursor_ = where; }
    bool KeyHeld(int virtual_key) const;
    void SetKeyHeld(int virtual_key, bool held);

    // Records.
    void Beep(UINT type) { beeps_.push_back({clock_.Now(), type}); }
    const std::vector<DesktopBeep>& Beeps() const { return beeps_; }
    ScreenRecord& Screen() { return screen_; }
    const ScreenRecord& Screen() const { return screen_; }
    ClipboardText& Clipboard() { return clipboard_; }
    const ClipboardText& Clipboard() const { return clipboard_; }

    // Dropped files waiting to be read by DragQueryFile, until DragFinish.
    HDROP AddDrop(std::vector<std::string> files);
    const std::vector<std::string>* FindDrop(HDROP drop) const;
    void FinishDrop(HDROP drop) { drops_.erase(drop); }

  private:
    sim::Scheduler& clock_;
    ClockInputWait clock_wait_;
    InputWait* wait_;
    int screen_width_ = 1024;
    int screen_height_ = 768;
    std::vector<WindowClassRecord> classes_;
    std::map<std::string, UINT> registered_messages_;  // by upper-case name
    std::map<HWND, std::unique_ptr<Window>> windows_;
    std::vector<HWND> creation_order_;
    HWND next_handle_ = 0x00010002;
    std::vector<std::unique_ptr<UiThread>> threads_;
    HWND focus_ = 0;
    HWND foreground_ = 0;
    POINT cursor_{0, 0};
    std::map<int, bool> held_keys_;
    std::vector<DesktopBeep> beeps_;
    ScreenRecord screen_;
    ClipboardText clipboard_;
    std::map<HDROP, std::vector<std::string>> drops_;
    HDROP next_drop_ = 0x00D00001;
};

// Makes `desktop` the one the calling thread's window calls use, until the scope ends; scopes
// nest. `process_name` names the thread's queue in the screen record.
class DesktopScope {
  public:
    explicit DesktopScope(Desktop& desktop, std::string process_name = "process");
    ~DesktopScope();
    DesktopScope(const DesktopScope&) = delete;
    DesktopScope& operator=(const DesktopScope&) = delete;

  private:
    Desktop* previous_desktop_;
    UiThread* previous_thread_;
};

// The calling thread's desktop and queue; the desktop is null outside every scope.
Desktop* CurrentDesktop();
UiThread& CurrentUiThread();

}  // namespace hvw::win32
