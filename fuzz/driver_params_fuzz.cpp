// Driver parameters come from the registry, which anyone with access to the adapter's key can
// write: whatever the bytes and type of a value, the table load must stay inside each field and
// leave every text field ended. The first byte picks the values' registry type.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "hvxwcfg/driver_params.h"
#include "hvxwcfg/registry_keys.h"
#include "hvxwcfg/registry_values.h"

namespace {

using hvxwcfg::DriverParamEntry;

struct Fields {
    DWORD number;
    WORD word;
    BYTE byte;
    DWORD hex;
    CHAR ansi[8];
    WCHAR wide[8];
};

DriverParamEntry Row(LPCSTR name, DWORD type, DWORD kind, DWORD size, std::size_t offset) {
    return {name, 0, type, kind, size, static_cast<DWORD>(offset), {.number = 0}, 0, 0, 0};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    hvw::win32::Registry registry;
    const hvw::win32::RegistryScope scope(registry);
    const DWORD type = data[0] % 8;
    const std::vector<BYTE> bytes(data + 1, data + size);
    for (const char* name : {"Number", "Word", "Byte", "Hex", "Ansi", "Wide"}) {
        registry.PutValue(R"(HKEY_LOCAL_MACHINE\Adapter)", {name, type, bytes});
    }
    const DriverParamEntry table[] = {
        Row("Number", hvxwcfg::DRIVER_PARAM_DWORD, 0, 4, offsetof(Fields, number)),
        Row("Word", hvxwcfg::DRIVER_PARAM_DECIMAL_TEXT, 0, 2, offsetof(Fields, word)),
        Row("Byte", hvxwcfg::DRIVER_PARAM_HEX_TEXT, 0, 1, offsetof(Fields, byte)),
        Row("Hex", hvxwcfg::DRIVER_PARAM_HEX_TEXT, 0, 4, offsetof(Fields, hex)),
        Row("Ansi", hvxwcfg::DRIVER_PARAM_TEXT, 0, sizeof(Fields::ansi), offsetof(Fields, ansi)),
        Row("Wide", hvxwcfg::DRIVER_PARAM_TEXT, hvxwcfg::DRIVER_PARAM_UTF16, sizeof(Fields::wide),
            offsetof(Fields, wide)),
        {},
    };
    // Each row alone, so that a failing row does not hide the ones behind it.
    for (const DriverParamEntry& row : table) {
        const DriverParamEntry one[] = {row, {}};
        Fields fields;
        std::memset(&fields, 0xAA, sizeof fields);
        if (hvxwcfg::LoadDriverParams(HKEY_LOCAL_MACHINE, "Adapter", &fields, one) == 0 &&
            row.name && row.type == hvxwcfg::DRIVER_PARAM_TEXT &&
            !std::memchr(fields.ansi, '\0', sizeof fields.ansi) &&
            row.text_kind != hvxwcfg::DRIVER_PARAM_UTF16) {
            std::abort();
        }
    }
    CHAR list[hvxwcfg::kRegTextBufferSize];
    if (hvxwcfg::ReadRegMultiString(HKEY_LOCAL_MACHINE, "Adapter", "Ansi", list)) {
        // Walk the list as a caller would: it must end inside the buffer.
        std::size_t at = 0;
        while (list[at] != '\0') {
            at += std::strlen(list + at) + 1;
        }
    }
    return 0;
}
