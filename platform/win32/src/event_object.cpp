/*
 * Signals an event and wakes its waiters; acquiring it clears the signal unless reset is manual.
 */
#include "win32/event_object.h"

namespace hvw::win32 {

void EventObject::Set() {
    signalled_ = true;
    WakeWaiters();
}

bool EventObject::Acquire(Thread& /*waiter*/) {
    if (!manual_reset_) {
        signalled_ = false;
    }
    return false;
}

}  // namespace hvw::win32
