#pragma once

// The text forms of hvwsim's --dump: one line per item, no decoration.

#include <string>
#include <vector>

#include "hvxwnds/adapter_context.h"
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

}  // namespace hvw::hvwsim
