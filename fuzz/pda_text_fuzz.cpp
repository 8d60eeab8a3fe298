// A .pda text file, then what the tool does with its words: merge, serialise, set points.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "romsmith/pda_list.h"
#include "romsmith/pda_text.h"
#include "romsmith/set_points.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> copy(data, data + size);
    copy.push_back(0);
    std::FILE* file = ::fmemopen(copy.data(), size, "rb");
    if (file == nullptr) {
        return 0;
    }
    std::array<WORD, romsmith::CPdaList::kMaxWords> words{};
    const int count = romsmith::ReadPdaText(words, file);
    std::fclose(file);

    // Card memory is merged unchecked too: take every word read, whole records or not.
    romsmith::CPdaList pda;
    pda.Merge(std::span<const WORD>(words.data(),
                                    count > 0 ? static_cast<std::size_t>(count) : words.size()));
    romsmith::ComputeSetPoints(pda);
    std::array<WORD, romsmith::CPdaList::kMaxWords> out{};
    pda.Serialise(out);
    for (WORD code = pda.NextCode(0); code != 0; code = pda.NextCode(code)) {
        pda.Find(code);
    }
    return 0;
}
