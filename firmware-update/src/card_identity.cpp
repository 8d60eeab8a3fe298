/*
 * Reads identity records from the card and derives the MAC type, the memory addresses that go with
 * it and texts for display. DetectMacType stores the type and addresses that AuxRead and ReadPda
 * later work from. GetVersionText opens a closed adapter for the length of the call, while
 * GetRidText expects it to be open already.
 */
#include <cctype>
#include <cstring>

#include "record_ids.h"
#include "rid_record.h"
#include "romsmith/card_adapter.h"
#include "romsmith/card_messages.h"
#include "romsmith/firmware_info.h"
#include "win32/message_box_api.h"

namespace romsmith {
namespace {

constexpr WORD kVariantWord = 1;
constexpr WORD kMajorWord = 2;
constexpr WORD kMinorWord = 3;
constexpr int kRidTextChars = 26;

struct CardAddresses {
    MacType type;
    DWORD pda;
    DWORD cis;
    DWORD image;
};

// In both rows the CIS lies 0x200 bytes and the image 0x10000 bytes below the PDA.
constexpr CardAddresses kAddresses[] = {
    {MAC_TYPE_7161, 0x3F0000, 0x3EFE00, 0x3E0000},
    {MAC_TYPE_7162, 0x7F0000, 0x7EFE00, 0x7E0000},
};

// Major, minor and variant of an identity record; FALSE when it is too short to hold them.
BOOL IdentityOf(const RidBuffer& record, IdentitySlot* identity) {
    return record.DataWord(kVariantWord, &identity->variant) &&
           record.DataWord(kMajorWord, &identity->major) &&
           record.DataWord(kMinorWord, &identity->minor);
}

}  // namespace

// A record too short to hold the major is taken as an unreadable one.
void CCardAdapter::DetectMacType() {
    RidBuffer record;
    WORD major = 0;
    if (ReadRid(&record, RID_MAC_IDENTITY) && record.DataWord(kMajorWord, &major)) {
        macType_ = major;
    } else {
        MessageBoxA(0, kUnknownCardTypeText, kUnknownCardTypeCaption, MB_OK | MB_ICONWARNING);
        macType_ = MAC_TYPE_7162;
    }
    // The fallback type has a row here, so an unreadable record still yields addresses, such as
    // 0x7F0000 for the PDA. A major that was read but matches no row falls through to the unknown
    // type with zero addresses.
    for (const CardAddresses& addresses : kAddresses) {
        if (addresses.type == macType_) {
            pdaAddress_ = addresses.pda;
            cisAddress_ = addresses.cis;
            imageBase_ = addresses.image;
            return;
        }
    }
    macType_ = MAC_TYPE_UNKNOWN;
    pdaAddress_ = 0;
    cisAddress_ = 0;
    imageBase_ = 0;
}

BOOL CCardAdapter::GetVersionText(std::string& out, int subkeyIndex) {
    out.clear();
    // Remembered so that an adapter the caller had opened stays open afterwards.
    const BOOL wasOpen = IsOpen();
    if (!wasOpen && !Open(subkeyIndex, FALSE)) {
        return FALSE;
    }
    RidBuffer primaryRecord;
    RidBuffer stationRecord;
    IdentitySlot primary;
    IdentitySlot station;
    // The chain stops at the first failure, so both identities are complete only when the result
    // is TRUE.
    const BOOL read =
        ReadRid(&primaryRecord, RID_PRIMARY_IDENTITY) && IdentityOf(primaryRecord, &primary) &&
        ReadRid(&stationRecord, RID_STATION_IDENTITY) && IdentityOf(stationRecord, &station);
    if (read) {
        out = "Primary: " + VersionText(primary) + "   Station: " + VersionText(station);
    }
    if (!wasOpen) {
        Close();
    }
    return read;
}

BOOL CCardAdapter::GetRidText(char* out) {
    RidBuffer record;
    if (!ReadRid(&record, RID_FIRMWARE_ID)) {
        out[0] = 0;
        return FALSE;
    }
    // Must be signed: a length of 1 gives -2, and every position then becomes a blank. A length of
    // 10 gives 16, so positions 16 to 25 are blanks.
    const int shown = 2 * static_cast<int>(record.Length()) - 4;
    for (int i = 0; i < kRidTextChars; ++i) {
        const BYTE byte = record.bytes[RID_RECORD_DATA_OFFSET + i];
        out[i] = i < shown && std::isprint(byte) ? static_cast<char>(byte) : ' ';
    }
    // The caller's buffer needs 27 bytes, 26 characters and this terminator.
    out[kRidTextChars] = 0;
    return TRUE;
}

}  // namespace romsmith
