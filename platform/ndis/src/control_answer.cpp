/*
 * Joins an answer given by callback to a caller waiting for a return value. An answer that comes
 * before Return is kept for it to hand back; a later one goes to the completion. The first answer
 * wins.
 */
#include "ndis/control_answer.h"

namespace hvw::ndis {

ControlAnswer::ControlAnswer(ControlCompletion complete) : state_(std::make_shared<State>()) {
    state_->complete = std::move(complete);
}

ControlCompletion ControlAnswer::Sink() const {
    // The shared state lets the sink outlive the ControlAnswer.
    return [state = state_](NTSTATUS status, ULONG returned) {
        if (state->answered) {
            return;
        }
        state->answered = true;
        if (state->returned) {
            state->complete(status, returned);
            return;
        }
        state->status = status;
        state->bytes = returned;
    };
}

NTSTATUS ControlAnswer::Return(ULONG* returned) {
    state_->returned = true;
    if (!state_->answered) {
        *returned = 0;
        return STATUS_PENDING;
    }
    *returned = state_->bytes;
    return state_->status;
}

}  // namespace hvw::ndis
