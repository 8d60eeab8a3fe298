/*
 * Turns the command line into one run: a bad option exits with 2, help prints the usage and exits
 * with 0, otherwise Run's result is the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "options.h"
#include "run.h"

int main(int argc, char** argv) {
    using namespace hvw::hvwsim;
    const ParseResult parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "hvwsim: " << parsed.error << '\n';
        return 2;
    }
    if (parsed.options.help) {
        std::cout << UsageText();
        return 0;
    }
    return Run(parsed.options, std::cout, std::cerr);
}
