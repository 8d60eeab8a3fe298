/*
 * Splits a CIS, a chain of tuples made of a code byte, a link byte and content, into a list and
 * answers lookups on it. Parse fills the list from bytes, and LoadFromFile feeds it the first
 * piece of a firmware file. FindTuple gives the index that GetTuple turns into a view of the
 * stored bytes, and GetVersionString builds on both. A view must not be used once the list has
 * been cleared or parsed again.
 */
#include "romsmith/cis_tuples.h"

#include <array>

#include "romsmith/firmware_image.h"
#include "romsmith/firmware_info.h"

namespace romsmith {

namespace {

constexpr WORD kFirstPieceLength = 512;
// Two version bytes and at least a few string bytes.
constexpr BYTE kMinVersionLink = 5;

}  // namespace

void CCisTupleList::Clear() {
    tuples_.clear();
    address_ = 0;
}

// The link counts the content bytes after it, so a link of 5 belongs to a tuple of 7 bytes. A size
// that disagrees with the link is refused, which lets the other methods read bytes 0 and 1 of a
// stored tuple unchecked.
BOOL CCisTupleList::AddTuple(std::span<const BYTE> tuple) {
    if (tuple.size() < 2 || tuple.size() != std::size_t{tuple[1]} + 2 ||
        tuples_.size() >= kMaxTuples) {
        return FALSE;
    }
    tuples_.emplace_back(tuple.begin(), tuple.end());
    return TRUE;
}

// A fault partway returns FALSE with the tuples before it still in the list, so callers must go by
// the result.
BOOL CCisTupleList::Parse(std::span<const BYTE> bytes, DWORD address, BOOL acceptWithoutEnd) {
    Clear();
    std::size_t p = 0;
    while (p < bytes.size()) {
        if (bytes[p] == kEndCode) {
            address_ = address;
            // An end code in the very first byte means a CIS without tuples, which counts as a
            // failure.
            return p > 0 ? TRUE : FALSE;
        }
        // A code in the last byte has no link to read.
        if (p + 1 >= bytes.size() || bytes[p + 1] == 0) {
            return FALSE;
        }
        const std::size_t size = std::size_t{bytes[p + 1]} + 2;
        if (p + size > bytes.size() || !AddTuple(bytes.subspan(p, size))) {
            return FALSE;
        }
        p += size;
    }
    // The bytes ran out exactly at a tuple boundary without an end code, which passes only if the
    // caller allows it.
    if (!acceptWithoutEnd) {
        return FALSE;
    }
    address_ = address;
    return TRUE;
}

// Occurrences count from 0. The extension type is compared with the first content byte, and only
// for function extension tuples; for other codes it is ignored.
int CCisTupleList::FindTuple(BYTE code, BYTE extensionType, int occurrence) const {
    int seen = 0;
    for (std::size_t i = 0; i < tuples_.size(); ++i) {
        const auto& tuple = tuples_[i];
        if (tuple[0] != code) {
            continue;
        }
        if (code == kFunctionExtensionCode && (tuple.size() < 3 || tuple[2] != extensionType)) {
            continue;
        }
        // For occurrence 1 the first match compares 0 and moves on, and the second compares 1 and
        // is returned.
        if (seen++ == occurrence) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::span<const BYTE> CCisTupleList::GetTuple(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= tuples_.size()) {
        return {};
    }
    return tuples_[static_cast<std::size_t>(index)];
}

BOOL CCisTupleList::GetVersionString(int number, std::string& text, std::size_t capacity) const {
    text.clear();
    if (number < 0 || number > 3) {
        return FALSE;
    }
    const auto tuple = GetTuple(FindTuple(kVersionCode, 0, 0));
    if (tuple.empty() || tuple[1] < kMinVersionLink) {
        return FALSE;
    }
    // Each zero byte ends one string. With "A", 0, "B", 0 and number 1, the first zero raises
    // current to 1, B is copied and the second zero returns TRUE. A string that the tuple cuts off
    // before its zero gives FALSE.
    int current = 0;
    std::size_t copied = 0;
    // Content starts at byte 2; the strings after the two version bytes.
    for (std::size_t i = 4; i < tuple.size() && current <= number; ++i) {
        const BYTE b = tuple[i];
        if (current == number) {
            // The zero byte is tested here as well: capacity 8 accepts a string of 6 characters
            // and refuses one of 7, leaving the part copied so far in text.
            if (copied + 1 >= capacity) {
                return FALSE;
            }
            ++copied;
            if (b == 0) {
                return TRUE;
            }
            text += static_cast<char>(b);
        }
        if (b == 0) {
            ++current;
        }
    }
    return FALSE;
}

BOOL CCisTupleList::LoadFromFile(const std::string& path) {
    CFirmwareImage image;
    CFirmwareInfo info(log_);
    if (info.LoadFromFile(path, &image, nullptr) == 0) {
        return FALSE;
    }
    std::array<BYTE, kFirstPieceLength> piece{};
    DWORD start = 0;
    WORD length = 0;
    image.Rewind();
    image.NextChunk(piece.data(), &start, &length, kFirstPieceLength, 0);
    // The start address is what marks the file as a CIS. It stays 0 if the image has no data, and
    // is then refused too.
    if (start != kAddress7161 && start != kAddress7162) {
        return FALSE;
    }
    // The end code is required, so the whole CIS must lie within the first 512 bytes.
    return Parse(std::span<const BYTE>(piece.data(), length), start, FALSE);
}

}  // namespace romsmith
