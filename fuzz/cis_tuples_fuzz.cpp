// A card information structure's bytes, parsed and searched for its strings.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "romsmith/cis_tuples.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the options, the rest is the chain.
    const std::span<const BYTE> chain(data + 1, size - 1);
    romsmith::CCisTupleList cis;
    cis.Parse(chain, 0x3EFE00, data[0] & 1);
    std::string text;
    for (int number = -1; number <= 4; ++number) {
        cis.GetVersionString(number, text, data[0] >> 1);
    }
    cis.FindTuple(0x22, data[0], 0);
    cis.GetTuple(static_cast<int>(cis.Count()) - 1);
    return 0;
}
