/*
 * Loads the operator's script before the run and reports the outcome after it. ReadOperatorScript
 * turns parse exceptions into a message and nullopt, so callers test only the result.
 */
#include "operator_option.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace hvw::hvwsim {

std::optional<std::vector<win32::OperatorAction>> ReadOperatorScript(
    const std::filesystem::path& file, std::ostream& err) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        err << "hvwsim: cannot read " << file.string() << '\n';
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return win32::ParseOperatorScript(text.str());
    } catch (const win32::OperatorScriptError& error) {
        err << "hvwsim: " << file.string() << ": " << error.what() << '\n';
        return std::nullopt;
    }
}

void PrintOperatorLog(const win32::Operator& person, std::ostream& out) {
    out << "[operator]\n";
    for (const win32::OperatorNote& note : person.Log()) {
        char stamp[48];
        // Whole seconds and a six-digit remainder: a time of 12500000 prints as "12.500000".
        std::snprintf(stamp, sizeof stamp, "%llu.%06llu s line %d: ",
                      static_cast<unsigned long long>(note.time / 1'000'000),
                      static_cast<unsigned long long>(note.time % 1'000'000), note.line);
        out << stamp << note.what << (note.done ? "" : " (given up)") << '\n';
    }
    // Actions still pending have no line above, so their number is printed.
    if (person.Pending() != 0) {
        out << person.Pending() << " actions not reached in the run\n";
    }
}

}  // namespace hvw::hvwsim
