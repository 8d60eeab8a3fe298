#pragma once

// The message queue of one thread of an emulated process: posted messages, the operator's input
// behind them, messages other threads sent and wait on, the quit request, the thread's timers on
// the virtual clock and the key state GetKeyState reads. Messages come out in the order Windows
// gives them: sent ones first (handled, not returned), then posted, the quit, input and timers.

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/virtual_time.h"
#include "win32/window_types.h"

namespace hvw::win32 {

class Desktop;

// A message sent from another thread, waiting for the receiver to handle it.
struct SentMessage {
    std::vector<BYTE> data;  // WM_COPYDATA: the receiver's copy, and the record pointing at it
    COPYDATASTRUCT copy{};
    HWND hwnd = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    bool done = false;
};

struct TimerRecord {
    HWND hwnd = 0;
    UINT_PTR id = 0;
    sim::Microseconds period = 0;
    sim::Microseconds next_due = 0;
    TIMERPROC procedure = nullptr;
};

// Which messages a GetMessage or PeekMessage call takes.
struct MessageFilter {
    HWND hwnd = 0;  // 0: any of the thread's windows
    UINT first = 0;
    UINT last = 0;  // both 0: every message

    bool Takes(const Desktop& desktop, const MSG& message) const;
};

class UiThread {
  public:
    UiThread(Desktop& desktop, std::string process_name);

    const std::string& ProcessName() const { return process_name_; }

    void Post(const MSG& message);
    // Ahead of every posted message: the character TranslateMessage makes of a key.
    void PostFirst(const MSG& message);
    void PostInput(const MSG& message);
    void PostQuit(int exit_code);
    // Queues a message another thread sent; the sender waits until it is done.
    void Receive(std::shared_ptr<SentMessage> message);

    // Handles every message other threads sent, in the order they came.
    void HandleSentMessages();
    bool HasSentMessages() const { return !incoming_.empty(); }
    // The thread has ended: every message sent to it is done, with 0.
    void AbandonSentMessages();

    // The next message the filter takes, removed when `remove`; nullopt when there is none now.
    std::optional<MSG> Take(const MessageFilter& filter, bool remove);
    // Waits until Take would find a message (sent ones are handled meanwhile).
    void WaitForMessage(const MessageFilter& filter);
    // Waits for the user in a modal loop of the system's own (a tracked menu), handling sent
    // messages meanwhile, until `ready` holds.
    void WaitForUser(const std::function<bool()>& ready);
    bool WaitingForInput() const { return waiting_for_input_; }

    UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT milliseconds, TIMERPROC procedure);
    bool KillTimer(HWND hwnd, UINT_PTR id);
    void KillTimersOf(HWND hwnd);
    const std::vector<TimerRecord>& Timers() const { return timers_; }

    // Key state as of the input messages taken so far: bit 15 down, bit 0 toggled.
    SHORT KeyState(int virtual_key) const;
    void NoteKey(int virtual_key, bool down);

    // The thread's window-creation hooks, newest first.
    std::vector<std::pair<HANDLE32, LRESULT (*)(int, WPARAM, LPARAM)>>& CreationHooks() {
        return creation_hooks_;
    }

    // The window the thread last activated, and the focus within the thread.
    HWND Active() const { return active_; }
    void SetActive(HWND hwnd) { active_ = hwnd; }

  private:
    MSG Addressed(const MSG& message) const;
    std::optional<MSG> TakeFrom(std::deque<MSG>& queue, const MessageFilter& filter, bool remove);
    std::optional<MSG> TakeTimer(const MessageFilter& filter, bool remove);
    std::optional<sim::Microseconds> NextTimerDue() const;
    bool HasWork(const MessageFilter& filter);
    MSG Stamped(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) const;

    Desktop& desktop_;
    std::string process_name_;
    std::deque<MSG> posted_;
    std::deque<MSG> input_;
    std::deque<std::shared_ptr<SentMessage>> incoming_;
    std::optional<int> quit_code_;
    std::vector<TimerRecord> timers_;
    UINT_PTR next_timer_id_ = 1;
    std::array<BYTE, 256> keys_{};
    HWND active_ = 0;
    std::vector<std::pair<HANDLE32, LRESULT (*)(int, WPARAM, LPARAM)>> creation_hooks_;
    bool waiting_for_input_ = false;
};

}  // namespace hvw::win32
