#pragma once

// What a printf-style format asks of its arguments, for tests that hold a string table's
// formats to the arguments their callers pass.

#include <optional>
#include <string>
#include <string_view>

namespace hvw::resource_checks {

// One letter per argument in order: 'd' an integer (also a '*' width or precision and %c),
// 's' a text, 'f' a floating-point number, 'p' a pointer. nullopt when the format is broken
// (a lone '%' at the end, an unknown conversion, %n).
std::optional<std::string> PrintfArguments(std::string_view format);

// How many times the class library's "%1" insert appears, and whether any other '%' does.
struct InsertCount {
    int first_inserts = 0;
    bool other_percent = false;
};
InsertCount ClassLibraryInserts(std::string_view text);

}  // namespace hvw::resource_checks
