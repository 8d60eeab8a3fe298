#pragma once

// Which emulated thread and process the calling host thread runs, as the Win32 calls see it, and
// the scope in which the scheduler's thread acts as the machine's owner. A Win32 call on a host
// thread that runs neither is a fault of the platform and stops the run.

#include "win32/registry_api.h"

namespace hvw::win32 {

class Process;
class Thread;
class UserSide;

Thread& CallingThread();
Process& CallingProcess();
UserSide& CallingUserSide();

// Makes the calling thread, the scheduler's, act as `user`'s owner process until the scope ends:
// its Win32 calls use the owner's handles and module loads and `user`'s registry, and its waits
// run the clock. Scopes nest.
class OwnerScope {
  public:
    explicit OwnerScope(UserSide& user);
    ~OwnerScope();
    OwnerScope(const OwnerScope&) = delete;
    OwnerScope& operator=(const OwnerScope&) = delete;

  private:
    RegistryScope registry_;
    Process* previous_process_;
    Thread* previous_thread_;
};

}  // namespace hvw::win32
