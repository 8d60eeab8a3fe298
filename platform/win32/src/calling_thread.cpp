/*
 * Tells a Win32 call which thread, process and user side it runs for, using the record in the host
 * thread's context. An OwnerScope fills that record with the owner and its main thread while it
 * lives.
 */
#include "win32/calling_thread.h"

#include "context/thread_context.h"
#include "platform_fault.h"
#include "win32/process.h"
#include "win32/thread.h"
#include "win32/user_side.h"

namespace hvw::win32 {

Thread& CallingThread() {
    Thread* const thread = context::CurrentThread().machine.thread;
    if (thread == nullptr) {
        PlatformFault("a Win32 call on a host thread that runs no process (no OwnerScope)");
    }
    return *thread;
}

Process& CallingProcess() {
    return CallingThread().OwningProcess();
}

UserSide& CallingUserSide() {
    return CallingProcess().User();
}

OwnerScope::OwnerScope(UserSide& user)
    : registry_(user.Registry()),
      previous_process_(context::CurrentThread().machine.process),
      previous_thread_(context::CurrentThread().machine.thread) {
    context::CurrentThread().machine.process = &user.Owner();
    context::CurrentThread().machine.thread = &user.Owner().MainThread();
}

// Puts back what the constructor saved, so scopes can nest but must end in reverse order.
OwnerScope::~OwnerScope() {
    context::CurrentThread().machine.process = previous_process_;
    context::CurrentThread().machine.thread = previous_thread_;
}

}  // namespace hvw::win32
