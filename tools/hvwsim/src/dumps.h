#pragma once

// The text forms of hvwsim's --dump: one line per item, no decoration.

#include <cstdint>
#include <string>
#include <vector>

#include "hvxwnds/adapter_context.h"
#include "machine/machine.h"
#include "ndis/host_records.h"

namespace hvw::hvwsim {

// "code value value ...", each as eight lower-case hex digits: "c000138a 00000000 00000040".
std::vector<std::string> ErrorLogLines(const std::vector<ndis::ErrorLogEntry>& log);
// The adapter's media indications: "1052345 us media connect".
std::vector<std::string> IndicationLines(const std::vector<ndis::StatusIndication>& indications,
                                         NDIS_HANDLE adapter);
// Entries in use of the driver-side IBSS peer table, in table order:
// "2 02-99-00-00-00-01 rate 22 (x5 110) short preamble, age 0".
std::vector<std::string> PeerLines(const hvxwnds::IbssState& ibss);

// Each Windows 9x kernel service the driver called, in order:
// "HVXWIOC_Register_Adapter(context of adapter 0x102, "0000", "...", query entry) = ok 0x1".
// None on the NT family.
std::vector<std::string> VxdCallLines(const machine::Machine& machine);
// The card's 32 tally counters from the driver's tally block, one line each with its index and
// name: "10 rx unicast frames: 3"; entry 18 is the driver's own count of bad ICVs.
std::vector<std::string> TallyLines(const std::vector<ULONG>& tallies);

// 16 bytes a line, the first byte's address as eight lower-case hex digits, then each byte as
// two: "007f0000: 04 00 04 00 02 48 56 24 10 01 07 00 03 01 01 00".
std::vector<std::string> MemoryLines(std::uint32_t address, const std::vector<std::uint8_t>& bytes);

// The dump's header name: "memory 0x007f0000:1024", the length in decimal.
std::string MemoryHeader(std::uint32_t address, std::uint32_t length);

}  // namespace hvw::hvwsim
