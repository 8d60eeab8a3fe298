/*
 * Creates, waits on and destroys events shared with the driver side, with all state in the
 * caller's record. On Windows 9x the library creates the event and hands the driver a reference to
 * it; elsewhere the driver is sent a name, and the library opens the event of that name
 * afterwards. A non-zero reference field marks a registered event and makes MacEventDestroy send
 * the driver a request.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "hvxwioc/hvxwioc.h"
#include "hvxwioc/module.h"
#include "little_endian.h"
#include "mac_platform.h"
#include "private_requests.h"
#include "win32/calling_thread.h"
#include "win32/handle_api.h"
#include "win32/module_api.h"
#include "win32/process.h"
#include "win32/synch_api.h"

namespace hvxwioc {
namespace {

using OpenVxDHandleFunction = HANDLE(HANDLE);

DWORD Field(const MacEventRecord& record, ULONG offset) {
    return LoadLe32(record.bytes + offset);
}

void SetField(MacEventRecord& record, ULONG offset, DWORD value) {
    StoreLe32(record.bytes + offset, value);
}

UCHAR NextEventNumber() {
    // Incremented before use, so the first event in a process is number 1, and 255 is followed by
    // 0.
    UCHAR& counter = hvw::win32::CallingProcess().ModuleState<ProcessData>().event_counter;
    return ++counter;
}

// The ring-0 handle the virtual device is given; the event handle itself where the system has no
// OpenVxDHandle.
DWORD KernelReferenceOf(HANDLE event) {
    const HMODULE kernel32 = GetModuleHandleA("KERNEL32.DLL");
    auto* const open_vxd_handle = hvw::win32::ProcAs<OpenVxDHandleFunction>(
        kernel32 != 0 ? GetProcAddress(kernel32, "OpenVxDHandle") : FARPROC{});
    return open_vxd_handle ? open_vxd_handle(event) : event;
}

// The driver must return all 524 bytes with a non-zero reference. On the NT path that field was
// zero when sent, so the driver has to fill it in.
bool Registered(BOOLEAN sent, ULONG returned, const MacEventRecord& record) {
    return sent && returned == MAC_EVENT_RECORD_BYTES &&
           Field(record, MAC_EVENT_REFERENCE_OFFSET) != 0;
}

BOOLEAN Create9x(HANDLE adapter, MacEventRecord& record, UCHAR number) {
    char name[MAC_EVENT_NAME_BYTES];
    std::snprintf(name, sizeof name, "MacIoctlEvent%d", number);
    std::memcpy(record.bytes + MAC_EVENT_NAME_OFFSET, name, std::strlen(name) + 1);
    const HANDLE event = CreateEventA(nullptr, FALSE, FALSE, name);
    if (event == 0) {
        return FALSE;
    }
    // Both fields are set before the request and stay set if it fails, so MacEventDestroy can
    // still close the event.
    SetField(record, MAC_EVENT_HANDLE_OFFSET, event);
    SetField(record, MAC_EVENT_REFERENCE_OFFSET, KernelReferenceOf(event));
    ULONG returned = 0;
    const BOOLEAN sent =
        MacIoctl(adapter, OID_MAC_EVENT_CREATE, record.bytes, MAC_EVENT_RECORD_BYTES, &returned);
    return Registered(sent, returned, record) ? TRUE : FALSE;
}

BOOLEAN CreateNt(HANDLE adapter, MacEventRecord& record, UCHAR number) {
    const std::string digits = std::to_string(number);
    std::u16string name = u"MacIoctlEvent";
    name.append(digits.begin(), digits.end());
    // Runs one step past the name to store the terminating zero. The longest name,
    // "MacIoctlEvent255", takes 34 of the 512 bytes.
    for (std::size_t i = 0; i <= name.size(); ++i) {
        StoreLe16(record.bytes + MAC_EVENT_NAME_OFFSET + 2 * i, i < name.size() ? name[i] : 0);
    }
    ULONG returned = 0;
    const BOOLEAN sent =
        MacIoctl(adapter, OID_MAC_EVENT_CREATE, record.bytes, MAC_EVENT_RECORD_BYTES, &returned);
    if (!Registered(sent, returned, record)) {
        return FALSE;
    }
    const HANDLE event = OpenEventW(SYNCHRONIZE, FALSE, name.c_str());
    if (event == 0) {
        // The driver side has registered the event by now, so it is told to drop it before failure
        // is reported.
        MacIoctl(adapter, OID_MAC_EVENT_DESTROY, record.bytes, MAC_EVENT_RECORD_BYTES, &returned);
        return FALSE;
    }
    SetField(record, MAC_EVENT_HANDLE_OFFSET, event);
    return TRUE;
}

}  // namespace
}  // namespace hvxwioc

using hvxwioc::Field;
using hvxwioc::SetField;

BOOLEAN MacEventCreate(HANDLE adapter, MacEventRecord* record) {
    if (!record) {
        return FALSE;
    }
    // Clears any handle the record still holds without closing it, so a record in use must go
    // through MacEventDestroy first.
    std::memset(record->bytes, 0, sizeof record->bytes);
    const UCHAR number = hvxwioc::NextEventNumber();
    return hvxwioc::GetMacPlatform() == hvxwioc::kPlatform9x
               ? hvxwioc::Create9x(adapter, *record, number)
               : hvxwioc::CreateNt(adapter, *record, number);
}

// For an unregistered event the result is that of closing the handle; for a registered one it is
// that of the driver request. Both fields are zeroed even when a step fails, so a second call on
// the same record does nothing and returns 0.
ULONG MacEventDestroy(HANDLE adapter, MacEventRecord* record) {
    if (!record) {
        return 0;
    }
    ULONG closed = FALSE;
    if (const HANDLE event = Field(*record, MAC_EVENT_HANDLE_OFFSET); event != 0) {
        closed = static_cast<ULONG>(CloseHandle(event));
        SetField(*record, MAC_EVENT_HANDLE_OFFSET, 0);
    }
    if (Field(*record, MAC_EVENT_REFERENCE_OFFSET) == 0) {
        return closed;
    }
    ULONG returned = 0;
    const BOOLEAN sent =
        MacIoctl(adapter, OID_MAC_EVENT_DESTROY, record->bytes, MAC_EVENT_RECORD_BYTES, &returned);
    SetField(*record, MAC_EVENT_REFERENCE_OFFSET, 0);
    return sent;
}

DWORD MacEventWait(MacEventRecord* record, DWORD milliseconds) {
    if (!record) {
        // WAIT_OBJECT_0 is 0 as well, so a caller cannot tell a null record from a signalled event
        // by the result.
        return 0;
    }
    return WaitForSingleObject(Field(*record, MAC_EVENT_HANDLE_OFFSET), milliseconds);
}
