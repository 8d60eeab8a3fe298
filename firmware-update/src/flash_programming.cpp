/*
 * Writes firmware images and production data to the card's flash through its aux port.
 * ProgramImage and WritePda both block the protocols, enable the port and run PrepareFlash before
 * handing blocks to WriteBlock, and neither unblocks the driver. WritePda also initializes the MAC
 * before and after the write.
 */
#include <cstring>

#include "little_endian.h"
#include "private_requests.h"
#include "romsmith/card_adapter.h"
#include "romsmith/card_messages.h"
#include "win32/message_box_api.h"
#include "win32/synch_api.h"

namespace romsmith {
namespace {

constexpr DWORD kFlashBoundary = 0x10000;
constexpr DWORD kPrepareAddress = 0x7FDE66;
constexpr DWORD kPrepareAddress7161 = 0x1FEE66;
constexpr BYTE kPrepareWord[2] = {0x00, 0xE1};
constexpr DWORD kPrepareSettleMs = 5;
// The whole production data area has to fit into one aux block; Serialise returns 0 if it does
// not.
constexpr std::size_t kBlockWords = kAuxBlockBytes / 2;

void SetupFailed(const char* text) {
    MessageBoxA(0, text, kSetupErrorCaption, MB_OK);
    MessageBoxA(0, kNotAttemptedText, kNotAttemptedCaption, MB_OK);
}

}  // namespace

// Without force, the card is read first and an equal block is not written again; a failed read
// then fails the block. With verify, a written block is read back and compared.
BOOL CCardAdapter::WriteBlock(AuxBlock* aux, BOOL force, BOOL verify) {
    AuxBlock card;
    card.address = aux->address;
    card.length = aux->length;
    if (!force) {
        if (!AuxRead(&card)) {
            return FALSE;
        }
        if (std::memcmp(card.data, aux->data, aux->length) == 0) {
            return TRUE;
        }
    }
    if (!FlashWrite(aux)) {
        return FALSE;
    }
    if (!verify) {
        return TRUE;
    }
    card.length = aux->length;
    return AuxRead(&card) && std::memcmp(card.data, aux->data, aux->length) == 0;
}

BOOL CCardAdapter::PrepareFlash() {
    if (!IsOpen()) {
        return FALSE;
    }
    EnableAux();
    AuxBlock empty;
    FlashWrite(&empty);
    AuxBlock prepare;
    prepare.address = macType_ == MAC_TYPE_7161 ? kPrepareAddress7161 : kPrepareAddress;
    prepare.length = sizeof kPrepareWord;
    std::memcpy(prepare.data, kPrepareWord, sizeof kPrepareWord);
    // Only this write decides the result; the pause after it is made either way.
    const BOOL prepared = AuxSet(OID_MAC_AUX_WRITE, &prepare);
    Sleep(kPrepareSettleMs);
    return prepared;
}

// The driver stays blocked afterwards; unblocking is the caller's.
BOOL CCardAdapter::ProgramImage(CFirmwareImage& image, ProgressBar* progress, BOOL force,
                                BOOL verify, BOOL ask) {
    ResetEvent(overlapped_.hEvent);
    if (progress != nullptr) {
        // Uses the same limits as the NextChunk loop below, so the bar ends exactly at its
        // maximum.
        progress->SetRange(0, static_cast<short>(image.ChunkCount(kAuxBlockBytes, kFlashBoundary)));
        progress->SetPos(1);
        progress->SetPos(0);
    }
    if (!BlockProtocols(TRUE)) {
        SetupFailed(kBlockFailedText);
        return FALSE;
    }
    if (!EnableAux()) {
        SetupFailed(kEnableAuxFailedText);
        return FALSE;
    }
    PrepareFlash();
    image.Rewind();
    BOOL failed = FALSE;
    int chunks = 0;
    AuxBlock aux;
    while (image.NextChunk(aux.data, &aux.address, &aux.length, kAuxBlockBytes, kFlashBoundary)) {
        ++chunks;
        if (!WriteBlock(&aux, force, verify)) {
            failed = TRUE;
            // Without ask, the first bad block ends the run. With ask, the user may go on to the
            // next block, but the result stays FALSE.
            if (!ask || MessageBoxA(0, kBlockErrorText, kBlockErrorCaption, MB_YESNO) == IDNO) {
                break;
            }
        }
        if (progress != nullptr) {
            progress->SetPos(chunks);
        }
    }
    return !failed;
}

// The driver stays blocked afterwards; callers follow with Reinitialize.
BOOL CCardAdapter::WritePda(const CPdaList& list, BOOL force, BOOL verify) {
    WORD words[kBlockWords] = {};
    const WORD count = list.Serialise(words);
    // Stops before the card is touched when the list could not be serialised.
    if (count == 0) {
        return FALSE;
    }
    AuxBlock aux;
    aux.address = pdaAddress_;
    aux.length = static_cast<WORD>(2 * count);
    for (WORD i = 0; i < count; ++i) {
        // Words go out low byte first: 0x1234 is stored as 34 12.
        StoreLe16(aux.data + 2 * i, words[i]);
    }
    ResetEvent(overlapped_.hEvent);
    BlockProtocols(TRUE);
    InitializeMac();
    EnableAux();
    PrepareFlash();
    const BOOL written = WriteBlock(&aux, force, verify);
    InitializeMac();
    return written;
}

}  // namespace romsmith
