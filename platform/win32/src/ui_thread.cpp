/*
 * Holds one UI thread's message queues, timers and key state, and decides which message is read
 * next. Take tries posted messages, then a pending quit, then input, then due timers. Sent
 * messages have a queue of their own and are handled by calling the window directly, which the
 * wait loops do before each check. Arrivals call Changed on the desktop, whose WaitUntil does the
 * actual blocking.
 */
#include "win32/ui_thread.h"

#include <algorithm>

#include "win32/desktop.h"
#include "win32/window_messages.h"
#include "window_calls.h"

namespace hvw::win32 {
namespace {

bool IsKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP;
}

}  // namespace

// A window filter also takes messages for descendants, by walking up the parents until it meets
// the window or runs out. A message without a window therefore fails such a filter.
bool MessageFilter::Takes(const Desktop& desktop, const MSG& message) const {
    if (hwnd) {
        HWND at = message.hwnd;
        while (at && at != hwnd) {
            const Window* window = desktop.Find(at);
            at = window ? window->parent : 0;
        }
        if (!at) {
            return false;
        }
    }
    // Two zero bounds mean no range; otherwise both ends are included.
    if (first == 0 && last == 0) {
        return true;
    }
    return message.message >= first && message.message <= last;
}

UiThread::UiThread(Desktop& desktop, std::string process_name)
    : desktop_(desktop), process_name_(std::move(process_name)) {}

MSG UiThread::Stamped(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) const {
    const POINT cursor = desktop_.Cursor();
    return MSG{hwnd,  message, wParam, lParam, static_cast<DWORD>(desktop_.Clock().Now() / 1000),
               cursor};
}

void UiThread::Post(const MSG& message) {
    // Stamped again here, so the time and cursor position in the caller's message are ignored.
    posted_.push_back(Stamped(message.hwnd, message.message, message.wParam, message.lParam));
    desktop_.Changed();
}

void UiThread::PostFirst(const MSG& message) {
    posted_.push_front(Stamped(message.hwnd, message.message, message.wParam, message.lParam));
    desktop_.Changed();
}

void UiThread::PostInput(const MSG& message) {
    input_.push_back(Stamped(message.hwnd, message.message, message.wParam, message.lParam));
    desktop_.Changed();
}

void UiThread::PostQuit(int exit_code) {
    // Kept apart from the queue so that Take can hand out posted messages first. A second call
    // replaces the code.
    quit_code_ = exit_code;
    desktop_.Changed();
}

void UiThread::Receive(std::shared_ptr<SentMessage> message) {
    incoming_.push_back(std::move(message));
    desktop_.Changed();
}

void UiThread::HandleSentMessages() {
    while (!incoming_.empty()) {
        const std::shared_ptr<SentMessage> message = incoming_.front();
        // Removed before the call, because the window procedure may itself wait and come back into
        // this loop.
        incoming_.pop_front();
        message->result =
            CallWindow(message->hwnd, message->message, message->wParam, message->lParam);
        // Set after the result, so a sender that sees done also finds the answer.
        message->done = true;
        desktop_.Changed();
    }
}

MSG UiThread::Addressed(const MSG& message) const {
    // The range also spans the character messages between the key messages. Only the returned copy
    // gets a window; the queued one stays open, so a peek does not fix the target.
    if (message.hwnd || message.message < WM_KEYDOWN || message.message > WM_SYSKEYUP) {
        return message;
    }
    // Keys typed go to the window that has the focus when they are read.
    MSG addressed = message;
    const Window* focus = desktop_.Find(desktop_.Focus());
    // A focus window of another thread does not count, and the key then goes to this thread's
    // active window.
    addressed.hwnd = focus && focus->thread == this ? focus->handle : active_;
    return addressed;
}

void UiThread::AbandonSentMessages() {
    for (const std::shared_ptr<SentMessage>& message : incoming_) {
        // Marks the messages done without calling their windows, so senders do not wait for an
        // answer that will not come.
        message->done = true;
    }
    incoming_.clear();
}

// Messages the filter rejects keep their place, and the first match in queue order wins.
std::optional<MSG> UiThread::TakeFrom(std::deque<MSG>& queue, const MessageFilter& filter,
                                      bool remove) {
    for (auto at = queue.begin(); at != queue.end(); ++at) {
        const MSG message = Addressed(*at);
        if (filter.Takes(desktop_, message)) {
            if (remove) {
                queue.erase(at);
            }
            return message;
        }
    }
    return std::nullopt;
}

