/*
 * Scans format strings to find out which arguments they take. PrintfArguments moves one index over
 * flags, width, precision and length marks, and its helpers either advance that index or classify
 * the conversion; letters are added in the order the arguments are passed, so "%*.3f" gives "df".
 * ClassLibraryInserts is a separate, simpler scan for "%1".
 */
#include "resource_checks/format_checks.h"

#include <cctype>

namespace hvw::resource_checks {
namespace {

bool IsFlag(char c) {
    return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0';
}

// Skips digits or a '*' (which takes an integer argument) and returns the new position.
std::size_t SkipCount(std::string_view format, std::size_t i, std::string& arguments) {
    if (i < format.size() && format[i] == '*') {
        arguments += 'd';
        return i + 1;
    }
    while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) {
        ++i;
    }
    return i;
}

std::optional<char> ArgumentOf(char conversion) {
    switch (conversion) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o':
        case 'c':
            return 'd';
        case 's':
            return 's';
        case 'f':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            return 'f';
        case 'p':
            return 'p';
        // Also catches %n, which makes the whole format count as broken.
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> PrintfArguments(std::string_view format) {
    std::string arguments;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            continue;
        }
        ++i;
        if (i < format.size() && format[i] == '%') {
            continue;
        }
        while (i < format.size() && IsFlag(format[i])) {
            ++i;
        }
        i = SkipCount(format, i, arguments);
        if (i < format.size() && format[i] == '.') {
            i = SkipCount(format, i + 1, arguments);
        }
        // Length marks are skipped without being recorded, so "%ld" and "%d" both give 'd'.
        while (i < format.size() && (format[i] == 'h' || format[i] == 'l')) {
            ++i;
        }
        // Must come before the conversion is read; a format such as "%5" ends here.
        if (i >= format.size()) {
            return std::nullopt;
        }
        std::optional<char> argument = ArgumentOf(format[i]);
        if (!argument) {
            return std::nullopt;
        }
        arguments += *argument;
    }
    return arguments;
}

InsertCount ClassLibraryInserts(std::string_view text) {
    InsertCount count;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '1') {
            ++count.first_inserts;
            // Steps over the '1' only, so "%10" counts as an insert followed by a plain '0'.
            ++i;
        } else {
            count.other_percent = true;
        }
    }
    return count;
}

}  // namespace hvw::resource_checks
