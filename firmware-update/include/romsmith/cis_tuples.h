#pragma once

// The card information structure of a CIS image file, so the file queue can name the card
// it is for by the strings of its version tuple.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "romsmith/diagnostic_log.h"
#include "win32/types.h"

namespace romsmith {

// The tuple chain of a card information structure: code, link (bytes that follow), content.
class CCisTupleList {
  public:
    static constexpr std::size_t kMaxTuples = 50;
    static constexpr BYTE kEndCode = 0xFF;
    static constexpr BYTE kVersionCode = 0x15;
    static constexpr BYTE kFunctionExtensionCode = 0x22;
    // Where the structure lives in flash on the 7161 and on the 7162 controllers.
    static constexpr DWORD kAddress7161 = 0x3EFE00;
    static constexpr DWORD kAddress7162 = 0x7EFE00;

    explicit CCisTupleList(CDiagnosticLog* log = nullptr) : log_(log) {}

    void Clear();
    // A copy of one whole tuple (size = link + 2); refused beyond 50 tuples.
    BOOL AddTuple(std::span<const BYTE> tuple);
    BOOL Parse(std::span<const BYTE> bytes, DWORD address, BOOL acceptWithoutEnd);
    // The index of the occurrence-th tuple with the code (for 0x22 also of that extension type).
    int FindTuple(BYTE code, BYTE extensionType, int occurrence) const;
    // The whole tuple, or an empty span outside 0 to count - 1.
    std::span<const BYTE> GetTuple(int index) const;
    // Zero-terminated string `number` (0 to 3) of the version tuple. FALSE when it is missing or
    // needs more than `capacity` bytes with its zero and one spare.
    BOOL GetVersionString(int number, std::string& text, std::size_t capacity) const;
    // Whether the S-record file holds a structure at one of the two flash addresses.
    BOOL LoadFromFile(const std::string& path);

    std::size_t Count() const { return tuples_.size(); }
    DWORD Address() const { return address_; }

  private:
    std::vector<std::vector<BYTE>> tuples_;
    DWORD address_ = 0;
    CDiagnosticLog* log_;
};

}  // namespace romsmith
