/*
 * Surveys the main threads of processes still running, to tell whether all are blocked.
 */
#include "win32/idle_query.h"

#include "win32/process.h"
#include "win32/thread.h"
#include "win32/ui_thread.h"

namespace hvw::win32 {

IdleState MachineIdle(UserSide& user) {
    IdleState state;
    for (const auto& process : user.Processes()) {
        if (process->HasExited()) {
            continue;
        }
        Thread& thread = process->MainThread();
        if (!thread.IsBlocked()) {
            state.all_waiting = false;
            continue;
        }
        // Blocked threads with no queue, or not waiting for input, leave both results unchanged.
        if (const UiThread* queue = user.Windows().FindQueue(thread);
            queue && queue->WaitingForInput()) {
            ++state.waiting_for_input;
        }
    }
    return state;
}

}  // namespace hvw::win32
