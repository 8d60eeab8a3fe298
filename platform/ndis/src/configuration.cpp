/*
 * Reads an adapter's registry values and converts them to the parameter type the miniport asked
 * for. Read finds the value, converts between numbers and text where it can, and stores the result
 * in deques owned by the Configuration. The miniport gets bare pointers into that storage, so
 * nothing is removed from it while the object lives.
 */
#include "configuration.h"

#include <limits>

#include "ndis/text_conversion.h"
#include "win32/code_page_api.h"
#include "win32/registry.h"

namespace hvw::ndis {
namespace {

// Length counts bytes, hence the halving. Only the low eight bits of a character are kept, and a
// null buffer gives an empty name.
std::string NameOf(const NDIS_STRING& keyword) {
    std::string name;
    for (USHORT i = 0; keyword.Buffer && i < keyword.Length / 2; ++i) {
        name += static_cast<char>(keyword.Buffer[i]);
    }
    return name;
}

// The text of a string value, its terminating zero removed; multi-strings keep their inner
// zeros.
std::string TextOf(const win32::RegistryValue& value) {
    std::string text(value.data.begin(), value.data.end());
    // All trailing zeros go, not just one: the multi-string "a\0b\0\0" becomes "a\0b".
    while (!text.empty() && text.back() == '\0') {
        text.pop_back();
    }
    return text;
}

// A counted text's byte lengths are 16-bit, its terminator counted in the maximum: a longer
// value cannot be handed out at all.
bool FitsCountedText(std::size_t characters, std::size_t bytes_per_character) {
    // The limit is 65534 characters at one byte each and 32766 at two.
    return (characters + 1) * bytes_per_character <= std::numeric_limits<USHORT>::max();
}

std::u16string Widened(const std::string& text) {
    std::u16string wide(text.size(), u'\0');
    // MultiByteToWideChar treats a source length of zero as an error, so empty text skips the
    // call.
    if (!text.empty()) {
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<INT>(text.size()), wide.data(),
                            static_cast<INT>(wide.size()));
    }
    return wide;
}

bool IsText(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

std::optional<ULONG> DwordOf(const win32::RegistryValue& value) {
    // The size check keeps the four index reads below in bounds. Bytes 78 56 34 12 give
    // 0x12345678.
    if (value.type != REG_DWORD || value.data.size() != 4) {
        return std::nullopt;
    }
    return static_cast<ULONG>(value.data[0] | value.data[1] << 8 | value.data[2] << 16 |
                              static_cast<ULONG>(value.data[3]) << 24);
}

}  // namespace

std::optional<win32::RegistryValue> Configuration::Find(const std::string& name) const {
    return registry_.GetValue(key_, name);
}

NDIS_CONFIGURATION_PARAMETER* Configuration::Integer(ULONG value) {
    // A deque does not move its elements when it grows at the end, so parameters handed out
    // earlier keep their addresses. A vector would break them.
    NDIS_CONFIGURATION_PARAMETER& parameter = parameters_.emplace_back();
    parameter.ParameterType = NdisParameterInteger;
    parameter.ParameterData.IntegerData = value;
    return &parameter;
}

// Windows 9x hands out the 8-bit characters as they are; the NT family widens them to UTF-16
// through the machine's code page. None: too long for a counted text.
NDIS_CONFIGURATION_PARAMETER* Configuration::Text(std::string text, NDIS_PARAMETER_TYPE type) {
    const bool narrow = win32::IsWindows9x(family_);
    if (!FitsCountedText(text.size(), narrow ? 1 : 2)) {
        return nullptr;
    }
    // The text is stored before its address is taken, because a short string keeps its characters
    // inside the string object. The lengths are in bytes without and with the terminator: "auto"
    // gives 4 and 5 on Windows 9x, 8 and 10 on NT.
    NDIS_CONFIGURATION_PARAMETER& parameter = parameters_.emplace_back();
    parameter.ParameterType = type;
    NDIS_STRING& string = parameter.ParameterData.StringData;
    if (narrow) {
        const std::string& stored = narrow_texts_.emplace_back(std::move(text));
        string.Length = static_cast<USHORT>(stored.size());
        string.MaximumLength = static_cast<USHORT>(stored.size() + 1);
        string.Buffer = reinterpret_cast<PCWSTR>(stored.c_str());
    } else {
        const std::u16string& stored = wide_texts_.emplace_back(Widened(text));
        string.Length = static_cast<USHORT>(2 * stored.size());
        string.MaximumLength = static_cast<USHORT>(2 * stored.size() + 2);
        string.Buffer = stored.c_str();
    }
    return &parameter;
}

NDIS_STATUS Configuration::Read(const NDIS_STRING& keyword, NDIS_PARAMETER_TYPE type,
                                NDIS_CONFIGURATION_PARAMETER** parameter) {
    *parameter = nullptr;
    const std::optional<win32::RegistryValue> value = Find(NameOf(keyword));
    if (!value) {
        return NDIS_STATUS_FAILURE;
    }
    const std::optional<ULONG> dword = DwordOf(*value);
    switch (type) {
        case NdisParameterInteger:
        case NdisParameterHexInteger:
            // A stored DWORD is used as it is, whatever base was asked for. Only text depends on
            // the base: "10" reads as 10 or, for a hexadecimal parameter, as 16.
            if (dword) {
                *parameter = Integer(*dword);
            } else if (IsText(value->type)) {
                const std::optional<ULONG> number =
                    IntegerFromText(TextOf(*value), type == NdisParameterHexInteger ? 16 : 10);
                if (number) {
                    *parameter = Integer(*number);
                }
            }
            break;
        case NdisParameterString:
        case NdisParameterMultiString:
            // A number asked for as text is written in decimal, so a DWORD of 0x10 becomes "16".
            if (dword) {
                *parameter = Text(std::to_string(*dword), type);
            } else if (IsText(value->type)) {
                std::string text = TextOf(*value);
                // A plain string ends at its first zero, while a multi-string keeps the zeros
                // between its parts.
                if (type == NdisParameterString) {
                    text = text.substr(0, text.find('\0'));
                }
                *parameter = Text(std::move(text), type);
            }
            break;
        case NdisParameterBinary:
            break;
    }
    // The pointer is still null if the type did not fit, the text held no number or was too long,
    // or binary data was asked for; all of these end as a failure.
    return *parameter ? NDIS_STATUS_SUCCESS : NDIS_STATUS_FAILURE;
}

NDIS_STATUS Configuration::ReadNetworkAddress(void** address, UINT* length) {
    *address = nullptr;
    *length = 0;
    const std::optional<win32::RegistryValue> value = Find("NetworkAddress");
    if (!value || !IsText(value->type)) {
        return NDIS_STATUS_FAILURE;
    }
    std::optional<std::vector<UCHAR>> bytes = NetworkAddressFromText(TextOf(*value));
    if (!bytes) {
        return NDIS_STATUS_FAILURE;
    }
    // The bytes are moved into the object first, so the returned pointer outlives this call.
    std::vector<UCHAR>& stored = addresses_.emplace_back(std::move(*bytes));
    *address = stored.data();
    *length = static_cast<UINT>(stored.size());
    return NDIS_STATUS_SUCCESS;
}

}  // namespace hvw::ndis
