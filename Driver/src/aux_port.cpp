#include "hvxwnds/aux_port.h"

#include "aux_record.h"
#include "busy_wait.h"
#include "hvxwnds/registers.h"
#include "mac_registers.h"

namespace hvxwnds {
namespace {

constexpr ULONG kControlPolls = 10000;
constexpr ULONG kSecondWindowLines = 0x1FFFF;  // 17 bits
constexpr ULONG kFirstWindowLines = 0x7FFFF;   // 19 bits

bool Settled(USHORT control) {
    return control == AUX_CONTROL_OPENED || control == AUX_CONTROL_CLOSED;
}

template <typename Reached>
bool WaitForControl(const AdapterContext& adapter, Reached reached) {
    return PollUntil(
        kControlPolls, [&] { return reached(ReadRegister(adapter, REG_CONTROL)); },
        FinalStall::kSkip);
}

bool UsesWalk(const AdapterContext& adapter) {
    return adapter.card.access_mode == kAccessMemoryMapped && adapter.station.UseAuxPortPatch != 0;
}

// The patched memory-mapped port is walked from address 0 by dummy data reads; the window bit
// plays no part there.
void Walk(const AdapterContext& adapter, ULONG address) {
    WriteRegister(adapter, REG_AUX_OFFSET, 0);
    ReadRegister(adapter, REG_COMMAND);
    ReadRegister(adapter, REG_COMMAND);
    WriteRegister(adapter, REG_AUX_PAGE, 0);
    ReadRegister(adapter, REG_COMMAND);
    for (ULONG i = 0; i < (address & ~1UL) / 2; ++i) {
        ReadRegister(adapter, REG_AUX_DATA);
    }
}

void Seek(const AdapterContext& adapter, ULONG address, bool second) {
    WriteRegister(adapter, REG_AUX_PAGE, static_cast<USHORT>(address >> AUX_PAGE_SHIFT));
    WriteRegister(
        adapter, REG_AUX_OFFSET,
        static_cast<USHORT>((second ? AUX_OFFSET_SECOND_WINDOW : 0) | (address & AUX_OFFSET_MASK)));
}

void Position(const AdapterContext& adapter, ULONG address, bool second) {
    if (UsesWalk(adapter)) {
        Walk(adapter, address);
    } else {
        Seek(adapter, address, second);
    }
}

void LeaveSecondWindow(const AdapterContext& adapter, bool second) {
    if (second) {
        WriteRegister(adapter, REG_AUX_OFFSET, 0);
    }
}

}  // namespace

BOOLEAN SetAuxPort(AdapterContext& adapter, BOOLEAN open) {
    WriteRegister(adapter, REG_PARAM0, AUX_KEY0);
    WriteRegister(adapter, REG_PARAM1, AUX_KEY1);
    WriteRegister(adapter, REG_PARAM2, AUX_KEY2);
    if (!WaitForControl(adapter, Settled)) {
        return FALSE;
    }
    const USHORT wanted = open ? AUX_CONTROL_OPENED : AUX_CONTROL_CLOSED;
    if (ReadRegister(adapter, REG_CONTROL) == wanted) {
        return TRUE;
    }
    WriteRegister(adapter, REG_CONTROL, open ? AUX_CONTROL_OPEN : AUX_CONTROL_CLOSE);
    return WaitForControl(adapter, [wanted](USHORT control) { return control == wanted; }) ? TRUE
                                                                                           : FALSE;
}

// The memory-mapped port has 19 address lines, 17 in the second window.
BOOLEAN ReadAux(AdapterContext& adapter, UCHAR* destination, ULONG address, ULONG words) {
    const bool second = (address & AUX_ADDRESS_SECOND_WINDOW) != 0;
    address &= ~AUX_ADDRESS_SECOND_WINDOW;
    if (adapter.card.access_mode == kAccessMemoryMapped) {
        address &= second ? kSecondWindowLines : kFirstWindowLines;
    }
    Position(adapter, address, second);
    ReadDataWords(adapter, REG_AUX_DATA, destination, words);
    LeaveSecondWindow(adapter, second);
    return TRUE;
}

// Unlike a read, a write keeps every address bit (a memory-mapped card drops what it has no
// lines for), but a walk never goes past the 19 bits the port decodes: it lands where the
// longer one would, for a fraction of the reads.
BOOLEAN WriteAux(AdapterContext& adapter, const UCHAR* source, ULONG address, ULONG words) {
    const bool second = (address & AUX_ADDRESS_SECOND_WINDOW) != 0;
    address &= ~AUX_ADDRESS_SECOND_WINDOW;
    if (UsesWalk(adapter)) {
        address &= kFirstWindowLines;
    }
    Position(adapter, address, second);
    WriteDataWords(adapter, REG_AUX_DATA, source, words);
    LeaveSecondWindow(adapter, second);
    return TRUE;
}

}  // namespace hvxwnds
