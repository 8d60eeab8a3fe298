#include <algorithm>
#include <cstring>

#include "ndw32n50/request_library.h"
#include "network_class.h"

namespace hvw::ndw32n50 {
namespace {

struct AdapterTexts {
    std::optional<std::string> description;
    std::optional<std::string> device_name;
};

// NT 4 keeps its cards under NetworkCards with a title and the service that drives them; the
// other families keep the driver's description in the class subkey, and 2000 and XP name the
// NDIS device by the instance GUID.
AdapterTexts TextsOf(const Installation& installation, const std::string& key,
                     std::string_view class_subkey) {
    const win32::Registry& registry = installation.Registry();
    if (win32::IsWindows9x(installation.Version())) {
        return {TextValue(registry, key, "DriverDesc"), std::string(class_subkey)};
    }
    if (installation.Version() == win32::WindowsVersion::kWindowsNt4) {
        return {TextValue(registry, key, "Title"), TextValue(registry, key, "ServiceName")};
    }
    return {TextValue(registry, key, "DriverDesc"), TextValue(registry, key, "NetCfgInstanceId")};
}

// A text cut to what its field holds, NUL-terminated.
void PutText(BYTE* field, std::size_t field_bytes, const std::string& text) {
    const std::size_t length = std::min(text.size(), field_bytes - 1);
    std::memcpy(field, text.data(), length);
    field[length] = 0;
}

}  // namespace

DWORD RequestLibrary::GetAdapterRegistryInfo(BYTE* record, std::string_view class_subkey) {
    if (record == nullptr || class_subkey.empty() ||
        class_subkey.find('\\') != std::string_view::npos) {
        return Fail(ERROR_FILE_NOT_FOUND);
    }
    const std::string key =
        NetworkClassKey(installation_.Version()) + "\\" + std::string(class_subkey);
    if (!installation_.Registry().KeyExists(key)) {
        return Fail(ERROR_FILE_NOT_FOUND);
    }
    const AdapterTexts texts = TextsOf(installation_, key, class_subkey);
    if (!texts.description || !texts.device_name) {
        return Fail(ERROR_FILE_NOT_FOUND);
    }
    std::memset(record, 0, W32N_ADAPTER_INFO_BYTES);
    PutText(record, W32N_DEVICE_NAME_OFFSET, *texts.description);
    PutText(record + W32N_DEVICE_NAME_OFFSET, W32N_ADAPTER_INFO_BYTES - W32N_DEVICE_NAME_OFFSET,
            *texts.device_name);
    return 0;
}

DWORD RequestLibrary::Fail(DWORD code) {
    last_error_ = code;
    return code;
}

}  // namespace hvw::ndw32n50
