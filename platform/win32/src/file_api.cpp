/*
 * Opens devices and disk files by name and carries control requests to devices, either waiting for
 * the answer or letting it come later. CreateFileA takes device paths to the object namespace and
 * other paths to the disk opener, if there is one. DeviceIoControl passes a request to the
 * DeviceFile behind the handle, and the answer returns at once or through a callback. It is then
 * copied to the caller's buffer and recorded in the OVERLAPPED, where GetOverlappedResult reads
 * it; STATUS_PENDING in Internal marks a request still open.
 */
#include "win32/file_api.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "device_file.h"
#include "ndis/device_control.h"
#include "ndis/object_namespace.h"
#include "status_errors.h"
#include "win32/calling_thread.h"
#include "win32/disk_opener.h"
#include "win32/event_object.h"
#include "win32/last_error.h"
#include "win32/process.h"
#include "win32/synch_api.h"
#include "win32/user_side.h"
#include "win32/waitable.h"

namespace hvw::win32 {
namespace {

constexpr std::string_view kDevicePrefix = "\\\\.\\";

// Buffered requests copy back the bytes the device reports; direct and neither-method requests
// work in the caller's buffer itself, so all of it shows what the device left there.
void CopyAnswer(ULONG code, const DeviceAnswer& answer, void* output) {
    if (!output || answer.output.empty()) {
        return;
    }
    // The low two bits of a control code give the transfer method. With 16 bytes of output and 4
    // reported, a buffered request copies 4 and the other methods copy 16.
    const std::size_t bytes = (code & 3) == METHOD_BUFFERED
                                  ? std::min<std::size_t>(answer.returned, answer.output.size())
                                  : answer.output.size();
    std::memcpy(output, answer.output.data(), bytes);
}

void Record(OVERLAPPED* overlapped, const DeviceAnswer& answer) {
    if (overlapped) {
        overlapped->Internal = answer.status;
        overlapped->InternalHigh = answer.returned;
    }
}

// What the caller of a request that has been answered sees.
BOOL Outcome(const DeviceAnswer& answer, LPDWORD bytes_returned) {
    // A warning still reports its byte count, although the call then fails with an error code like
    // any other status that is not a success.
    if (IsSuccessStatus(answer.status) || IsWarningStatus(answer.status)) {
        if (bytes_returned) {
            *bytes_returned = answer.returned;
        }
    }
    if (!IsSuccessStatus(answer.status)) {
        SetLastError(ErrorOfStatus(answer.status));
        return FALSE;
    }
    return TRUE;
}

// The answer a waiting caller takes once it has come; one that stopped waiting takes nothing.
class AwaitedAnswer final : public Waitable {
  public:
    void Give(const DeviceAnswer& answer) {
        // The answer must be stored before the waiters wake, because its presence is what
        // IsSignalledFor tests.
        answer_ = answer;
        WakeWaiters();
    }
    bool IsSignalledFor(const Thread&) const override { return answer_.has_value(); }
    const DeviceAnswer& Answer() const { return *answer_; }

  private:
    std::optional<DeviceAnswer> answer_;
};

DeviceAnswer WaitFor(DeviceFile& file, ULONG code, const void* input, ULONG input_length,
                     void* output, ULONG output_length) {
    // The callback shares ownership of this object, so an answer that arrives after the wait has
    // ended still finds it alive.
    const auto awaited = std::make_shared<AwaitedAnswer>();
    std::optional<DeviceAnswer> answer =
        file.Control(code, input, input_length, output, output_length,
                     [awaited](const DeviceAnswer& later) { awaited->Give(later); });
    if (answer) {
        return std::move(*answer);
    }
    Waitable* const objects[] = {awaited.get()};
    BlockUntil(objects, std::nullopt);
    // The wait can end without an answer. The caller then gets a cancelled status with empty
    // output, from which CopyAnswer copies nothing.
    return awaited->IsSignalledFor(CallingThread()) ? awaited->Answer()
                                                    : DeviceAnswer{kStatusCancelled, 0, {}};
}

}  // namespace
}  // namespace hvw::win32

using hvw::win32::CallingProcess;
using hvw::win32::DeviceAnswer;
using hvw::win32::DeviceFile;
using hvw::win32::EventObject;

HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD /*dwShareMode*/,
                   LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE /*hTemplateFile*/) {
    if (!lpFileName || dwCreationDisposition < CREATE_NEW ||
        dwCreationDisposition > TRUNCATE_EXISTING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::string_view path(lpFileName, strnlen(lpFileName, MAX_PATH));
    // strnlen stops at MAX_PATH, so this length means that no terminator was found in range; the
    // longest path accepted has MAX_PATH - 1 characters.
    if (path.size() == MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return INVALID_HANDLE_VALUE;
    }
    if (!path.starts_with(hvw::win32::kDevicePrefix)) {
        if (hvw::win32::DiskOpener* const disk = hvw::win32::CallingUserSide().Disk()) {
            return disk->OpenDiskFile(lpFileName, dwDesiredAccess, dwCreationDisposition);
        }
    }
    hvw::ndis::ObjectNamespace* const devices = hvw::win32::CallingUserSide().Devices();
    // An ordinary path gets this far only when there is no disk opener, and is then reported as
    // not found.
    if (!devices || !path.starts_with(hvw::win32::kDevicePrefix)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    NTSTATUS status = hvw::ndis::STATUS_OBJECT_NAME_NOT_FOUND;
    const std::optional<hvw::ndis::FileId> file = devices->Open(path, &status);
    if (!file) {
        SetLastError(hvw::win32::ErrorOfStatus(status));
        return INVALID_HANDLE_VALUE;
    }
    const HANDLE handle = CallingProcess().Handles().Add(std::make_shared<DeviceFile>(
        *devices, *file, (dwFlagsAndAttributes & FILE_FLAG_OVERLAPPED) != 0));
    const bool exists_matters =
        dwCreationDisposition == OPEN_ALWAYS || dwCreationDisposition == CREATE_ALWAYS;
    SetLastError(exists_matters ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL DeviceIoControl(HANDLE hDevice, DWORD dwIoControlCode, LPVOID lpInBuffer, DWORD nInBufferSize,
                     LPVOID lpOutBuffer, DWORD nOutBufferSize, LPDWORD lpBytesReturned,
                     LPOVERLAPPED lpOverlapped) {
    hvw::win32::Process& process = CallingProcess();
    const std::shared_ptr<DeviceFile> file = process.Handles().FindAs<DeviceFile>(hDevice);
    if (!file) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Without an OVERLAPPED the byte count has no other place to go, so the pointer is required.
    if (!lpOverlapped && !lpBytesReturned) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::shared_ptr<EventObject> event;
    if (lpOverlapped && lpOverlapped->hEvent != 0) {
        event = process.Handles().FindAs<EventObject>(lpOverlapped->hEvent);
        if (!event) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        // A signal left from an earlier request would end the wait for this one too soon.
        event->Reset();
    }
    if (lpOverlapped) {
        // Must be set before the request starts, because the answer overwrites it; set afterwards,
        // it could hide a finished request from GetOverlappedResult.
        lpOverlapped->Internal = hvw::ndis::STATUS_PENDING;
        lpOverlapped->InternalHigh = 0;
    }
    // Returning before the answer takes both an OVERLAPPED and a handle opened with
    // FILE_FLAG_OVERLAPPED; with either one lacking, the call waits.
    if (!lpOverlapped || !file->Overlapped()) {
        const DeviceAnswer answer = hvw::win32::WaitFor(*file, dwIoControlCode, lpInBuffer,
                                                        nInBufferSize, lpOutBuffer, nOutBufferSize);
        hvw::win32::CopyAnswer(dwIoControlCode, answer, lpOutBuffer);
        hvw::win32::Record(lpOverlapped, answer);
        if (event && hvw::win32::IsSuccessStatus(answer.status)) {
            event->Set();
        }
        return hvw::win32::Outcome(answer, lpBytesReturned);
    }
    // The caller keeps its buffers and the OVERLAPPED until the answer has come.
    auto answered = [dwIoControlCode, lpOutBuffer, lpOverlapped,
                     event](const DeviceAnswer& answer) {
        hvw::win32::CopyAnswer(dwIoControlCode, answer, lpOutBuffer);
        // Recording comes before the event is set, so a woken thread finds the final status. The
        // event is set for a failure too, since the waiter has no other sign that the request has
        // ended.
        hvw::win32::Record(lpOverlapped, answer);
        if (event) {
            event->Set();
        }
    };
    const std::optional<DeviceAnswer> answer = file->Control(
        dwIoControlCode, lpInBuffer, nInBufferSize, lpOutBuffer, nOutBufferSize, answered);
    if (!answer) {
        SetLastError(ERROR_IO_PENDING);
        return FALSE;
    }
    hvw::win32::CopyAnswer(dwIoControlCode, *answer, lpOutBuffer);
    hvw::win32::Record(lpOverlapped, *answer);
    // An immediate failure is told by the return value, so the event stays unset.
    if (event && hvw::win32::IsSuccessStatus(answer->status)) {
        event->Set();
    }
    return hvw::win32::Outcome(*answer, lpBytesReturned);
}

BOOL GetOverlappedResult(HANDLE hFile, LPOVERLAPPED lpOverlapped,
                         LPDWORD lpNumberOfBytesTransferred, BOOL bWait) {
    if (!lpOverlapped) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (lpOverlapped->Internal == hvw::ndis::STATUS_PENDING) {
        if (!bWait) {
            SetLastError(ERROR_IO_INCOMPLETE);
            return FALSE;
        }
        // Without an event the wait falls on the file handle itself.
        const HANDLE waited = lpOverlapped->hEvent != 0 ? lpOverlapped->hEvent : hFile;
        if (WaitForSingleObject(waited, INFINITE) != WAIT_OBJECT_0) {
            return FALSE;
        }
    }
    // The count is handed over before the status is judged, so a failed request reports it as
    // well.
    if (lpNumberOfBytesTransferred) {
        *lpNumberOfBytesTransferred = lpOverlapped->InternalHigh;
    }
    if (!hvw::win32::IsSuccessStatus(lpOverlapped->Internal)) {
        SetLastError(hvw::win32::ErrorOfStatus(lpOverlapped->Internal));
        return FALSE;
    }
    return TRUE;
}
