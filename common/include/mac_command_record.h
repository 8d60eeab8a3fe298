#pragma once

// MacCommandRecord, one raw controller command as the private requests carry it: 8 bytes,
// little-endian. In: {command, param0, param1, param2}; answered in place with {status, resp0,
// resp1, resp2}. The command succeeded when (status & STATUS_RESULT_MASK) == 0.

#include <array>
#include <cstdint>

#include "little_endian.h"

struct MacCommandRecord {
    std::uint16_t code = 0;               // the command going in, the status coming out
    std::array<std::uint16_t, 3> args{};  // the parameters going in, the responses coming out
};

inline constexpr std::uint32_t MAC_COMMAND_RECORD_BYTES = 8;

constexpr MacCommandRecord LoadMacCommandRecord(const std::uint8_t* bytes) {
    return {LoadLe16(bytes), {LoadLe16(bytes + 2), LoadLe16(bytes + 4), LoadLe16(bytes + 6)}};
}

constexpr void StoreMacCommandRecord(const MacCommandRecord& record, std::uint8_t* bytes) {
    StoreLe16(bytes, record.code);
    for (std::size_t i = 0; i < record.args.size(); ++i) {
        StoreLe16(bytes + 2 + 2 * i, record.args[i]);
    }
}
