// Operator scripts are text a person writes: any text parses into actions or fails with an
// error naming a line of the script, and every action's line is one of the script's lines.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "win32/operator_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    try {
        for (const hvw::win32::OperatorAction& action : hvw::win32::ParseOperatorScript(text)) {
            if (action.line < 1 || action.line > lines) {
                std::fprintf(stderr, "an action names line %d of %d\n", action.line, lines);
                std::abort();
            }
        }
    } catch (const hvw::win32::OperatorScriptError& error) {
        if (error.Line() < 1 || error.Line() > lines) {
            std::fprintf(stderr, "an error names line %d of %d\n", error.Line(), lines);
            std::abort();
        }
    }
    return 0;
}
