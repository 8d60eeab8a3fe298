#pragma once

// The --operator script read for the run, and what the person did, printed after it.

#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

#include "win32/operator.h"

namespace hvw::hvwsim {

// Nullopt, with the file and line on `err`, when the script cannot be read.
std::optional<std::vector<win32::OperatorAction>> ReadOperatorScript(
    const std::filesystem::path& file, std::ostream& err);

// "[operator]", then one line an action: its virtual time, script line and what was done.
void PrintOperatorLog(const win32::Operator& person, std::ostream& out);

}  // namespace hvw::hvwsim
