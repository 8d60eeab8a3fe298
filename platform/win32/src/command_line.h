#pragma once

// The two parts of a command line as Windows splits it: the program's word (in quotes when it
// holds blanks) and the arguments after it and its blanks.

#include <string_view>

namespace hvw::win32 {

std::string_view ProgramWordOf(std::string_view command_line);
std::string_view ArgumentsOf(std::string_view command_line);

}  // namespace hvw::win32
