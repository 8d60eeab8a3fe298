// .reg files: any input is either refused or imported; an imported registry exports to a file
// that imports to the same registry.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "win32/reg_file.h"

namespace {

// ExportRegText takes one root at a time, so only keys under the roots listed here are carried
// over and compared.
constexpr std::string_view kRoots[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                       "HKEY_LOCAL_MACHINE", "HKEY_USERS", "HKEY_CURRENT_CONFIG"};

// Unlike assert, this still checks when NDEBUG is defined; the abort is what the fuzzer records as
// a finding.
void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hvw::win32;
    const RegParseResult parsed = ParseRegText({data, size}, "fuzz.reg");
    if (parsed.error) {
        // A refusal is all or nothing: changes parsed before the bad line must not be handed back
        // with the error.
        Require(parsed.changes.empty() && parsed.error->line > 0);
        return 0;
    }
    Registry imported;
    ApplyRegChanges(imported, parsed.changes);
    Registry reimported;
    // Every root goes into the one registry before any comparison, so an import that disturbs
    // another root's keys shows up too.
    for (const std::string_view root : kRoots) {
        const RegParseResult again = ParseRegText(ExportRegText(imported, root), "export.reg");
        Require(!again.error);
        ApplyRegChanges(reimported, again.changes);
    }
    // Equality is judged on the exported text, so it covers what ExportRegText writes, including
    // its order.
    for (const std::string_view root : kRoots) {
        Require(ExportRegText(imported, root) == ExportRegText(reimported, root));
    }
    return 0;
}
