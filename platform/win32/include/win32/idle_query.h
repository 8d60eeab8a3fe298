#pragma once

// Whether the machine's programs are all waiting: every running process's thread blocked on its
// message queue, a timer, a Sleep or an object, none with anything to do now. The operator acts
// then, as a person does once the screen has settled.

#include "win32/user_side.h"

namespace hvw::win32 {

struct IdleState {
    bool all_waiting = true;    // no thread of a running process has anything to do now
    int waiting_for_input = 0;  // of those, the threads waiting on their message queue
};

IdleState MachineIdle(UserSide& user);

}  // namespace hvw::win32
