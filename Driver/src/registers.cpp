/*
 * Hides from the rest of the driver whether the card's registers are reached through I/O ports or
 * mapped memory. Each accessor looks at the adapter's access mode on every call and works out the
 * address from the same register number. The data functions move runs of 16-bit words through a
 * single register, keeping the byte buffer little-endian whatever the host's order.
 */
#include "hvxwnds/registers.h"

#include <bit>
#include <cstring>

#include "little_endian.h"

namespace hvxwnds {
namespace {

bool IsMemoryMapped(const AdapterContext& adapter) {
    return adapter.card.access_mode == kAccessMemoryMapped;
}

// Words moved per port string call; the data register takes any count. On a little-endian host
// the bytes are the words already.
constexpr ULONG kChunkWords = 256;

}  // namespace

// Each access mode has its own registration flag, so the one that matches the mode is tested. The
// accessors don't make this test themselves.
bool RegistersReachable(const AdapterContext& adapter) {
    return IsMemoryMapped(adapter) ? adapter.registrations.registers_mapped != 0
                                   : adapter.registrations.ports_registered != 0;
}

USHORT ReadRegister(const AdapterContext& adapter, USHORT reg) {
    if (IsMemoryMapped(adapter)) {
        // Mapped registers lie twice as far apart as ports: register 0x10 is at offset 0x20 in
        // memory but at 0x10 in port space.
        return READ_REGISTER_USHORT(adapter.card.register_base + 2u * reg);
    }
    return READ_PORT_USHORT(adapter.card.register_base + reg);
}

void WriteRegister(const AdapterContext& adapter, USHORT reg, USHORT value) {
    if (IsMemoryMapped(adapter)) {
        WRITE_REGISTER_USHORT(adapter.card.register_base + 2u * reg, value);
    } else {
        WRITE_PORT_USHORT(adapter.card.register_base + reg, value);
    }
}

UCHAR ReadRegister8(const AdapterContext& adapter, USHORT reg) {
    if (IsMemoryMapped(adapter)) {
        // The doubled spacing applies to byte accesses too.
        return READ_REGISTER_UCHAR(adapter.card.register_base + 2u * reg);
    }
    return READ_PORT_UCHAR(adapter.card.register_base + reg);
}

void WriteRegister8(const AdapterContext& adapter, USHORT reg, UCHAR value) {
    if (IsMemoryMapped(adapter)) {
        WRITE_REGISTER_UCHAR(adapter.card.register_base + 2u * reg, value);
    } else {
        WRITE_PORT_UCHAR(adapter.card.register_base + reg, value);
    }
}

// The buffer must hold 2 * words bytes. A count of zero touches neither the card nor the buffer.
void ReadDataWords(const AdapterContext& adapter, USHORT reg, UCHAR* bytes, ULONG words) {
    if (IsMemoryMapped(adapter)) {
        for (ULONG i = 0; i < words; ++i) {
            // The register number stays the same for the whole run; only the position in the
            // buffer advances.
            StoreLe16(bytes + 2 * i, ReadRegister(adapter, reg));
        }
        return;
    }
    USHORT chunk[kChunkWords];
    for (ULONG done = 0; done < words;) {
        // The last chunk takes what is left: 600 words go as 256, 256 and 88.
        const ULONG count = words - done < kChunkWords ? words - done : kChunkWords;
        READ_PORT_BUFFER_USHORT(adapter.card.register_base + reg, chunk, count);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(bytes + 2 * done, chunk, 2 * count);
        } else {
            for (ULONG i = 0; i < count; ++i) {
                StoreLe16(bytes + 2 * (done + i), chunk[i]);
            }
        }
        done += count;
    }
}

void WriteDataWords(const AdapterContext& adapter, USHORT reg, const UCHAR* bytes, ULONG words) {
    if (IsMemoryMapped(adapter)) {
        for (ULONG i = 0; i < words; ++i) {
            WriteRegister(adapter, reg, LoadLe16(bytes + 2 * i));
        }
        return;
    }
    USHORT chunk[kChunkWords];
    for (ULONG done = 0; done < words;) {
        const ULONG count = words - done < kChunkWords ? words - done : kChunkWords;
        // Copying through the chunk array gives the port call properly aligned words even when the
        // caller's byte pointer is odd.
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(chunk, bytes + 2 * done, 2 * count);
        } else {
            for (ULONG i = 0; i < count; ++i) {
                chunk[i] = LoadLe16(bytes + 2 * (done + i));
            }
        }
        WRITE_PORT_BUFFER_USHORT(adapter.card.register_base + reg, chunk, count);
        done += count;
    }
}

}  // namespace hvxwnds
