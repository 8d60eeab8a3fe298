/*
 * Builds the adapter lists by running the scans that suit the platform into one NameList, whose
 * text then passes to the caller. An unknown platform runs no scan and yields what an empty list
 * yields.
 */
#include "hvxwioc/hvxwioc.h"
#include "mac_platform.h"
#include "name_list.h"
#include "scanners.h"

namespace hvxwioc {
namespace {

void FirstPass(NameList& list, ULONG platform) {
    switch (platform) {
        case kPlatformNt4:
            ScanNt4(list, Pass::kFirst);
            return;
        case kPlatform9x:
            ScanVxd(list);
            return;
        case kPlatformNt5:
            ScanClassKey(list, Pass::kFirst);
            return;
        default:
            return;
    }
}

// Must run on the list the first pass filled, since the class key scan skips names already listed
// there.
void SecondPass(NameList& list, ULONG platform) {
    if (platform == kPlatformNt4) {
        ScanNt4(list, Pass::kSecond);
    } else if (platform == kPlatform9x || platform == kPlatformNt5) {
        ScanClassKey(list, Pass::kSecond);
    }
}

}  // namespace
}  // namespace hvxwioc

LPSTR MacGetNames(ULONG* count, ULONG* size) {
    hvxwioc::NameList list(false);
    hvxwioc::FirstPass(list, hvxwioc::GetMacPlatform());
    return list.Take(count, size);
}

LPSTR MacGetNamesEx(ULONG* count, ULONG* size, ULONG all) {
    const ULONG platform = hvxwioc::GetMacPlatform();
    hvxwioc::NameList list(true);
    hvxwioc::FirstPass(list, platform);
    // An argument of 0x100 has a zero low byte and so runs the first pass alone.
    if ((all & 0xFF) != 0) {
        hvxwioc::SecondPass(list, platform);
    }
    return list.Take(count, size);
}

void MacFreeNames(LPSTR list) {
    if (list) {
        const hvxwioc::NameHeap heap = hvxwioc::LibraryHeap();
        heap.release(heap.heap, list);
    }
}
