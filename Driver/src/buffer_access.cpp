/*
 * Moves bytes between host memory and a controller buffer through one of two paths, each a set of
 * select, offset and data registers. A transfer takes a free path, selects the buffer, sets the
 * offset, waits until the controller has positioned it and then streams the data. The adapter's
 * path_busy holds the paths in use, so every exit after a successful TakePath must release its
 * path, or that path stays unavailable to later transfers.
 */
#include "hvxwnds/buffer_access.h"

#include "busy_wait.h"
#include "hvxwnds/registers.h"
#include "mac_registers.h"

namespace hvxwnds {
namespace {

constexpr ULONG kPositionPolls = 5000;

struct Path {
    UCHAR bit;
    USHORT select;
    USHORT offset;
    USHORT data;
};

constexpr Path kPaths[] = {
    {0x01, REG_SELECT0, REG_OFFSET0, REG_DATA0},
    {0x02, REG_SELECT1, REG_OFFSET1, REG_DATA1},
};

// Takes a free path; none when both are in use.
const Path* TakePath(AdapterContext& adapter) {
    // The first path is preferred; the second serves a transfer that starts while the first is
    // taken.
    for (UINT i = 0; i < 2; ++i) {
        if ((adapter.controller.path_busy & kPaths[i].bit) == 0) {
            adapter.controller.path_busy |= kPaths[i].bit;
            ++adapter.controller.path_uses[i];
            return &kPaths[i];
        }
    }
    return nullptr;
}

void ReleasePath(AdapterContext& adapter, const Path& path) {
    adapter.controller.path_busy = static_cast<UCHAR>(adapter.controller.path_busy & ~path.bit);
}

bool WaitPositioned(const AdapterContext& adapter, const Path& path) {
    return PollUntil(kPositionPolls,
                     [&] { return (ReadRegister(adapter, path.offset) & OFFSET_BUSY) == 0; });
}

}  // namespace

BOOLEAN WriteBap(AdapterContext& adapter, USHORT buffer_id, USHORT offset, const UCHAR* data,
                 ULONG length) {
    if (length == 0) {
        return TRUE;
    }
    // Only reads can start at an odd offset. An empty write has already succeeded, whatever its
    // offset.
    if (offset & 1) {
        return FALSE;
    }
    const Path* path = TakePath(adapter);
    if (!path) {
        return FALSE;
    }
    WriteRegister(adapter, path->select, buffer_id);
    WriteRegister(adapter, path->offset, offset);
    if (!WaitPositioned(adapter, *path)) {
        ReleasePath(adapter, *path);
        return FALSE;
    }
    WriteDataWords(adapter, path->data, data, length / 2);
    // The last odd byte goes out as an 8-bit access: 5 bytes are two words and then data[4], so no
    // byte beyond the source is read.
    if (length & 1) {
        WriteRegister8(adapter, path->data, data[length - 1]);
        ++adapter.controller.odd_length_writes;
    }
    ReleasePath(adapter, *path);
    return TRUE;
}

// At an odd offset the path is set one byte early and that byte is dropped; an empty read there
// has no first byte to take.
BOOLEAN ReadBap(AdapterContext& adapter, USHORT buffer_id, USHORT offset, UCHAR* destination,
                ULONG length) {
    const Path* path = TakePath(adapter);
    if (!path) {
        return FALSE;
    }
    WriteRegister(adapter, path->select, buffer_id);
    const bool odd_offset = (offset & 1) != 0;
    if (odd_offset) {
        ++adapter.controller.odd_offset_reads;
    }
    WriteRegister(adapter, path->offset, static_cast<USHORT>(offset & ~1u));
    if (!WaitPositioned(adapter, *path)) {
        ReleasePath(adapter, *path);
        return FALSE;
    }
    ULONG remaining = length;
    // The dropped byte is the word's low half. Reading 4 bytes at offset 5 positions at 4, takes
    // byte 5 from the high half, then bytes 6 and 7 as a word and byte 8 alone.
    if (odd_offset && remaining > 0) {
        *destination++ = static_cast<UCHAR>(ReadRegister(adapter, path->data) >> 8);
        --remaining;
    }
    ReadDataWords(adapter, path->data, destination, remaining / 2);
    if (remaining & 1) {
        destination[remaining - 1] = ReadRegister8(adapter, path->data);
        ++adapter.controller.odd_length_reads;
    }
    ReleasePath(adapter, *path);
    return TRUE;
}

}  // namespace hvxwnds
