#pragma once

// The text forms of hvwsim's --dump: one line per item, no decoration.

#include <string>
#include <vector>

#include "ndis/host_records.h"

namespace hvw::hvwsim {

// "code value value ...", each as eight lower-case hex digits: "c000138a 00000000 00000040".
std::vector<std::string> ErrorLogLines(const std::vector<ndis::ErrorLogEntry>& log);

}  // namespace hvw::hvwsim
