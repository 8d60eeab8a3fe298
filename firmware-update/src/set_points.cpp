/*
 * Builds a set point record and an integrator record from two larger source records in the PDA
 * list, picking the words by the domain found in a third. The list changes only after all checks
 * pass: 0 means a source is absent or has another length, -1 an unlisted domain, 1 that both were
 * inserted.
 */
#include "romsmith/set_points.h"

#include <algorithm>
#include <array>

namespace romsmith {

namespace {

constexpr WORD kSetPointSource = 0x0900;
constexpr WORD kIntegratorSource = 0x0901;
constexpr WORD kDomainRecord = 0x0103;
constexpr WORD kSetPointRecord = 0x0300;
constexpr WORD kIntegratorRecord = 0x0301;
constexpr std::array<BYTE, 7> kKnownDomains = {0x10, 0x20, 0x30, 0x31, 0x32, 0x40, 0x41};

// Data word i of a record.
constexpr std::size_t D(std::size_t i) {
    // Word 0 is the length and word 1 the record's number.
    return i + 2;
}

}  // namespace

int ComputeSetPoints(CPdaList& list, CDiagnosticLog* log) {
    const auto s0 = list.Find(kSetPointSource);
    const auto s1 = list.Find(kIntegratorSource);
    const auto domainRecord = list.Find(kDomainRecord);
    // The length word counts the words after itself, so 31 leaves 30 data words and D(29) is the
    // last valid index.
    if (s0.empty() || s1.empty() || domainRecord.empty() || s0[0] != 31 || s1[0] != 34 ||
        domainRecord[0] != 7) {
        ROMSMITH_LOG(log,
                     "Not all PDA entries found. Cannot configure Set point and integrator "
                     "values.\n");
        return 0;
    }
    const BYTE domain = static_cast<BYTE>(domainRecord[D(1)]);
    if (std::find(kKnownDomains.begin(), kKnownDomains.end(), domain) == kKnownDomains.end()) {
        ROMSMITH_LOG(log, "ERROR - PDA entries found, but domain %x not recognized!\n",
                     static_cast<unsigned>(domain));
        return -1;
    }
    ROMSMITH_LOG(log, "PDA entries found: Using domain %x\n", static_cast<unsigned>(domain));

    std::array<WORD, 16> a{15, kSetPointRecord};
    std::array<WORD, 19> b{18, kIntegratorRecord};
    // Domains below 0x40 take source words 0 to 13, the others words 16 to 29.
    const std::size_t from = domain < 0x40 ? 0 : 16;
    for (std::size_t i = 0; i < 14; ++i) {
        a[D(i)] = s0[D(from + i)];
        b[D(i)] = s1[D(from + i)];
    }
    // Words 14 and 15 lie between the two blocks and hold replacements for certain domains.
    if (domain == 0x30) {
        a[D(0)] = s0[D(14)];
        b[D(0)] = s1[D(14)];
    }
    if (domain == 0x30 || domain == 0x32) {
        a[D(12)] = s0[D(15)];
        b[D(12)] = s1[D(15)];
    }
    for (std::size_t i = 14; i < 17; ++i) {
        b[D(i)] = s1[D(i + 16)];
    }
    list.Insert(a);
    list.Insert(b);
    return 1;
}

}  // namespace romsmith
