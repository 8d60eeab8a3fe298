#pragma once

// One process's NDW32N50: its open adapters and its last error, over the machine's
// installation. The W32N_ calls of a process act on its own RequestLibrary.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "ndw32n50/installation.h"
#include "ndw32n50/ndw32n50.h"

namespace hvw::ndw32n50 {

class RequestLibrary {
  public:
    explicit RequestLibrary(Installation& installation) : installation_(installation) {}

    BOOL IsWindowsNt() const;
    BOOL IsWindows95() const;
    DWORD PlatformVersion(DWORD which) const;
    DWORD GetAdapterRegistryInfo(BYTE* record, std::string_view class_subkey);
    LONG OpenAdapter(std::string_view adapter_name);
    void CloseAdapter(LONG handle);
    DWORD LastError() const { return last_error_; }
    // Runs the request through the host's request path to its answer, waiting as the calling
    // thread waits while NDIS holds it; the overlapped event, when there is one, is signalled.
    NDIS_STATUS MakeRequest(LONG handle, W32nRequest& request, LPOVERLAPPED overlapped = nullptr);

  private:
    bool LoadKernelPart();
    // The running adapter the name stands for on this Windows family.
    std::optional<NDIS_HANDLE> FindAdapter(std::string_view adapter_name) const;
    // The name an adapter's kernel-side device goes by: its NDIS device on the NT family, its
    // class subkey on Windows 9x.
    std::string DeviceNameOf(const RunningAdapter& adapter) const;
    DWORD Fail(DWORD code);

    Installation& installation_;
    bool kernel_part_loaded_ = false;
    std::map<LONG, NDIS_HANDLE> open_;
    LONG next_handle_ = 1;
    DWORD last_error_ = 0;
};

}  // namespace hvw::ndw32n50
