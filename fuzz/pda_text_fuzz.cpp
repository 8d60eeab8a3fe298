// A .pda text file, then what the tool does with its words: merge, serialise, set points. The
// records of a file that reads are saved as a .pda file again, which must read back as the same
// records.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

#include "romsmith/pda_list.h"
#include "romsmith/pda_text.h"
#include "romsmith/set_points.h"
#include "romsmith_round_trip.h"

namespace {

using PdaWords = std::array<WORD, romsmith::CPdaList::kMaxWords>;

// Every record in code order. NextCode starts above code 0, so a record with that code is
// looked up on its own.
std::vector<std::vector<WORD>> RecordsOf(const romsmith::CPdaList& pda) {
    std::vector<std::vector<WORD>> records;
    if (const auto record = pda.Find(0); !record.empty()) {
        records.emplace_back(record.begin(), record.end());
    }
    for (WORD code = pda.NextCode(0); code != 0; code = pda.NextCode(code)) {
        const auto record = pda.Find(code);
        records.emplace_back(record.begin(), record.end());
    }
    return records;
}

void CheckRoundTrip(std::span<const WORD> words) {
    romsmith::CPdaList pda;
    pda.Merge(words);
    const romsmith::fuzzing::ScratchFile file("pda_text");
    romsmith::fuzzing::RequireRoundTrip(pda.SaveText(file.Path()) != FALSE,
                                        "the records could not be written");
    PdaWords wordsAgain{};
    const int count = romsmith::ReadPdaText(wordsAgain, file.Path());
    romsmith::fuzzing::RequireRoundTrip(count > 0 || pda.IsEmpty(), "the written file is refused");
    romsmith::CPdaList again;
    again.Merge(std::span<const WORD>(wordsAgain.data(), static_cast<std::size_t>(count)));
    romsmith::fuzzing::RequireRoundTrip(RecordsOf(pda) == RecordsOf(again), "other records");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> copy(data, data + size);
    copy.push_back(0);
    std::FILE* file = ::fmemopen(copy.data(), size, "rb");
    if (file == nullptr) {
        return 0;
    }
    PdaWords words{};
    const int count = romsmith::ReadPdaText(words, file);
    std::fclose(file);
    if (count > 0) {
        CheckRoundTrip(std::span<const WORD>(words.data(), static_cast<std::size_t>(count)));
    }

    // Card memory is merged unchecked too: take every word read, whole records or not.
    romsmith::CPdaList pda;
    pda.Merge(std::span<const WORD>(words.data(),
                                    count > 0 ? static_cast<std::size_t>(count) : words.size()));
    romsmith::ComputeSetPoints(pda);
    PdaWords out{};
    pda.Serialise(out);
    for (WORD code = pda.NextCode(0); code != 0; code = pda.NextCode(code)) {
        pda.Find(code);
    }
    return 0;
}
