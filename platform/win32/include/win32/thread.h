#pragma once

// An emulated thread. A process's main thread runs on a host thread of its own, but only while it
// holds the machine's turn (sim::Turns): a top-level event gives it the turn and waits for it
// back, and the thread hands it back when it blocks or ends. The machine owner's thread is the
// scheduler's host thread itself, acting for the owner's process; its waits run the clock.

#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "sim/scheduler.h"
#include "sim/turns.h"
#include "win32/kernel_object.h"
#include "win32/types.h"
#include "win32/waitable.h"

namespace hvw::win32 {

class MutexObject;
class Process;

class Thread final : public KernelObject, public Waitable {
  public:
    // The machine owner's thread.
    Thread(Process& process, DWORD id);
    // A thread of its own host thread, which `turns` lets run; it waits for its first turn.
    Thread(Process& process, DWORD id, sim::Turns& turns);
    ~Thread() override;

    DWORD Id() const { return id_; }
    Process& OwningProcess() const { return process_; }
    bool IsOwner() const { return turns_ == nullptr; }
    bool HasExited() const { return exited_; }
    // Blocked in a wait that has not ended: the thread waits for something, not for its turn.
    bool IsBlocked() const { return wait_ != nullptr && !resume_; }

    // Signalled once the thread has ended.
    bool IsSignalledFor(const Thread& waiter) const override;
    Waitable* AsWaitable() override { return this; }

    // The rest is for the platform.

    // Starts the host thread. `body` runs at its first turn with the thread's context set; it
    // runs even when the machine shuts down first.
    void Start(std::function<void()> body);
    // Runs the program's code: ExitProcess and a shutdown unwind out of it and give the exit
    // code. Nothing runs when the machine shut down before the thread's first turn.
    DWORD RunEntry(const std::function<DWORD()>& entry);
    bool RunsEntry() const { return runs_entry_; }
    // Schedules a top-level event now that lets the thread run.
    void ScheduleResume();
    // Gives the thread the turn and waits for it back; on the scheduler's thread only.
    void Resume();
    // Blocks the calling thread, which must be this one, until `wait` has ended.
    void Block(PendingWait& wait);
    // Lets the thread run on after its wait ended: at once when the deadline ended it (already in
    // a top-level event), else from a top-level event now.
    void WakeFromWait(bool timed_out);
    // Ends the thread as the machine shuts down: a blocked wait ends in an unwinding of the
    // program's stack, and from then on no wait of the thread blocks.
    void ShutDown();
    // The thread's end: it is signalled.
    void MarkEnded();

    // Mutexes the thread owns; its end abandons them.
    void Own(MutexObject& mutex);
    void Disown(MutexObject& mutex);
    void AbandonMutexes();

  private:
    void RunHostThread(const std::function<void()>& body);

    Process& process_;
    DWORD id_;
    sim::Turns* turns_ = nullptr;  // null for the owner's thread
    sim::Turns::Participant participant_ = sim::Turns::kScheduler;
    std::thread host_;
    PendingWait* wait_ = nullptr;  // while blocked
    std::optional<sim::EventId> resume_;
    std::vector<MutexObject*> owned_mutexes_;
    bool runs_entry_ = false;
    bool shutting_down_ = false;
    bool exited_ = false;
};

}  // namespace hvw::win32
