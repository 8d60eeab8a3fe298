#pragma once

// An event: manual-reset (stays signalled until reset, ending every wait) or auto-reset (ends one
// wait and resets itself). The platform sets one from a device completion through Set as the
// programs do through SetEvent.

#include "win32/kernel_object.h"
#include "win32/waitable.h"

namespace hvw::win32 {

class EventObject final : public KernelObject, public Waitable {
  public:
    EventObject(bool manual_reset, bool signalled)
        : manual_reset_(manual_reset), signalled_(signalled) {}

    void Set();
    void Reset() { signalled_ = false; }
    bool IsSet() const { return signalled_; }

    bool IsSignalledFor(const Thread&) const override { return signalled_; }
    bool Acquire(Thread& waiter) override;
    Waitable* AsWaitable() override { return this; }

  private:
    bool manual_reset_;
    bool signalled_;
};

}  // namespace hvw::win32
