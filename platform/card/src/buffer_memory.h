#pragma once

// The controller's buffer memory and the two paths the host reaches it through. Buffers are
// transmit and frame buffers by FID (allocated, of a fixed size) and the records' buffers by rid
// (up to kRecordBufferBytes, made on first use). A path moves bytes through the buffer it selects
// at its position, which advances with every byte; while the path is positioning, reads give 0
// and writes are dropped.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "card/fault_knobs.h"
#include "card_events.h"

namespace hvw::card {

class BufferMemory {
  public:
    static constexpr std::size_t kPaths = 2;

    BufferMemory(CardEvents& events, const FaultKnobs& faults) : events_(events), faults_(faults) {}

    // REG_SELECTn, REG_OFFSETn (the position, with OFFSET_BUSY while positioning) and a byte
    // of REG_DATAn.
    std::uint16_t Selected(std::size_t path) const { return paths_[path].select; }
    void Select(std::size_t path, std::uint16_t id) { paths_[path].select = id; }
    std::uint16_t OffsetRegister(std::size_t path) const;
    void Position(std::size_t path, std::uint16_t position);
    std::uint8_t ReadByte(std::size_t path);
    void WriteByte(std::size_t path, std::uint8_t value);

    // A new transmit buffer of `bytes`; none when the card has no room for it.
    std::optional<std::uint16_t> Allocate(std::uint16_t bytes);
    std::size_t AllocatedBuffers() const;

    // A received or information frame's buffer, holding `bytes` until the id is used again.
    void StoreFrame(std::uint16_t fid, std::vector<std::uint8_t> bytes) {
        buffers_[fid] = std::move(bytes);
    }

    // What the host wrote into a transmit buffer; empty for an unknown id.
    std::span<const std::uint8_t> Contents(std::uint16_t fid) const;

    // Fills the record's buffer with `words` in RidRecord form, as the firmware delivers it.
    void StoreRecord(std::uint16_t rid, const std::vector<std::uint16_t>& words);
    // The data words the host left in the record's buffer; none when the buffer does not hold a
    // RidRecord naming the rid with a length of at least 1 that it covers.
    std::optional<std::vector<std::uint16_t>> WrittenRecord(std::uint16_t rid) const;

    // Every buffer freed, both paths back at their start.
    void Clear();

  private:
    struct Path {
        std::uint16_t select = 0;
        std::uint16_t position = 0;
        bool positioning = false;
        std::optional<sim::EventId> positioned_event;
    };

    bool Positioning(const Path& path) const;
    std::uint8_t BufferByte(std::uint16_t id, std::uint16_t position) const;
    bool IsUnverifiedRecord(std::uint16_t id) const;

    CardEvents& events_;
    const FaultKnobs& faults_;
    std::array<Path, kPaths> paths_{};
    std::map<std::uint16_t, std::vector<std::uint8_t>> buffers_;
    std::set<std::uint16_t> host_written_records_;
    std::uint16_t next_fid_ = 0;
};

}  // namespace hvw::card
