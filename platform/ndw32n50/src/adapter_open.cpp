/*
 * Opens and closes adapters for one load of the library. An open first makes sure the kernel part
 * is loaded, then compares the caller's name with the name each running adapter has on the
 * installed Windows family, and last stores the NDIS handle in open_ under a new number.
 * MakeRequest finds the adapter again through that number. Failures leave their reason in the last
 * error.
 */
#include <algorithm>
#include <cctype>

#include "ndw32n50/request_library.h"
#include "network_class.h"

namespace hvw::ndw32n50 {
namespace {

constexpr std::string_view kDevicePrefix = "\\Device\\";
constexpr std::string_view kParametersKey = "\\Parameters";

// The four-iterator std::equal gives false for texts of different length, so a prefix never counts
// as a match. The casts matter because std::tolower is undefined for negative char values.
bool SameText(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// A path without a backslash is returned whole; one that ends in a backslash gives an empty view.
std::string_view LastComponent(std::string_view path) {
    const std::size_t slash = path.rfind('\\');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The kernel part loads with the first open of the process, and again at the next open after a
// failed load.
bool RequestLibrary::LoadKernelPart() {
    // Once loaded, the knobs are no longer consulted, so changing them affects only a library that
    // has not yet loaded its kernel part.
    if (kernel_part_loaded_) {
        return true;
    }
    const LibraryKnobs& knobs = installation_.Knobs();
    if (knobs.kernel_part_missing) {
        Fail(ERROR_FILE_NOT_FOUND);
        return false;
    }
    if (knobs.no_rights_to_load) {
        Fail(ERROR_ACCESS_DENIED);
        return false;
    }
    if (knobs.start_failure) {
        Fail(*knobs.start_failure);
        return false;
    }
    kernel_part_loaded_ = true;
    return true;
}

std::string RequestLibrary::DeviceNameOf(const RunningAdapter& adapter) const {
    const std::string_view key = adapter.registry_key;
    if (win32::IsWindows9x(installation_.Version())) {
        return std::string(LastComponent(key));
    }
    // A key ending in Services\HVXWNDS1\Parameters gives HVXWNDS1. The size test comes first so
    // that the subtraction in substr cannot wrap around.
    if (installation_.Version() == win32::WindowsVersion::kWindowsNt4) {
        // Services\<service>\Parameters: the device is named after the adapter's service.
        if (key.size() <= kParametersKey.size() ||
            !SameText(key.substr(key.size() - kParametersKey.size()), kParametersKey)) {
            return {};
        }
        return std::string(LastComponent(key.substr(0, key.size() - kParametersKey.size())));
    }
    return TextValue(installation_.Registry(), key, "NetCfgInstanceId").value_or("");
}

std::optional<NDIS_HANDLE> RequestLibrary::FindAdapter(std::string_view adapter_name) const {
    std::string_view wanted = adapter_name;
    if (IsWindowsNt()) {
        if (wanted.size() <= kDevicePrefix.size() ||
            !SameText(wanted.substr(0, kDevicePrefix.size()), kDevicePrefix)) {
            return std::nullopt;
        }
        wanted.remove_prefix(kDevicePrefix.size());
    }
    for (const RunningAdapter& adapter : installation_.Adapters()) {
        const std::string name = DeviceNameOf(adapter);
        // An adapter whose name could not be read has an empty one and is skipped, otherwise an
        // empty request on 9x would match it.
        if (!name.empty() && SameText(name, wanted)) {
            return adapter.adapter;
        }
    }
    return std::nullopt;
}

LONG RequestLibrary::OpenAdapter(std::string_view adapter_name) {
    if (!LoadKernelPart()) {
        return W32N_INVALID_HANDLE;
    }
    const std::optional<NDIS_HANDLE> adapter = FindAdapter(adapter_name);
    if (!adapter) {
        // The flag marks a refusal of the name, whereas a failed load leaves a plain Windows error
        // code.
        Fail(W32N_ERROR_FROM_KERNEL_PART | ERROR_INVALID_HANDLE);
        return W32N_INVALID_HANDLE;
    }
    // Numbers count up instead of being reused, so a closed handle does not come to mean a later
    // open.
    const LONG handle = next_handle_++;
    open_.emplace(handle, *adapter);
    return handle;
}

void RequestLibrary::CloseAdapter(LONG handle) {
    if (open_.erase(handle) == 0) {
        Fail(ERROR_INVALID_HANDLE);
    }
}

}  // namespace hvw::ndw32n50
