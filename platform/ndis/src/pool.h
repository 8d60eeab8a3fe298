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

#include "ndis/host_records.h"
#include "ndis/ndis_types.h"

namespace hvw::ndis {

class Pool {
  public:
    using Complaint = std::function<void(std::string)>;

    explicit Pool(Complaint complain) : complain_(std::move(complain)) {}
    ~Pool();

    void RequireWipeOnFree(ULONG tag) { wiped_tags_.insert(tag); }
    void FailAllocation(std::optional<unsigned> countdown) { fail_countdown_ = countdown; }
    void FailTag(std::optional<ULONG> tag) { fail_tag_ = tag; }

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
    std::optional<unsigned> fail_countdown_;
    std::optional<ULONG> fail_tag_;
    unsigned long long next_sequence_ = 0;
};

std::string TagText(ULONG tag);

}  // namespace hvw::ndis
