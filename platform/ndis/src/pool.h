#pragma once

// Pool memory with tags, as a verifier keeps it: every block is known with its length and tag,
// fresh blocks are filled with a pattern (so nothing relies on zeroed pool), and frees are
// checked.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ndis/host_knobs.h"
#include "ndis/host_records.h"
#include "ndis/ndis_types.h"

namespace hvw::ndis {

class Pool {
  public:
    using Complaint = std::function<void(std::string)>;

    Pool(Complaint complain, HostKnobs& knobs) : complain_(std::move(complain)), knobs_(knobs) {}
    ~Pool();

    void RequireWipeOnFree(ULONG tag) { wiped_tags_.insert(tag); }

    NDIS_STATUS Allocate(void** address, UINT length, ULONG tag);
    void Free(void* address, UINT length);
    std::vector<LiveAllocation> Live() const;

  private:
    struct Block {
        std::unique_ptr<unsigned char[]> bytes;
        UINT length = 0;
        ULONG tag = 0;
        unsigned long long sequence = 0;  // allocation order, for a stable report
    };

    bool ShouldFail(ULONG tag);

    Complaint complain_;
    std::map<void*, Block> blocks_;
    std::set<ULONG> wiped_tags_;
    HostKnobs& knobs_;
    unsigned long long next_sequence_ = 0;
};

std::string TagText(ULONG tag);

}  // namespace hvw::ndis
