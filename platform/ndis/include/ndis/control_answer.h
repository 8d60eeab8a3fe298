#pragma once

// One device-control request whose answer comes from work that may run at once or wait its
// turn: the device hands `Sink()` to the work and returns `Return(...)`, which is the answer when
// the work already ran and STATUS_PENDING otherwise, the later answer then going to the caller's
// completion.

#include <memory>

#include "ndis/object_namespace.h"

namespace hvw::ndis {

class ControlAnswer {
  public:
    explicit ControlAnswer(ControlCompletion complete);

    // For the work: call once with the request's status and the bytes written.
    ControlCompletion Sink() const;
    // For the device, after handing the work on.
    NTSTATUS Return(ULONG* returned);

  private:
    struct State {
        ControlCompletion complete;
        bool answered = false;
        bool returned = false;  // the device has given its first answer: later ones complete
        NTSTATUS status = STATUS_PENDING;
        ULONG bytes = 0;
    };
    std::shared_ptr<State> state_;
};

}  // namespace hvw::ndis
