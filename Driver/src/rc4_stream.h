#pragma once

#include <cstddef>
#include <cstdint>

#include "hvxwnds/rc4.h"

namespace hvxwnds {

// output[k] := input[k] XOR the next keystream byte, front to back, so input and output may be
// the same place or output may start below input.
void Rc4XorStream(Rc4State& state, const std::uint8_t* input, std::uint8_t* output,
                  std::size_t length);

}  // namespace hvxwnds
