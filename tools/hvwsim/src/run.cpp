#include "run.h"

#include "machine.h"
#include "win32/reg_file.h"

namespace hvw::hvwsim {
namespace {

constexpr int kFailed = 1;

struct TreeSize {
    std::size_t keys = 0;
    std::size_t values = 0;
};

TreeSize CountTree(const win32::Registry& registry, const std::string& path) {
    TreeSize size{0, registry.Values(path).size()};
    for (const std::string& name : registry.SubKeyNames(path)) {
        const TreeSize below = CountTree(registry, path + '\\' + name);
        size.keys += 1 + below.keys;
        size.values += below.values;
    }
    return size;
}

std::string ComputerName(const win32::Registry& registry) {
    const auto value = registry.GetValue(kComputerNameKey, "ComputerName");
    if (!value || value->data.empty()) {
        return {};
    }
    return std::string(value->data.begin(), value->data.end() - 1);
}

bool ImportFiles(Machine& machine, const Options& options, std::ostream& out, std::ostream& err) {
    for (const auto& file : options.reg_files) {
        const win32::RegParseResult imported = win32::ImportRegFile(machine.registry, file);
        if (imported.error) {
            err << "hvwsim: refused " << imported.error->Message() << '\n';
            return false;
        }
        out << "registry: imported " << file.string() << " (" << imported.changes.size()
            << " changes)\n";
    }
    return true;
}

}  // namespace

int Run(const Options& options, std::ostream& out, std::ostream& err) {
    Machine machine;
    AddDefaultRegistry(machine.registry);
    const TreeSize size = CountTree(machine.registry, "HKEY_LOCAL_MACHINE");
    out << "registry: default Windows XP machine \"" << ComputerName(machine.registry) << "\" ("
        << size.keys << " keys, " << size.values << " values under HKEY_LOCAL_MACHINE)\n";
    if (!ImportFiles(machine, options, out, err)) {
        return kFailed;
    }
    out << "machine booted at " << machine.scheduler.Now() << " us\n";
    if (options.save_reg) {
        if (const auto error =
                win32::SaveRegFile(machine.registry, "HKEY_LOCAL_MACHINE", *options.save_reg)) {
            err << "hvwsim: " << *error << '\n';
            return kFailed;
        }
        out << "registry: saved HKEY_LOCAL_MACHINE to " << options.save_reg->string() << '\n';
    }
    return 0;
}

}  // namespace hvw::hvwsim
