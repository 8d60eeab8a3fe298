#pragma once

// A mutex: owned by at most one thread, which may take it again (each take needs a release).
// When its owner ends without releasing it the mutex is abandoned: the next wait takes it and
// learns so (WAIT_ABANDONED).

#include "win32/kernel_object.h"
#include "win32/waitable.h"

namespace hvw::win32 {

class MutexObject final : public KernelObject, public Waitable {
  public:
    // Owned at once by `initial_owner` when one is given.
    explicit MutexObject(Thread* initial_owner);
    ~MutexObject() override;

    // False when `thread` does not own it.
    bool Release(Thread& thread);
    // Its owner has ended.
    void Abandon();
    const Thread* Owner() const { return owner_; }

    bool IsSignalledFor(const Thread& waiter) const override;
    bool Acquire(Thread& waiter) override;
    Waitable* AsWaitable() override { return this; }

  private:
    Thread* owner_ = nullptr;
    unsigned takes_ = 0;
    bool abandoned_ = false;
};

}  // namespace hvw::win32
