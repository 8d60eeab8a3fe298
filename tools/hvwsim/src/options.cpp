#include "options.h"

namespace hvw::hvwsim {

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            result.options.help = true;
        } else {
            result.error = "unknown option '" + arg + "' (see --help)";
            return result;
        }
    }
    return result;
}

std::string UsageText() {
    return "usage: hvwsim [options]\n"
           "Boots a simulated machine with the HVW2410A adapter and runs it on virtual time.\n"
           "With no options it runs the embedded default scenario.\n"
           "\n"
           "  --help        show this text\n";
}

}  // namespace hvw::hvwsim
