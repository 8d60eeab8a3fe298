/*
 * Holds production data records sorted by code, one per code, and turns them to and from a flat
 * run of words. A record is a length word, a code word and data, where the length counts every
 * word after itself. Merge feeds such a run through Insert and Delete, and Serialise writes the
 * list back with an end record and a fresh CRC. The CRC of the records as they arrived is kept
 * apart from the one computed over the sorted list.
 */
#include "romsmith/pda_list.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "win32/shell_side.h"

namespace romsmith {

namespace {

constexpr std::array<BYTE, 4> kEndRecordHead = {0x02, 0x00, 0x00, 0x00};

WORD CrcOfWords(WORD crc, std::span<const WORD> words) {
    for (const WORD w : words) {
        const BYTE bytes[2] = {static_cast<BYTE>(w), static_cast<BYTE>(w >> 8)};
        crc = Crc16(crc, bytes, 2);
    }
    return crc;
}

bool IsEndRecord(std::span<const WORD> record) {
    return record[0] == 2 && record[1] == 0;
}

}  // namespace

void CPdaList::Clear() {
    records_.clear();
    storedCrc_ = 0;
    streamCrc_ = 0;
}

// The span points into the list, so it must not be used after the list changes. It is empty when
// the code is absent.
std::span<const WORD> CPdaList::Find(WORD code) const {
    for (const auto& record : records_) {
        if (record[1] == code) {
            return record;
        }
    }
    return {};
}

// Returns -1 for a malformed record, 0 when a record of the same code was replaced, 2 when added
// after all others, and otherwise 1. Words beyond the stated length are dropped: {3, code, a, b,
// c} is stored without c.
int CPdaList::Insert(std::span<const WORD> record) {
    if (record.size() < 2 || record[0] == 0 || record.size() < std::size_t{record[0]} + 1) {
        return -1;
    }
    // The end record is not stored; only its CRC word is kept. Its length of 2 was checked above,
    // so record[2] exists.
    if (IsEndRecord(record)) {
        storedCrc_ = record[2];
        return 1;
    }
    std::vector<WORD> copy(record.begin(), record.begin() + record[0] + 1);
    if (records_.empty()) {
        streamCrc_ = CrcOfWords(0, copy);
        records_.push_back(std::move(copy));
        return 1;
    }
    const WORD code = copy[1];
    // Runs in order of arrival and includes records that are later replaced or deleted, so it can
    // differ from ComputeCrc.
    streamCrc_ = CrcOfWords(streamCrc_, copy);
    const auto at = std::lower_bound(records_.begin(), records_.end(), code,
                                     [](const std::vector<WORD>& r, WORD c) { return r[1] < c; });
    if (at != records_.end() && (*at)[1] == code) {
        *at = std::move(copy);
        return 0;
    }
    // Taken before the insert, which invalidates the iterator.
    const bool atEnd = at == records_.end();
    records_.insert(at, std::move(copy));
    return atEnd ? 2 : 1;
}

WORD CPdaList::Delete(WORD code) {
    const auto at = std::lower_bound(records_.begin(), records_.end(), code,
                                     [](const std::vector<WORD>& r, WORD c) { return r[1] < c; });
    if (at == records_.end() || (*at)[1] != code) {
        return 0;
    }
    records_.erase(at);
    return code;
}

int CPdaList::Merge(std::span<const WORD> words) {
    int taken = 0;
    std::size_t i = 0;
    // A record cut off by the end of the input stops the merge. In {2, 0x101, 7, 3, 0x102} the
    // second record would need index 6, so only the first is taken.
    while (i < words.size() && i + words[i] < words.size()) {
        const WORD length = words[i];
        if (length == 0) {
            // A length word without a code word is no record; step over it.
            ++i;
            continue;
        }
        const std::span<const WORD> record = words.subspan(i, std::size_t{length} + 1);
        // A record with a code but no data asks for that code to be deleted.
        if (length == 1) {
            Delete(record[1]);
        } else {
            Insert(record);
        }
        ++taken;
        if (IsEndRecord(record)) {
            break;
        }
        i += std::size_t{length} + 1;
    }
    return taken;
}

WORD CPdaList::ComputeCrc() const {
    WORD crc = 0;
    for (const auto& record : records_) {
        crc = CrcOfWords(crc, record);
    }
    return Crc16(crc, kEndRecordHead.data(), kEndRecordHead.size());
}

WORD CPdaList::StreamCrc() const {
    return Crc16(streamCrc_, kEndRecordHead.data(), kEndRecordHead.size());
}

WORD CPdaList::Serialise(std::span<WORD> out) const {
    std::size_t recordWords = 0;
    for (const auto& record : records_) {
        recordWords += record.size();
    }
    // The end record adds three words: length, code and CRC. Both size checks come before the
    // first word is written, so a result of 0 leaves out untouched.
    const std::size_t total = recordWords + 3;
    if (total > kMaxWords) {
        ROMSMITH_LOG(log_, "PDA OVERFLOW. PDA EXCEEDS %u WORD LIMIT.\n",
                     static_cast<unsigned>(kMaxWords));
        return 0;
    }
    if (total > out.size()) {
        return 0;
    }
    auto next = out.begin();
    for (const auto& record : records_) {
        next = std::copy(record.begin(), record.end(), next);
    }
    *next++ = 0x0002;
    *next++ = kEndCode;
    *next = ComputeCrc();
    return static_cast<WORD>(total);
}

// Finds the smallest code above the given one, which need not be in the list. Passing each result
// back in walks the list upwards until 0 is returned.
WORD CPdaList::NextCode(WORD code) const {
    const auto above =
        std::upper_bound(records_.begin(), records_.end(), code,
                         [](WORD c, const std::vector<WORD>& r) { return c < r[1]; });
    return above == records_.end() ? 0 : (*above)[1];
}

// Writes each record as a line of hex words, without an end record or CRC. After a failed write
// the rest is skipped, but the file is still closed, and a failed close also counts as failure.
BOOL CPdaList::SaveText(const std::string& path) const {
    std::FILE* file = std::fopen(hvw::win32::HostPathOf(path).c_str(), "wb");
    if (file == nullptr) {
        return FALSE;
    }
    bool written = true;
    for (const auto& record : records_) {
        for (const WORD w : record) {
            written = written && std::fprintf(file, "%x ", static_cast<unsigned>(w)) > 0;
        }
        written = written && std::fputs("\r\n", file) >= 0;
    }
    written = std::fclose(file) == 0 && written;
    return written ? TRUE : FALSE;
}

}  // namespace romsmith
