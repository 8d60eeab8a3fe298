#include "options.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace hvw::hvwsim {
namespace {

struct OptionSpec {
    std::string_view name;
    std::string_view alias;     // empty when there is none
    std::string_view argument;  // what the value stands for; empty for an option without one
    bool repeatable;
    std::string_view help;
    void (*apply)(Options& options, const std::string& value);
};

constexpr std::array<OptionSpec, 3> kOptions{{
    {"--reg", "", "FILE", true,
     "import a .reg file into the machine's registry; repeatable, imported in order. A file\n"
     "with an error is refused as a whole (file, line and reason on standard error)",
     [](Options& options, const std::string& value) { options.reg_files.emplace_back(value); }},
    {"--save-reg", "", "FILE", false,
     "at the end, export HKEY_LOCAL_MACHINE to FILE as regedit does (version 5, UTF-16)",
     [](Options& options, const std::string& value) { options.save_reg = value; }},
    {"--help", "-h", "", false, "show this text and exit",
     [](Options& options, const std::string&) { options.help = true; }},
}};

const OptionSpec* FindOption(std::string_view name) {
    for (const OptionSpec& spec : kOptions) {
        if (name == spec.name || (!spec.alias.empty() && name == spec.alias)) {
            return &spec;
        }
    }
    return nullptr;
}

}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    std::vector<const OptionSpec*> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const std::size_t equals = arg.find('=');
        const OptionSpec* spec = FindOption(std::string_view(arg).substr(0, equals));
        if (!spec) {
            result.error = "unknown option '" + arg + "' (see --help)";
            return result;
        }
        const std::string name(spec->name);
        if (!spec->repeatable && std::find(seen.begin(), seen.end(), spec) != seen.end()) {
            result.error = name + " given more than once";
            return result;
        }
        seen.push_back(spec);
        std::string value;
        if (spec->argument.empty()) {
            if (equals != std::string::npos) {
                result.error = name + " takes no value";
                return result;
            }
        } else if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
            value = args[++i];
        }
        if (!spec->argument.empty() && value.empty()) {
            result.error = name + " needs " + std::string(spec->argument);
            return result;
        }
        spec->apply(result.options, value);
    }
    return result;
}

std::string UsageText() {
    std::string text =
        "usage: hvwsim [options]\n"
        "Boots a simulated machine with the HVW2410A adapter and runs it on virtual time.\n"
        "With no options it builds the default machine (a Windows XP registry) and says what\n"
        "it did.\n"
        "\n";
    for (const OptionSpec& spec : kOptions) {
        std::string head = "  " + std::string(spec.name);
        if (!spec.alias.empty()) {
            head += ", " + std::string(spec.alias);
        }
        if (!spec.argument.empty()) {
            head += " " + std::string(spec.argument);
        }
        text += head + "\n";
        std::string_view help = spec.help;
        while (!help.empty()) {
            const std::size_t end = help.find('\n');
            text += "      " + std::string(help.substr(0, end)) + "\n";
            help = end == std::string_view::npos ? std::string_view{} : help.substr(end + 1);
        }
    }
    return text;
}

}  // namespace hvw::hvwsim
