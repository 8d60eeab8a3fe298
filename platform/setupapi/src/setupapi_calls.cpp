// The device installation calls on the calling process's sets.

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "device_info_sets.h"
#include "setupapi/setupapi.h"
#include "win32/calling_thread.h"
#include "win32/process.h"
#include "win32/registry_api.h"

namespace hvw::setupapi {
namespace {

// Ends in a backslash so that an instance id can be appended directly.
constexpr const char* kEnumKey = R"(System\CurrentControlSet\Enum\)";

// Looked up anew on each use, because the answer depends on which process is calling: a handle
// made by one process names nothing in another's state.
DeviceInfoSets& CallersSets() {
    return win32::CallingProcess().State<DeviceInfoSets>();
}

// Returns FALSE so that a call can set its error and leave in one statement.
BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

DeviceInfoSet* FindSet(HDEVINFO handle) {
    DeviceInfoSet* set = CallersSets().Find(handle);
    if (set == nullptr) {
        SetLastError(static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
    return set;
}

// The element the record names; null (with the reason) when the set or the record is wrong.
DeviceElement* FindElement(HDEVINFO handle, const SP_DEVINFO_DATA* data) {
    DeviceInfoSet* set = FindSet(handle);
    if (set == nullptr || data == nullptr) {
        return nullptr;
    }
    // The record's size is checked before DevInst is read. ClassGuid and Reserved play no part in
    // the search.
    if (data->cbSize != sizeof(SP_DEVINFO_DATA)) {
        SetLastError(ERROR_INVALID_USER_BUFFER);
        return nullptr;
    }
    // Devnode numbers are unique across the process, not just within a set, so a record filled
    // from one set matches no element of another.
    const auto found =
        std::find_if(set->elements.begin(), set->elements.end(),
                     [&](const DeviceElement& e) { return e.dev_inst == data->DevInst; });
    if (found == set->elements.end()) {
        SetLastError(ERROR_NO_SUCH_DEVINST);
        return nullptr;
    }
    // Points into the set's vector, which opening another element may reallocate; use it within
    // the current call and don't store it.
    return &*found;
}

// The parameters of the element, or of the set itself when no element is named.
SP_DEVINSTALL_PARAMS_A* FindInstallParams(HDEVINFO handle, const SP_DEVINFO_DATA* data) {
    // A null record is a valid request here, unlike in FindElement, so it has to be handled before
    // FindElement is reached.
    if (data == nullptr) {
        DeviceInfoSet* set = FindSet(handle);
        return set == nullptr ? nullptr : &set->install_params;
    }
    DeviceElement* element = FindElement(handle, data);
    return element == nullptr ? nullptr : &element->install_params;
}

// A device exists when its key does: ROOT\NET\0000 is looked up as
// System\CurrentControlSet\Enum\ROOT\NET\0000 under HKEY_LOCAL_MACHINE. No value is read, so the
// key is closed at once.
bool EnumKeyExists(const std::string& instance_id) {
    HKEY key = 0;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, (kEnumKey + instance_id).c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

bool SameId(const std::string& a, const char* b) {
    const std::size_t length = std::strlen(b);
    // Equal lengths are required first, since std::equal takes its range from a alone and would
    // otherwise read past the end of b. The unsigned char casts keep tolower defined for
    // characters above 127.
    return a.size() == length && std::equal(a.begin(), a.end(), b, [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// DevInst is what ties the caller's record to the element, as FindElement searches by it alone.
// The class GUID is reported as all zeros.
void Describe(const DeviceElement& element, SP_DEVINFO_DATA* data) {
    if (data == nullptr) {
        return;
    }
    if (data->cbSize != sizeof(SP_DEVINFO_DATA)) {
        return;
    }
    data->ClassGuid = GUID{};
    data->DevInst = element.dev_inst;
    data->Reserved = 0;
}

}  // namespace
}  // namespace hvw::setupapi

// The class GUID is ignored, so a set is not limited to one class of device.
HDEVINFO SetupDiCreateDeviceInfoList(const GUID* /*ClassGuid*/, HWND hwndParent) {
    return hvw::setupapi::CallersSets().Create(hwndParent);
}

// The elements go with the set, so records that named them fail with ERROR_INVALID_HANDLE from
// then on.
BOOL SetupDiDestroyDeviceInfoList(HDEVINFO DeviceInfoSet) {
    if (!hvw::setupapi::CallersSets().Destroy(DeviceInfoSet)) {
        return hvw::setupapi::Fail(static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
    return TRUE;
}

BOOL SetupDiOpenDeviceInfoA(HDEVINFO DeviceInfoSet, LPCSTR DeviceInstanceId, HWND hwndParent,
                            DWORD /*OpenFlags*/, PSP_DEVINFO_DATA DeviceInfoData) {
    using namespace hvw::setupapi;
    auto* set = FindSet(DeviceInfoSet);
    if (set == nullptr) {
        return FALSE;
    }
    // Checked before an element is added, so a call with a wrong record leaves the set unchanged.
    if (DeviceInfoData != nullptr && DeviceInfoData->cbSize != sizeof(SP_DEVINFO_DATA)) {
        return Fail(ERROR_INVALID_USER_BUFFER);
    }
    // The order matters: null is ruled out before strlen, and the length before the registry is
    // asked. An id of exactly MAX_DEVICE_ID_LEN characters passes.
    if (DeviceInstanceId == nullptr || std::strlen(DeviceInstanceId) > MAX_DEVICE_ID_LEN ||
        !EnumKeyExists(DeviceInstanceId)) {
        return Fail(ERROR_NO_SUCH_DEVINST);
    }
    // Opening a device twice yields the same element, with its flags, its stored block and the id
    // as first spelled. The second call's parent window is not applied.
    for (const DeviceElement& element : set->elements) {
        if (SameId(element.instance_id, DeviceInstanceId)) {
            Describe(element, DeviceInfoData);
            return TRUE;
        }
    }
    // The reference stays valid because nothing else is added to the vector before the call
    // returns.
    DeviceElement& element = set->elements.emplace_back();
    element.instance_id = DeviceInstanceId;
    element.dev_inst = CallersSets().NextDevInst();
    element.install_params = FreshInstallParams(hwndParent);
    Describe(element, DeviceInfoData);
    return TRUE;
}

BOOL SetupDiGetDeviceInstanceIdA(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData,
                                 LPSTR DeviceInstanceId, DWORD DeviceInstanceIdSize,
                                 LPDWORD RequiredSize) {
    using namespace hvw::setupapi;
    const DeviceElement* element = FindElement(DeviceInfoSet, DeviceInfoData);
    if (element == nullptr) {
        return FALSE;
    }
    // Counts the terminating null: ROOT\NET\0000 has 13 characters and needs 14. The size is
    // reported before the buffer is checked, so a caller can ask with a null buffer, then allocate
    // and call again.
    const auto needed = static_cast<DWORD>(element->instance_id.size() + 1);
    if (RequiredSize != nullptr) {
        *RequiredSize = needed;
    }
    if (DeviceInstanceId == nullptr || DeviceInstanceIdSize < needed) {
        return Fail(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    }
    std::memcpy(DeviceInstanceId, element->instance_id.c_str(), needed);
    return TRUE;
}

BOOL SetupDiGetDeviceInstallParamsA(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData,
                                    PSP_DEVINSTALL_PARAMS_A DeviceInstallParams) {
    using namespace hvw::setupapi;
    const SP_DEVINSTALL_PARAMS_A* params = FindInstallParams(DeviceInfoSet, DeviceInfoData);
    if (params == nullptr) {
        return FALSE;
    }
    // The size must match before the copy, which writes the whole record into the caller's memory.
    // The stored record carries the right cbSize itself: FreshInstallParams sets it and the set
    // call accepts no other.
    if (DeviceInstallParams == nullptr ||
        DeviceInstallParams->cbSize != sizeof(SP_DEVINSTALL_PARAMS_A)) {
        return Fail(ERROR_INVALID_USER_BUFFER);
    }
    *DeviceInstallParams = *params;
    return TRUE;
}

BOOL SetupDiSetDeviceInstallParamsA(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData,
                                    PSP_DEVINSTALL_PARAMS_A DeviceInstallParams) {
    using namespace hvw::setupapi;
    SP_DEVINSTALL_PARAMS_A* params = FindInstallParams(DeviceInfoSet, DeviceInfoData);
    if (params == nullptr) {
        return FALSE;
    }
    if (DeviceInstallParams == nullptr ||
        DeviceInstallParams->cbSize != sizeof(SP_DEVINSTALL_PARAMS_A)) {
        return Fail(ERROR_INVALID_USER_BUFFER);
    }
    // Whether class installation parameters exist is the set's to say, not the caller's.
    const DWORD kept = params->Flags & DI_CLASSINSTALLPARAMS;
    *params = *DeviceInstallParams;
    // With a block stored (0x100000) and a caller writing 0x100, the result is 0x100100. Without a
    // block, a caller's 0x100100 is stored as 0x100.
    params->Flags = (params->Flags & ~DI_CLASSINSTALLPARAMS) | kept;
    return TRUE;
}

BOOL SetupDiGetClassInstallParamsA(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData,
                                   PSP_CLASSINSTALL_HEADER ClassInstallParams,
                                   DWORD ClassInstallParamsSize, LPDWORD RequiredSize) {
    using namespace hvw::setupapi;
    const DeviceElement* element = FindElement(DeviceInfoSet, DeviceInfoData);
    if (element == nullptr) {
        return FALSE;
    }
    // Comes before the checks on the caller's buffer, so a missing block is reported even to a
    // caller that passes none.
    if (element->class_install_params.empty()) {
        return Fail(ERROR_NO_CLASSINSTALL_PARAMS);
    }
    const auto needed = static_cast<DWORD>(element->class_install_params.size());
    if (RequiredSize != nullptr) {
        *RequiredSize = needed;
    }
    // cbSize is the size of the header, not of the whole block, and the caller must fill it in the
    // receiving buffer before the call.
    if (ClassInstallParams == nullptr ||
        ClassInstallParams->cbSize != sizeof(SP_CLASSINSTALL_HEADER)) {
        return Fail(ERROR_INVALID_USER_BUFFER);
    }
    if (ClassInstallParamsSize < needed) {
        return Fail(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    }
    // The copy is all or nothing and overwrites the header too, so InstallFunction comes back as
    // it was stored.
    std::memcpy(ClassInstallParams, element->class_install_params.data(), needed);
    return TRUE;
}

BOOL SetupDiSetClassInstallParamsA(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData,
                                   PSP_CLASSINSTALL_HEADER ClassInstallParams,
                                   DWORD ClassInstallParamsSize) {
    using namespace hvw::setupapi;
    DeviceElement* element = FindElement(DeviceInfoSet, DeviceInfoData);
    if (element == nullptr) {
        return FALSE;
    }
    // A null block with size 0 removes the stored one. The flag is cleared in the same step so
    // that DI_CLASSINSTALLPARAMS stays set exactly while a block is stored.
    if (ClassInstallParams == nullptr) {
        if (ClassInstallParamsSize != 0) {
            return Fail(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        }
        element->class_install_params.clear();
        element->install_params.Flags &= ~DI_CLASSINSTALLPARAMS;
        return TRUE;
    }
    // At least a whole header is required, so a stored block is never empty, and empty can stand
    // for none.
    if (ClassInstallParams->cbSize != sizeof(SP_CLASSINSTALL_HEADER) ||
        ClassInstallParamsSize < sizeof(SP_CLASSINSTALL_HEADER)) {
        return Fail(ERROR_INVALID_USER_BUFFER);
    }
    const auto* bytes = reinterpret_cast<const BYTE*>(ClassInstallParams);
    // The bytes are copied, so the caller's block may go away after the call. What follows the
    // header is kept as given, without interpretation.
    element->class_install_params.assign(bytes, bytes + ClassInstallParamsSize);
    element->install_params.Flags |= DI_CLASSINSTALLPARAMS;
    return TRUE;
}
