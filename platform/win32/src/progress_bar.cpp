/*
 * Answers the progress bar messages from a state of range, position and step kept for each window.
 * Position changes go through Set, which clamps to the range and gives back the old position for
 * the message to return. The same state supplies the text reading and the control's view.
 */
#include <algorithm>

#include "controls.h"
#include "win32/window_api.h"
#include "window_calls.h"

namespace hvw::win32 {
namespace {

class ProgressState final : public ControlState {
  public:
    int low = 0;
    int high = 100;
    int position = 0;
    int step = 10;

    std::optional<std::string> Reading() const override {
        return std::to_string(position) + " in " + std::to_string(low) + ".." +
               std::to_string(high);
    }
    void FillView(const Desktop&, ControlView& view) const override {
        view.position = position;
        view.range_low = low;
        view.range_high = high;
    }
    int Set(int value) {
        const int previous = position;
        // std::clamp needs an upper bound no lower than the lower one, so an inverted range such
        // as 50..10 is treated as 50..50 and the position becomes 50.
        position = std::clamp(value, low, std::max(low, high));
        return previous;
    }
};

}  // namespace

LRESULT ProgressProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ProgressState& state = StateOf<ProgressState>(hwnd);
    switch (message) {
        case PBM_SETRANGE:
        case PBM_SETRANGE32: {
            // Packed before the range changes; each bound keeps only its low 16 bits.
            const LRESULT previous =
                MAKELRESULT(static_cast<WORD>(state.low), static_cast<WORD>(state.high));
            if (message == PBM_SETRANGE) {
                state.low = LOWORD(static_cast<std::uintptr_t>(lParam));
                state.high = HIWORD(static_cast<std::uintptr_t>(lParam));
            } else {
                state.low = static_cast<int>(wParam);
                state.high = static_cast<int>(lParam);
            }
            // Pulls the old position into the new range.
            state.Set(state.position);
            return previous;
        }
        case PBM_SETPOS:
            return state.Set(static_cast<int>(wParam));
        case PBM_DELTAPOS:
            return state.Set(state.position + static_cast<int>(wParam));
        case PBM_SETSTEP: {
            const int previous = state.step;
            state.step = static_cast<int>(wParam);
            return previous;
        }
        case PBM_STEPIT: {
            const int previous = state.position;
            int next = state.position + state.step;
            // Past the end the bar starts over from the beginning.
            if (next > state.high && state.high > state.low) {
                // With 0..100, position 95 and step 10, next is 105 and wraps to 5. Landing
                // exactly on 100 does not wrap. The check on high and low also keeps the divisor
                // above zero.
                next = state.low + (next - state.low) % (state.high - state.low);
            }
            state.Set(next);
            return previous;
        }
        case PBM_GETRANGE:
            return wParam ? state.low : state.high;
        case PBM_GETPOS:
            return state.position;
        default:
            return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace hvw::win32
