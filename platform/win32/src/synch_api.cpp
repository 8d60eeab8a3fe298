/*
 * Implements the Win32 event, mutex, wait and sleep calls on kernel objects found through the
 * calling process. Create and open calls go through a name lookup; the others turn a handle back
 * into an object and hold a shared reference to it for the length of the call. Waiting and
 * sleeping both end in BlockUntil, with a deadline on the simulated clock.
 */
#include "win32/synch_api.h"

#include <memory>

#include "object_names.h"
#include "win32/event_object.h"
#include "win32/mutex_object.h"
#include "win32/waitable.h"

namespace hvw::win32 {
namespace {

// Sets the last error itself when the lookup yields nothing, so a caller only has to return its
// own failure value.
template <typename T>
std::shared_ptr<T> CallersObject(HANDLE handle) {
    std::shared_ptr<T> object = CallingProcess().Handles().FindAs<T>(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return object;
}

// The clock counts microseconds, so 250 ms gives now + 250000. INFINITE gives no deadline at all,
// and zero gives a deadline of now.
std::optional<sim::Microseconds> DeadlineAfter(DWORD milliseconds) {
    if (milliseconds == INFINITE) {
        return std::nullopt;
    }
    return CallingUserSide().Clock().Now() + sim::Microseconds{milliseconds} * 1000;
}

}  // namespace
}  // namespace hvw::win32

using hvw::win32::CallersObject;
using hvw::win32::CallingProcess;
using hvw::win32::CallingThread;
using hvw::win32::CreateNamed;
using hvw::win32::DeadlineAfter;
using hvw::win32::EventObject;
using hvw::win32::MutexObject;
using hvw::win32::ObjectNameOf;
using hvw::win32::OpenNamed;

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES /*lpEventAttributes*/, BOOL bManualReset,
                    BOOL bInitialState, LPCSTR lpName) {
    return CreateNamed<EventObject>(ObjectNameOf(lpName), [&] {
        return std::make_shared<EventObject>(bManualReset != FALSE, bInitialState != FALSE);
    });
}

HANDLE OpenEventA(DWORD /*dwDesiredAccess*/, BOOL /*bInheritHandle*/, LPCSTR lpName) {
    return OpenNamed<EventObject>(ObjectNameOf(lpName));
}

HANDLE OpenEventW(DWORD /*dwDesiredAccess*/, BOOL /*bInheritHandle*/, LPCWSTR lpName) {
    return OpenNamed<EventObject>(ObjectNameOf(lpName));
}

BOOL SetEvent(HANDLE hEvent) {
    const auto event = CallersObject<EventObject>(hEvent);
    if (!event) {
        return FALSE;
    }
    event->Set();
    return TRUE;
}

BOOL ResetEvent(HANDLE hEvent) {
    const auto event = CallersObject<EventObject>(hEvent);
    if (!event) {
        return FALSE;
    }
    event->Reset();
    return TRUE;
}

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES /*lpMutexAttributes*/, BOOL bInitialOwner,
                    LPCSTR lpName) {
    return CreateNamed<MutexObject>(ObjectNameOf(lpName), [&] {
        return std::make_shared<MutexObject>(bInitialOwner ? &CallingThread() : nullptr);
    });
}

BOOL ReleaseMutex(HANDLE hMutex) {
    const auto mutex = CallersObject<MutexObject>(hMutex);
    if (!mutex) {
        return FALSE;
    }
    // The handle was valid by this point, so a refusal is reported as a matter of ownership.
    if (!mutex->Release(CallingThread())) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
    // The lookup is untyped because AsWaitable decides what can be waited on. The shared pointer
    // must outlive the wait: BlockUntil gets only a raw pointer, and the handle may be closed
    // meanwhile.
    const std::shared_ptr<hvw::win32::KernelObject> object =
        CallingProcess().Handles().Find(hHandle);
    hvw::win32::Waitable* const waitable = object ? object->AsWaitable() : nullptr;
    if (waitable == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    hvw::win32::Waitable* const objects[] = {waitable};
    switch (hvw::win32::BlockUntil(objects, DeadlineAfter(dwMilliseconds)).end) {
        case hvw::win32::WaitEnd::kSignalled:
            return WAIT_OBJECT_0;
        case hvw::win32::WaitEnd::kAbandoned:
            return WAIT_ABANDONED;
        case hvw::win32::WaitEnd::kTimedOut:
            break;
    }
    return WAIT_TIMEOUT;
}

void Sleep(DWORD dwMilliseconds) {
    // With no objects nothing can signal, so the deadline is what ends the wait.
    hvw::win32::BlockUntil({}, DeadlineAfter(dwMilliseconds));
}
