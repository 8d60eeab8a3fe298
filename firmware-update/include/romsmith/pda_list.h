#pragma once

// The card's production data area as a sorted record list, which the tool reads from the card,
// merges files into and writes back.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "romsmith/diagnostic_log.h"
#include "win32/types.h"

namespace romsmith {

// CRC-16 with the reflected polynomial 0xA001 (0x8005), continued from `crc`, no final inversion.
WORD Crc16(WORD crc, const BYTE* bytes, std::size_t count);

// The production data area: records {L, code, L - 1 data words} in ascending code order, ended
// on the card by {2, 0, checksum}.
class CPdaList {
  public:
    // The whole area on the card, end record included.
    static constexpr std::size_t kMaxWords = 512;
    static constexpr WORD kEndCode = 0x0000;

    explicit CPdaList(CDiagnosticLog* log = nullptr) : log_(log) {}

    void Clear();
    BOOL IsEmpty() const { return records_.empty(); }
    // The record (length word first) with that code, or an empty span.
    std::span<const WORD> Find(WORD code) const;
    // 0 replaced, 1 inserted (also the first record and an end record), 2 appended at the end;
    // -1 for a record that is not whole (no code word, or shorter than its length word says).
    int Insert(std::span<const WORD> record);
    // The code when a record was removed, else 0.
    WORD Delete(WORD code);
    // Records taken from a stream of words, delete and end records included.
    int Merge(std::span<const WORD> words);
    // The records and the end record; the word count, 0 when they would pass 512 words or `out`.
    WORD Serialise(std::span<WORD> out) const;

    WORD ComputeCrc() const;
    WORD StoredCrc() const { return storedCrc_; }
    // The checksum of what was inserted since the list was last empty, closed like an end record.
    WORD StreamCrc() const;
    // The lowest code above the given one, 0 when there is none.
    WORD NextCode(WORD code) const;

    // One line per record: every word in lower-case hexadecimal, each followed by a blank.
    BOOL SaveText(const std::string& path) const;

  private:
    std::vector<std::vector<WORD>> records_;
    WORD storedCrc_ = 0;
    WORD streamCrc_ = 0;
    CDiagnosticLog* log_;
};

}  // namespace romsmith
