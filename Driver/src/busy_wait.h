#pragma once

// The driver's busy waits on the controller: a condition checked a bounded number of times with
// a short stall after each check that fails. Nothing sleeps.

#include "ndis/ndis.h"

namespace hvxwnds {

inline constexpr ULONG kPollMicroseconds = 10;

// Whether a wait that runs out stalls after its last check as after every other one.
enum class FinalStall { kKeep, kSkip };

// True as soon as `ready` holds; false after `checks` checks that all failed.
template <typename Ready>
bool PollUntil(ULONG checks, Ready&& ready, FinalStall final_stall = FinalStall::kKeep) {
    for (ULONG done = 1; done <= checks; ++done) {
        if (ready()) {
            return true;
        }
        if (done < checks || final_stall == FinalStall::kKeep) {
            KeStallExecutionProcessor(kPollMicroseconds);
        }
    }
    return false;
}

}  // namespace hvxwnds
