#pragma once

// Requests to the started adapter through the NDIS host's request path, as a bound protocol or
// the utilities' library makes them, each run to its answer; every answer is checked as a
// verifier would (answered at once, request guard back to 0).

#include <vector>

#include "ndis/ndis.h"
#include "test_machine.h"

namespace hvxwnds::testing {

struct Answer {
    NDIS_STATUS status = 0;
    ULONG done = 0;  // written (query) or read (set)
    ULONG needed = 0;
    std::vector<UCHAR> data;    // a query's bytes written
    std::vector<UCHAR> buffer;  // the whole buffer afterwards
};

Answer Query(TestMachine& machine, ULONG oid, ULONG length);
Answer Query(TestMachine& machine, ULONG oid, std::vector<UCHAR> contents);
Answer Set(TestMachine& machine, ULONG oid, std::vector<UCHAR> data);

std::vector<UCHAR> Le32(ULONG value);
std::vector<UCHAR> Le16(USHORT value);
ULONG Le32At(const std::vector<UCHAR>& bytes, std::size_t offset);
std::vector<UCHAR> Concat(std::vector<UCHAR> head, const std::vector<UCHAR>& tail);

}  // namespace hvxwnds::testing
