/*
 * Tracks which thread holds the mutex and how many times it took it, keeping the owner informed
 * through Own and Disown. Acquire does not check for another owner, so IsSignalledFor must have
 * been true for the thread first.
 */
#include "win32/mutex_object.h"

#include "win32/thread.h"

namespace hvw::win32 {

MutexObject::MutexObject(Thread* initial_owner) {
    if (initial_owner != nullptr) {
        Acquire(*initial_owner);
    }
}

MutexObject::~MutexObject() {
    if (owner_ != nullptr) {
        owner_->Disown(*this);
    }
}

bool MutexObject::IsSignalledFor(const Thread& waiter) const {
    return owner_ == nullptr || owner_ == &waiter;
}

bool MutexObject::Acquire(Thread& waiter) {
    if (owner_ == &waiter) {
        ++takes_;
        return false;
    }
    owner_ = &waiter;
    takes_ = 1;
    waiter.Own(*this);
    // The abandoned mark is reported once, to the next thread that takes ownership.
    const bool was_abandoned = abandoned_;
    abandoned_ = false;
    return was_abandoned;
}

bool MutexObject::Release(Thread& thread) {
    if (owner_ != &thread) {
        return false;
    }
    // Two takes need two releases; waiters wake only at the second.
    if (--takes_ == 0) {
        owner_->Disown(*this);
        owner_ = nullptr;
        WakeWaiters();
    }
    return true;
}

// The owner has already let go of it.
void MutexObject::Abandon() {
    owner_ = nullptr;
    takes_ = 0;
    abandoned_ = true;
    WakeWaiters();
}

}  // namespace hvw::win32