std::optional<MSG> UiThread::TakeTimer(const MessageFilter& filter, bool remove) {
    const sim::Microseconds now = desktop_.Clock().Now();
    for (TimerRecord& timer : timers_) {
        if (now < timer.next_due) {
            continue;
        }
        const MSG message =
            Stamped(timer.hwnd, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.procedure));
        if (!filter.Takes(desktop_, message)) {
            continue;
        }
        if (remove) {
            // Ticks missed meanwhile fold into this one.
            while (timer.next_due <= now) {
                timer.next_due += timer.period;
            }
        }
        return message;
    }
    return std::nullopt;
}

std::optional<MSG> UiThread::Take(const MessageFilter& filter, bool remove) {
    if (std::optional<MSG> posted = TakeFrom(posted_, filter, remove)) {
        return posted;
    }
    // The filter's message range does not hold a quit back, but a window filter does.
    if (quit_code_ && !filter.hwnd) {
        const MSG quit = Stamped(0, WM_QUIT, static_cast<WPARAM>(*quit_code_), 0);
        if (remove) {
            quit_code_.reset();
        }
        return quit;
    }
    if (std::optional<MSG> input = TakeFrom(input_, filter, remove)) {
        // Key state changes when a key is read, not when it is typed, so KeyState agrees with the
        // messages seen so far. A peek leaves it alone.
        if (remove && IsKeyMessage(input->message)) {
            NoteKey(static_cast<int>(input->wParam),
                    input->message == WM_KEYDOWN || input->message == WM_SYSKEYDOWN);
        }
        return input;
    }
    return TakeTimer(filter, remove);
}

bool UiThread::HasWork(const MessageFilter& filter) {
    return Take(filter, false).has_value();
}

std::optional<sim::Microseconds> UiThread::NextTimerDue() const {
    std::optional<sim::Microseconds> next;
    for (const TimerRecord& timer : timers_) {
        if (!next || timer.next_due < *next) {
            next = timer.next_due;
        }
    }
    return next;
}

void UiThread::WaitForMessage(const MessageFilter& filter) {
    for (;;) {
        HandleSentMessages();
        if (HasWork(filter)) {
            return;
        }
        waiting_for_input_ = true;
        // A sent message also ends the wait, as the filter cannot see those; the loop handles it
        // and checks again. The timer deadline is needed because a timer coming due is not an
        // arrival.
        desktop_.WaitUntil([&] { return !incoming_.empty() || HasWork(filter); }, NextTimerDue());
        waiting_for_input_ = false;
    }
}

void UiThread::WaitForUser(const std::function<bool()>& ready) {
    for (;;) {
        HandleSentMessages();
        if (ready()) {
            return;
        }
        waiting_for_input_ = true;
        desktop_.WaitUntil([&] { return !incoming_.empty() || ready(); }, std::nullopt);
        waiting_for_input_ = false;
    }
}

UINT_PTR UiThread::SetTimer(HWND hwnd, UINT_PTR id, UINT milliseconds, TIMERPROC procedure) {
    // Without a window the caller's id is ignored and a new one is handed out.
    if (!hwnd) {
        id = next_timer_id_++;
    }
    // Zero milliseconds counts as one. A zero period would keep the catch-up loop in TakeTimer
    // from ending.
    const sim::Microseconds period = std::max<sim::Microseconds>(1, milliseconds) * 1000;
    const sim::Microseconds due = desktop_.Clock().Now() + period;
    for (TimerRecord& timer : timers_) {
        // The same window and id restart the existing timer instead of adding a second.
        if (timer.hwnd == hwnd && timer.id == id) {
            timer = TimerRecord{hwnd, id, period, due, procedure};
            return id;
        }
    }
    timers_.push_back(TimerRecord{hwnd, id, period, due, procedure});
    desktop_.Changed();
    return id;
}

bool UiThread::KillTimer(HWND hwnd, UINT_PTR id) {
    return std::erase_if(timers_, [&](const TimerRecord& timer) {
               return timer.hwnd == hwnd && timer.id == id;
           }) > 0;
}

void UiThread::KillTimersOf(HWND hwnd) {
    std::erase_if(timers_, [&](const TimerRecord& timer) { return timer.hwnd == hwnd; });
}

SHORT UiThread::KeyState(int virtual_key) const {
    // Bit 0x80 means down and bit 0x01 is the toggle. Down moves to the top bit, which makes the
    // result negative.
    const BYTE state = keys_.at(static_cast<std::size_t>(virtual_key & 0xFF));
    return static_cast<SHORT>(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

void UiThread::NoteKey(int virtual_key, bool down) {
    BYTE& state = keys_.at(static_cast<std::size_t>(virtual_key & 0xFF));
    // Only a change from up to down flips the toggle, so auto-repeat does not. From 0, down, down,
    // up gives 0x81, 0x81, 0x01, and the next press gives 0x80.
    if (down && !(state & 0x80)) {
        state ^= 0x01;
    }
    state = static_cast<BYTE>(down ? (state | 0x80) : (state & ~0x80));
}

}  // namespace hvw::win32
