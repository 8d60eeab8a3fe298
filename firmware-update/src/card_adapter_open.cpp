/*
 * Opens and closes the handle through which requests to the card travel. Open turns a class subkey
 * number into a subkey name, checks that the device is enabled, reads the adapter's record and
 * opens the adapter by the name that record yields. It then creates the event for overlapped
 * requests and enables the auxiliary port. Close gives back both handle and event, and the
 * destructor relies on it.
 */
#include <cstring>
#include <string>

#include "network_class_key.h"
#include "romsmith/card_adapter.h"
#include "win32/handle_api.h"
#include "win32/message_box_api.h"
#include "win32/registry_api.h"
#include "win32/synch_api.h"

namespace romsmith {
namespace {

constexpr DWORD kSubkeyNameChars = 16;
constexpr std::size_t kAdapterNameChars = 79;

// The name the request library opens: the NDIS device on the NT family, the class subkey on
// Windows 9x.
std::string AdapterName(const BYTE* record, const char* subkey) {
    if (!W32N_IsWindowsNT()) {
        return subkey;
    }
    // The name may run to the end of the record without a terminator, so its length is bounded by
    // the bytes left there.
    const auto* device = reinterpret_cast<const char*>(record + W32N_DEVICE_NAME_OFFSET);
    const std::size_t length = strnlen(device, W32N_ADAPTER_INFO_BYTES - W32N_DEVICE_NAME_OFFSET);
    // The cut includes the 8 characters of the prefix, which leaves at most 71 for the device
    // name.
    return (std::string("\\Device\\") + std::string(device, length)).substr(0, kAdapterNameChars);
}

// The class subkey number `index`: its name and the key, open; FALSE with nothing left open.
BOOL OpenClassSubkey(int index, char* name, HKEY* subkey) {
    HKEY classKey = 0;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, NetworkClassKey(), 0, KEY_READ, &classKey) !=
        ERROR_SUCCESS) {
        return FALSE;
    }
    // The order matters: a negative index is refused before the cast would turn it into a huge
    // DWORD, and the name must be enumerated before it can be opened. The buffer takes names of up
    // to 15 characters plus the terminator.
    const BOOL opened =
        index >= 0 &&
        RegEnumKeyA(classKey, static_cast<DWORD>(index), name, kSubkeyNameChars) == ERROR_SUCCESS &&
        RegOpenKeyExA(classKey, name, 0, KEY_READ, subkey) == ERROR_SUCCESS;
    RegCloseKey(classKey);
    return opened;
}

}  // namespace

CCardAdapter::CCardAdapter()
    : handle_(W32N_INVALID_HANDLE),
      overlapped_{},
      macType_(0),
      cisAddress_(0),
      pdaAddress_(0),
      imageBase_(0) {}

CCardAdapter::~CCardAdapter() {
    Close();
}

BOOL CCardAdapter::Open(int subkeyIndex, BOOL detect) {
    if (IsOpen()) {
        return TRUE;
    }
    char name[kSubkeyNameChars] = {};
    HKEY subkey = 0;
    if (!OpenClassSubkey(subkeyIndex, name, &subkey)) {
        return FALSE;
    }
    const BOOL enabled = IsDeviceEnabled(subkey);
    RegCloseKey(subkey);
    if (!enabled) {
        return FALSE;
    }
    BYTE record[W32N_ADAPTER_INFO_BYTES] = {};
    // A record the call did not fill names no adapter.
    if (W32N_GetAdapterRegistryInfo(record, name) != 0) {
        return FALSE;
    }
    handle_ = W32N_OpenAdapterA(AdapterName(record, name).c_str());
    if (handle_ == W32N_INVALID_HANDLE) {
        W32N_GetLastError();
        return FALSE;
    }
    overlapped_ = {};
    // Auto-reset and initially unsignalled: a completed wait resets it, so one event can serve
    // successive requests.
    overlapped_.hEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (overlapped_.hEvent == 0) {
        // Undone by hand, since Close would also pass the null event to CloseHandle.
        W32N_CloseAdapter(handle_);
        handle_ = W32N_INVALID_HANDLE;
        MessageBoxA(0, "Could not create Overlapped Event. Unable to access card.", "Error", MB_OK);
        return FALSE;
    }
    // This sends a request over the handle and the event, so both must exist by now; from here on
    // Close can undo everything.
    if (!EnableAux()) {
        Close();
        return FALSE;
    }
    // Without detection the MAC type and the addresses keep their present values, which is enough
    // for reading records.
    if (detect) {
        DetectMacType();
    }
    return TRUE;
}

void CCardAdapter::Close() {
    if (!IsOpen()) {
        return;
    }
    W32N_CloseAdapter(handle_);
    handle_ = W32N_INVALID_HANDLE;
    CloseHandle(overlapped_.hEvent);
    overlapped_.hEvent = 0;
}

}  // namespace romsmith
