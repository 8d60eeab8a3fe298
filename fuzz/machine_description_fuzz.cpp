// hvwsim's machine description files: any text is either a description or an error with a line
// inside the file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "machine_description.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = hvw::hvwsim::ParseMachineDescription(text);
    if (const auto* error = std::get_if<hvw::hvwsim::DescriptionError>(&parsed)) {
        std::size_t lines = 1;
        for (const char c : text) {
            lines += c == '\n';
        }
        if (error->line == 0 || error->line > lines || error->reason.empty()) {
            std::abort();
        }
    }
    return 0;
}
