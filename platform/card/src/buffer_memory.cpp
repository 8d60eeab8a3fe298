/*
 * Keeps every buffer in one map keyed by id, where the id's range decides whether it is a
 * transmit, frame or record buffer. The host picks a buffer with Select, sets a position with
 * Position, waits for the scheduled event to end the positioning, and then moves bytes with
 * ReadByte and WriteByte. The firmware side reaches the same map by id, through Allocate,
 * StoreFrame, StoreRecord, WrittenRecord and Contents. A set of ids marks records the host has
 * written since the firmware last filled them, which lets a fault disturb only their read-back.
 */
#include "buffer_memory.h"

#include "card/card_timing.h"
#include "card/controller_types.h"
#include "little_endian.h"
#include "mac_registers.h"
#include "rid_record.h"

namespace hvw::card {
namespace {

// Positions have 15 bits, so the byte after 0x7FFF is taken from position 0.
constexpr std::uint16_t kPositionMask = 0x7FFF;
constexpr std::uint8_t kVerifyDisturbance = 0x01;

// Transmit buffers: ids from kFirstFid on, kFidStep apart, below the record ids; the card has
// room for kMaxFids of at most kMaxBufferBytes each.
constexpr std::uint16_t kFirstFid = 0x0100;
constexpr std::uint16_t kFidStep = 0x0010;
constexpr std::size_t kMaxFids = 32;
constexpr std::uint16_t kMaxBufferBytes = 2400;

}  // namespace

// The span looks straight into the stored buffer, so it must not be used after Clear or after the
// same id is stored again.
std::span<const std::uint8_t> BufferMemory::Contents(std::uint16_t fid) const {
    const auto found = buffers_.find(fid);
    if (found == buffers_.end()) {
        return {};
    }
    return found->second;
}

// The fault holds both paths busy for good, so with it set every read gives 0 and every write is
// dropped, even after the positioning event has run.
bool BufferMemory::Positioning(const Path& path) const {
    return path.positioning || faults_.offset_busy_stuck;
}

// The offset register follows the path as data moves through it.
std::uint16_t BufferMemory::OffsetRegister(std::size_t index) const {
    const Path& path = paths_[index];
    return Positioning(path) ? (path.position | OFFSET_BUSY) : path.position;
}

void BufferMemory::Position(std::size_t index, std::uint16_t position) {
    Path& path = paths_[index];
    // An earlier event still pending would end the new positioning too soon, so it is cancelled
    // first.
    if (path.positioned_event) {
        events_.Unschedule(*path.positioned_event);
    }
    path.position = position & kPositionMask;
    path.positioning = true;
    path.positioned_event = events_.Schedule(kPathPositionMicros, [this, index] {
        paths_[index].positioning = false;
        // Forgetting the id here keeps a later Position or Clear from cancelling an event that has
        // already run.
        paths_[index].positioned_event.reset();
    });
}

// While the path is positioning the data are not there yet: the position stays.
std::uint8_t BufferMemory::ReadByte(std::size_t index) {
    Path& path = paths_[index];
    if (Positioning(path)) {
        return 0;
    }
    const std::uint8_t value = BufferByte(path.select, path.position);
    // The position moves on even when the buffer is unknown or has ended, in which case the byte
    // read is 0.
    path.position = (path.position + 1) & kPositionMask;
    // Only the value handed out is changed, not the stored byte: a stored 0x10 reads back as 0x11.
    return IsUnverifiedRecord(path.select) ? value ^ kVerifyDisturbance : value;
}

void BufferMemory::WriteByte(std::size_t index, std::uint8_t value) {
    Path& path = paths_[index];
    if (Positioning(path)) {
        return;
    }
    const std::uint16_t position = path.position;
    // Advancing before the checks below means that a write dropped for lack of a buffer or of room
    // still moves the position.
    path.position = (path.position + 1) & kPositionMask;
    const bool record = path.select >= kFirstRecordBuffer;
    auto found = buffers_.find(path.select);
    if (found == buffers_.end()) {
        if (!record) {
            return;  // no such buffer
        }
        found = buffers_.emplace(path.select, std::vector<std::uint8_t>{}).first;
    }
    std::vector<std::uint8_t>& buffer = found->second;
    // A record buffer may grow up to the fixed limit, while the other kinds keep the size they
    // were given.
    const std::size_t capacity = record ? kRecordBufferBytes : buffer.size();
    if (position >= capacity) {
        return;
    }
    if (position >= buffer.size()) {
        // Bytes skipped over become 0: a first write at position 4 makes a buffer of 5 bytes with
        // 0 in the first four.
        buffer.resize(position + 1u, 0);
    }
    buffer[position] = value;
    if (record) {
        host_written_records_.insert(path.select);
    }
}

std::uint8_t BufferMemory::BufferByte(std::uint16_t id, std::uint16_t position) const {
    const auto found = buffers_.find(id);
    if (found == buffers_.end() || position >= found->second.size()) {
        return 0;
    }
    return found->second[position];
}

// A record stops being affected once StoreRecord fills it again, as that removes the host-written
// mark.
bool BufferMemory::IsUnverifiedRecord(std::uint16_t id) const {
    return host_written_records_.contains(id) &&
           (faults_.record_writes_unverified || faults_.unverified_records.contains(id));
}

std::optional<std::uint16_t> BufferMemory::Allocate(std::uint16_t bytes) {
    if (bytes == 0 || bytes > kMaxBufferBytes || AllocatedBuffers() >= kMaxFids) {
        return std::nullopt;
    }
    // The ids run 0x0100, 0x0110 and so on. Single buffers are not freed, only all of them by
    // Clear, so the 32nd and last id is 0x02F0.
    const auto fid = static_cast<std::uint16_t>(kFirstFid + kFidStep * next_fid_++);
    // Odd sizes are rounded up to whole words: 61 bytes become 62, and 60 stay 60.
    buffers_[fid].assign((bytes + 1u) & ~1u, 0);
    return fid;
}

// The map also holds frame and record buffers, so only ids below the first frame id count towards
// the limit in Allocate.
std::size_t BufferMemory::AllocatedBuffers() const {
    std::size_t count = 0;
    for (const auto& [id, bytes] : buffers_) {
        count += id < kFirstFrameBuffer ? 1 : 0;
    }
    return count;
}

void BufferMemory::StoreRecord(std::uint16_t rid, const std::vector<std::uint16_t>& words) {
    const auto length = RidRecordLength(static_cast<std::uint16_t>(words.size()));
    std::vector<std::uint8_t>& buffer = buffers_[rid];
    // Assigning replaces the whole buffer, so nothing of a longer earlier record remains behind
    // the new one.
    buffer.assign(RidRecordBytes(length), 0);
    StoreLe16(buffer.data() + RID_RECORD_LENGTH_OFFSET, length);
    StoreLe16(buffer.data() + RID_RECORD_RID_OFFSET, rid);
    for (std::size_t i = 0; i < words.size(); ++i) {
        StoreLe16(buffer.data() + RID_RECORD_DATA_OFFSET + 2 * i, words[i]);
    }
    host_written_records_.erase(rid);
}

std::optional<std::vector<std::uint16_t>> BufferMemory::WrittenRecord(std::uint16_t rid) const {
    const auto found = buffers_.find(rid);
    // The size is checked first because both header words are loaded from the buffer next.
    if (found == buffers_.end() || rid < kFirstRecordBuffer ||
        found->second.size() < RID_RECORD_HEADER_BYTES) {
        return std::nullopt;
    }
    const std::vector<std::uint8_t>& buffer = found->second;
    const std::uint16_t length = LoadLe16(buffer.data() + RID_RECORD_LENGTH_OFFSET);
    // The length also counts the rid word, so 4 means three data words and 1 means none. Refusing
    // 0 keeps the subtraction below from wrapping, and the size check keeps the loop inside the
    // buffer.
    if (length == 0 || LoadLe16(buffer.data() + RID_RECORD_RID_OFFSET) != rid ||
        RidRecordBytes(length) > buffer.size()) {
        return std::nullopt;
    }
    std::vector<std::uint16_t> words(length - 1u);
    for (std::size_t i = 0; i < words.size(); ++i) {
        words[i] = LoadLe16(buffer.data() + RID_RECORD_DATA_OFFSET + 2 * i);
    }
    return words;
}

void BufferMemory::Clear() {
    for (Path& path : paths_) {
        // This must come before the path is reset, which loses the id; a leftover event would
        // otherwise cut short a positioning begun after the clear.
        if (path.positioned_event) {
            events_.Unschedule(*path.positioned_event);
        }
        path = Path{};
    }
    buffers_.clear();
    host_written_records_.clear();
    next_fid_ = 0;
}

}  // namespace hvw::card
