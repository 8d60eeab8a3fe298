/*
 * Moves bytes between the host and the card's buffers through two access paths, each holding a
 * selected buffer id and a position. The register offset is first mapped to a path index, or to
 * none when it belongs to another register. Positioning a path starts a short busy time on the
 * scheduler, and data moves only once that has ended. Both paths work on the same buffers, looked
 * up by id at each byte.
 */
#include "card/card_timing.h"
#include "card/mac_controller.h"
#include "mac_registers.h"

namespace hvw::card {
namespace {

// Positions keep 15 bits, since bit 15 of the offset register reports busy; stepping on from
// 0x7FFF wraps to 0.
constexpr std::uint16_t kPositionMask = 0x7FFF;
constexpr std::uint8_t kVerifyDisturbance = 0x01;

}  // namespace

std::optional<std::size_t> MacController::PathOfData(std::uint16_t offset) {
    if (offset == REG_DATA0 || offset == REG_DATA1) {
        return offset == REG_DATA0 ? 0 : 1;
    }
    return std::nullopt;
}

std::optional<std::size_t> MacController::PathOfSelect(std::uint16_t offset) {
    if (offset == REG_SELECT0 || offset == REG_SELECT1) {
        return offset == REG_SELECT0 ? 0 : 1;
    }
    return std::nullopt;
}

std::optional<std::size_t> MacController::PathOfOffset(std::uint16_t offset) {
    if (offset == REG_OFFSET0 || offset == REG_OFFSET1) {
        return offset == REG_OFFSET0 ? 0 : 1;
    }
    return std::nullopt;
}

void MacController::PositionPath(std::size_t index, std::uint16_t position) {
    AccessPath& path = paths_[index];
    // A new position restarts the wait. Were the earlier event left pending, it would end the new
    // wait too soon and drop the handle of the event that replaced it.
    if (path.positioned_event) {
        Unschedule(*path.positioned_event);
    }
    path.position = position & kPositionMask;
    path.positioning = true;
    path.positioned_event = Schedule(kPathPositionMicros, [this, index] {
        paths_[index].positioning = false;
        paths_[index].positioned_event.reset();
    });
}

// The offset register follows the path as data moves through it.
std::uint16_t MacController::ReadPathOffset(std::size_t index) const {
    const AccessPath& path = paths_[index];
    const bool busy = path.positioning || faults_.offset_busy_stuck;
    return busy ? (path.position | OFFSET_BUSY) : path.position;
}

// While the path is positioning the data are not there yet: reads give 0, writes are dropped,
// and the position stays.
std::uint8_t MacController::ReadPathByte(std::size_t index) {
    AccessPath& path = paths_[index];
    if (path.positioning || faults_.offset_busy_stuck) {
        return 0;
    }
    const std::uint8_t value = BufferByte(path.select, path.position);
    path.position = (path.position + 1) & kPositionMask;
    // Only the value delivered is changed (0x41 reads as 0x40); the stored byte stays as written.
    return IsUnverifiedRecord(path.select) ? value ^ kVerifyDisturbance : value;
}

void MacController::WritePathByte(std::size_t index, std::uint8_t value) {
    AccessPath& path = paths_[index];
    if (path.positioning || faults_.offset_busy_stuck) {
        return;
    }
    const std::uint16_t position = path.position;
    // The position advances before the checks below, so a byte that is then dropped still uses up
    // its place.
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
    const std::size_t capacity = record ? kRecordBufferBytes : buffer.size();
    if (position >= capacity) {
        return;
    }
    // Record buffers grow on demand: a first byte at position 4 makes the buffer 5 bytes long,
    // with zeros at 0 to 3.
    if (position >= buffer.size()) {
        buffer.resize(position + 1u, 0);
    }
    buffer[position] = value;
    if (record) {
        host_written_records_.insert(path.select);
    }
}

std::uint8_t MacController::BufferByte(std::uint16_t id, std::uint16_t position) const {
    const auto found = buffers_.find(id);
    if (found == buffers_.end() || position >= found->second.size()) {
        return 0;
    }
    return found->second[position];
}

bool MacController::IsUnverifiedRecord(std::uint16_t id) const {
    // A record the host has not written to reads back true even when the fault covers it.
    return host_written_records_.contains(id) &&
           (faults_.record_writes_unverified || faults_.unverified_records.contains(id));
}

}  // namespace hvw::card
