/*
 * Runs each emulated thread on its own host thread, but lets them go forward only by turns shared
 * with the scheduler. Resume gives a thread the turn and waits to get it back; Block does the
 * reverse. The machine's owner has no such turn and runs clock events itself while it waits.
 * ShutDown resumes a thread a last time so that it can unwind and end.
 */
#include "win32/thread.h"

#include <algorithm>
#include <exception>

#include "context/thread_context.h"
#include "pending_wait.h"
#include "platform_fault.h"
#include "process_exit.h"
#include "win32/mutex_object.h"
#include "win32/process.h"
#include "win32/user_side.h"

namespace hvw::win32 {

Thread::Thread(Process& process, DWORD id) : process_(process), id_(id) {}

Thread::Thread(Process& process, DWORD id, sim::Turns& turns)
    : process_(process), id_(id), turns_(&turns), participant_(turns.Join()) {}

// Destroying a joinable std::thread would terminate the whole host process, so this reports the
// fault first.
Thread::~Thread() {
    if (host_.joinable()) {
        PlatformFault("an emulated thread was destroyed before it ended");
    }
}

bool Thread::IsSignalledFor(const Thread& /*waiter*/) const {
    return exited_;
}

void Thread::Start(std::function<void()> body) {
    host_ = std::thread([this, body = std::move(body)] { RunHostThread(body); });
}

void Thread::RunHostThread(const std::function<void()>& body) {
    turns_->Wait(participant_);
    context::CurrentThread().machine = {
        .registry = &process_.User().Registry(), .process = &process_, .thread = this};
    body();
    context::CurrentThread() = {};
    // Comes last, because the scheduler may go on once the turn is handed back.
    turns_->Leave(participant_);
}

DWORD Thread::RunEntry(const std::function<DWORD()>& entry) {
    if (shutting_down_) {
        return 0;
    }
    runs_entry_ = true;
    DWORD code = 0;
    // ProcessExit unwinds the thread's stack to here, and the code it carries becomes the result.
    try {
        code = entry();
    } catch (const ProcessExit& exit) {
        code = exit.code;
    }
    runs_entry_ = false;
    return code;
}

void Thread::ScheduleResume() {
    if (process_.User().ShuttingDown()) {
        return;
    }
    // Queued on the clock, so the thread that does the waking keeps its turn. The handle is kept
    // for ShutDown to cancel.
    resume_ = process_.User().Clock().At(process_.User().Clock().Now(), [this] {
        resume_.reset();
        Resume();
    });
}

// The host thread that ended is gone a moment later; it touches nothing after handing back.
void Thread::Resume() {
    turns_->Give(sim::Turns::kScheduler, participant_);
    turns_->Wait(sim::Turns::kScheduler);
    if (exited_) {
        host_.join();
    }
}

void Thread::Block(PendingWait& wait) {
    if (IsOwner()) {
        sim::Scheduler& clock = process_.User().Clock();
        while (!wait.outcome && !process_.User().ShuttingDown()) {
            if (!clock.RunNext()) {
                PlatformFault("the machine's owner waits for what nothing left to run can bring");
            }
        }
        wait.Drop();
        return;
    }
    if (!shutting_down_) {
        wait_ = &wait;
        turns_->Give(participant_, sim::Turns::kScheduler);
        turns_->Wait(participant_);
        wait_ = nullptr;
    }
    if (shutting_down_) {
        wait.Drop();
        // Thrown only where RunEntry will catch it, and not during another unwinding, where a
        // second exception could terminate the process.
        if (runs_entry_ && std::uncaught_exceptions() == 0) {
            throw ProcessExit{0};
        }
    }
}

void Thread::WakeFromWait(bool timed_out) {
    if (IsOwner()) {
        return;
    }
    // Resume waits as the scheduler, so only a timeout calls it directly; a signal may come from a
    // running thread.
    if (timed_out) {
        Resume();
    } else {
        ScheduleResume();
    }
}

void Thread::ShutDown() {
    if (exited_) {
        return;
    }
    shutting_down_ = true;
    if (resume_) {
        process_.User().Clock().Cancel(*resume_);
        resume_.reset();
    }
    Resume();
    if (!exited_) {
        PlatformFault("an emulated thread went on running after the machine shut down");
    }
}

void Thread::MarkEnded() {
    // Set before the waiters wake, since IsSignalledFor reads it.
    exited_ = true;
    WakeWaiters();
}

void Thread::Own(MutexObject& mutex) {
    owned_mutexes_.push_back(&mutex);
}

void Thread::Disown(MutexObject& mutex) {
    std::erase(owned_mutexes_, &mutex);
}

void Thread::AbandonMutexes() {
    while (!owned_mutexes_.empty()) {
        MutexObject* const mutex = owned_mutexes_.back();
        // Removed before the call, so Abandon may change the list without upsetting the loop.
        owned_mutexes_.pop_back();
        mutex->Abandon();
    }
}

}  // namespace hvw::win32
