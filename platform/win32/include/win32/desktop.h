#pragma once

// The window side of one Windows machine: the registered window classes and messages, every
// window, the message queue of every thread that has one, the focus and the keyboard, timers on
// the virtual clock, the screen's size, the operator's mouse and the records of what was shown
// (screen record, clipboard). The user side of the machine owns it; the Win32 window calls
// (win32/window_api.h) act on the calling thread's.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/scheduler.h"
#include "win32/menu_table.h"
#include "win32/picture_table.h"
#include "win32/screen_record.h"
#include "win32/window.h"
#include "win32/window_types.h"

namespace hvw::win32 {

class Thread;
class UiThread;

struct WindowClassRecord {
    std::string name;
    WNDPROC procedure = nullptr;
    UINT style = 0;
    HINSTANCE instance = 0;
    HICON icon = 0;
    std::string menu_name;
    DWORD process_id = 0;  // the process that registered it; 0 for the system's classes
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
    // The one wait of the machine (win32/waitable.h) for a queue: returns once `ready()` holds
    // or the clock reaches `deadline`, the rest of the machine running meanwhile.
    void WaitUntil(const std::function<bool()>& ready, std::optional<sim::Microseconds> deadline);
    // Something a waiting thread's `ready` reads has changed.
    void Changed();

    // The screen GetSystemMetrics reports; 1024 x 768 until set.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return screen_width_; }
    int ScreenHeight() const { return screen_height_; }

    // Classes, each a process's own or the system's, and registered messages. 0 for a class
    // the process already has.
    ATOM RegisterClass(WindowClassRecord record);
    // The process's own class of that name, else the system's.
    const WindowClassRecord* FindClass(const std::string& name, DWORD process_id) const;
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

    // The thread's queue, made when the thread first touches a window.
    UiThread& QueueOf(Thread& thread);
    // Null for a thread that has never touched a window.
    const UiThread* FindQueue(const Thread& thread) const;
    // The thread has ended: its windows go without a message, as its queue and timers do, and
    // whoever waits on a message sent to it gets 0.
    void EndThread(const Thread& thread);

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
    ScreenRecord& Screen() { return screen_; }
    const ScreenRecord& Screen() const { return screen_; }
    ClipboardText& Clipboard() { return clipboard_; }
    const ClipboardText& Clipboard() const { return clipboard_; }

    // Menus, and the commands the user chooses in the menus shown next (0: none, the menu is
    // dismissed), in order.
    MenuTable& Menus() { return menus_; }
    const MenuTable& Menus() const { return menus_; }
    // Icons, bitmaps, cursors and image lists loaded.
    PictureTable& Pictures() { return pictures_; }
    const PictureTable& Pictures() const { return pictures_; }
    void QueueMenuChoice(UINT command);
    bool HasMenuChoice() const { return !menu_choices_.empty(); }
    UINT NextMenuChoice() const { return menu_choices_.front(); }
    UINT TakeMenuChoice();

    // Dropped files waiting to be read by DragQueryFile, until DragFinish.
    HDROP AddDrop(std::vector<std::string> files);
    const std::vector<std::string>* FindDrop(HDROP drop) const;
    void FinishDrop(HDROP drop) { drops_.erase(drop); }

  private:
    class Signal;

    sim::Scheduler& clock_;
    std::vector<Signal*> signals_;  // the waits in progress
    int screen_width_ = 1024;
    int screen_height_ = 768;
    std::vector<WindowClassRecord> classes_;
    std::map<std::string, UINT> registered_messages_;  // by upper-case name
    std::map<HWND, std::unique_ptr<Window>> windows_;
    std::vector<HWND> creation_order_;
    HWND next_handle_ = 0x00010002;
    std::map<const Thread*, std::unique_ptr<UiThread>> threads_;
    HWND focus_ = 0;
    HWND foreground_ = 0;
    POINT cursor_{0, 0};
    std::map<int, bool> held_keys_;
    ScreenRecord screen_;
    ClipboardText clipboard_;
    std::map<HDROP, std::vector<std::string>> drops_;
    MenuTable menus_;
    PictureTable pictures_;
    std::deque<UINT> menu_choices_;
    HDROP next_drop_ = 0x00D00001;
};

// The calling thread's desktop and queue.
Desktop& CallingDesktop();
UiThread& CurrentUiThread();

}  // namespace hvw::win32
