// The air's seeded random numbers (SplitMix64): the same seed gives the same backoffs, losses and
// challenges on every host, which no standard-library distribution promises.
#pragma once

#include <cstdint>

namespace hvw::air {

class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 to bound - 1; bound is small here, so the modulo's bias does not matter.
    std::uint32_t Below(std::uint32_t bound) { return static_cast<std::uint32_t>(Next() % bound); }
    // True with the given probability; never for 0, always for 1.
    bool Chance(double probability) {
        return probability > 0 && static_cast<double>(Next() >> 11) * 0x1.0p-53 < probability;
    }

  private:
    std::uint64_t state_;
};

}  // namespace hvw::air
