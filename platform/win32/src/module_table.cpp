/*
 * Registers the modules that programs can load and finds them by file name or handle. A wanted
 * name first loses its path and gains an extension if it has none, and is then compared without
 * regard to ASCII case. Add refuses a name already present and gives out handles in order of
 * registration.
 */
#include "win32/module_table.h"

#include <algorithm>
#include <stdexcept>

namespace hvw::win32 {
namespace {

// Module handles stand where the modules' images would: apart, and never 0.
constexpr HMODULE kFirstModule = 0x10000000;
constexpr HMODULE kModuleSpacing = 0x00100000;

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string FileNameOf(std::string_view path, std::string_view default_extension) {
    const std::size_t separator = path.find_last_of("\\/:");
    std::string name(separator == std::string_view::npos ? path : path.substr(separator + 1));
    if (name.find('.') == std::string::npos) {
        name += default_extension;
    }
    return name;
}

bool SameFileName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Upper(x) == Upper(y); });
}

const FARPROC* RegisteredModule::FindExport(std::string_view name) const {
    for (const ModuleExport& entry : definition.exports) {
        if (entry.name == name) {
            return &entry.proc;
        }
    }
    return nullptr;
}

HMODULE ModuleTable::Add(ModuleDefinition module) {
    if (Find(module.file_name) != nullptr) {
        throw std::invalid_argument("a second module named " + module.file_name);
    }
    // The third module, with two already listed, gets 0x10000000 + 2 * 0x00100000 = 0x10200000.
    const HMODULE handle = kFirstModule + kModuleSpacing * static_cast<HMODULE>(modules_.size());
    // Held by pointer, so the addresses Find returns stay good as the vector grows.
    modules_.push_back(
        std::make_unique<RegisteredModule>(RegisteredModule{handle, std::move(module)}));
    return handle;
}

const RegisteredModule* ModuleTable::Find(std::string_view file_name) const {
    const std::string wanted = FileNameOf(file_name, ".DLL");
    for (const auto& module : modules_) {
        // Only the wanted name is completed, so a definition's file_name must be a bare name with
        // its extension to be found.
        if (SameFileName(module->definition.file_name, wanted)) {
            return module.get();
        }
    }
    return nullptr;
}

const RegisteredModule* ModuleTable::Find(HMODULE handle) const {
    for (const auto& module : modules_) {
        if (module->handle == handle) {
            return module.get();
        }
    }
    return nullptr;
}

}  // namespace hvw::win32
