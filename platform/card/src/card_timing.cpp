/*
 * Sets how long simulated commands take, in microseconds, by a fixed amount per command code and
 * by size for programming.
 */
#include "card/card_timing.h"

#include "mac_commands.h"

namespace hvw::card {

sim::Microseconds CompletionDelay(std::uint16_t command) {
    switch (command) {
        case CMD_INITIALIZE:
            return 2000;
        case CMD_ENABLE:
            return 150;
        case CMD_DISABLE:
            return 100;
        case CMD_ALLOCATE:
            return 30;
        case CMD_ACCESS_READ:
            return 25;
        case CMD_ACCESS_WRITE:
            return 40;
        case CMD_DOWNLOAD:
            return 500;
        // CommandEngine::Issue takes flash_.ProgramDuration() for this command, so this figure
        // does not set its delay there.
        case CMD_PROGRAM:
            return 50000;
        default:
            return 20;
    }
}

}  // namespace hvw::card

namespace hvw::card {

sim::Microseconds ProgramDelay(std::uint32_t bytes) {
    constexpr sim::Microseconds kSetUpMicros = 1000;
    constexpr sim::Microseconds kMicrosPerWord = 20;
    // An odd last byte counts as a whole word: 5 bytes make 3 words and 1000 + 20 * 3 = 1060.
    return kSetUpMicros + kMicrosPerWord * ((bytes + 1) / 2);
}

}  // namespace hvw::card
