/*
 * Splits a command line into the program's word and its arguments. One helper finds where the word
 * ends, and both functions cut there, so they agree on the split. The results are views into the
 * caller's text.
 */
#include "command_line.h"

namespace hvw::win32 {
namespace {

constexpr std::string_view kBlanks = " \t";

// Where the program's word ends, its closing quote included.
std::size_t EndOfProgramWord(std::string_view command_line) {
    if (command_line.starts_with('"')) {
        const std::size_t quote = command_line.find('"', 1);
        // Without a closing quote the word takes the whole line and no arguments remain.
        return quote == std::string_view::npos ? command_line.size() : quote + 1;
    }
    const std::size_t blank = command_line.find_first_of(kBlanks);
    return blank == std::string_view::npos ? command_line.size() : blank;
}

}  // namespace

std::string_view ProgramWordOf(std::string_view command_line) {
    std::string_view word = command_line.substr(0, EndOfProgramWord(command_line));
    if (word.starts_with('"')) {
        word.remove_prefix(1);
        if (word.ends_with('"')) {
            word.remove_suffix(1);
        }
    }
    return word;
}

std::string_view ArgumentsOf(std::string_view command_line) {
    // "C:\a b\x.exe" /s, quoted as shown, leaves /s.
    const std::string_view rest = command_line.substr(EndOfProgramWord(command_line));
    const std::size_t first = rest.find_first_not_of(kBlanks);
    return first == std::string_view::npos ? std::string_view{} : rest.substr(first);
}

}  // namespace hvw::win32
