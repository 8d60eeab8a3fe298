/*
 * Moves blocks of words between memory and the card through the auxiliary port. A flash write
 * either goes straight to its address or, with commands allowed, opens a download, fills the
 * card's download buffer and has it programmed. The record functions take address and length from
 * the record's own header.
 */
#include "hvxwnds/flash_download.h"

#include "aux_record.h"
#include "hvxwnds/aux_port.h"
#include "hvxwnds/commands.h"
#include "little_endian.h"
#include "mac_commands.h"
#include "mac_registers.h"

namespace hvxwnds {
namespace {

ULONG RecordAddress(const UCHAR* record) {
    return LoadLe32(record + AUX_RECORD_ADDRESS_OFFSET);
}

// The header counts bytes; an odd last byte is dropped, so 7 bytes give 3 words.
ULONG RecordWords(const UCHAR* record) {
    return LoadLe16(record + AUX_RECORD_LENGTH_OFFSET) / 2U;
}

}  // namespace

// An empty block writes nothing into the buffer, so its place does not matter.
bool DownloadBufferTakes(const AdapterContext& adapter, ULONG words) {
    return words == 0 || (adapter.card.download_buffer_known != 0 &&
                          words <= adapter.card.download_buffer_length / 2U);
}

BOOLEAN DownloadToFlash(AdapterContext& adapter, const UCHAR* source, ULONG address, ULONG words,
                        BOOLEAN no_commands) {
    if (no_commands) {
        return WriteAux(adapter, source, address, words);
    }
    if (!DownloadBufferTakes(adapter, words)) {
        return FALSE;
    }
    USHORT status = 0;
    // The address goes out low half first and the length in bytes. The check above keeps 2 * words
    // within the 16-bit buffer length, so the cast loses nothing.
    if (!IssueCommand3(adapter, CMD_DOWNLOAD, static_cast<USHORT>(address & 0xFFFF),
                       static_cast<USHORT>(address >> 16), static_cast<USHORT>(2 * words),
                       kTimeoutFlash, &status)) {
        return FALSE;
    }
    // Page and offset combine into one linear address for the auxiliary port; the data goes to
    // this buffer, while the flash address was given with the download command.
    const ULONG buffer = (static_cast<ULONG>(adapter.card.download_buffer_page) << AUX_PAGE_SHIFT) |
                         adapter.card.download_buffer_offset;
    WriteAux(adapter, source, buffer, words);
    return IssueCommand3(adapter, CMD_PROGRAM, 0, 0, 0, kTimeoutFlash, &status);
}

// The caller fills in the header first; the data lands behind it, so the record needs room for the
// length it states.
BOOLEAN ReadAuxRecord(AdapterContext& adapter, UCHAR* record) {
    return ReadAux(adapter, record + AUX_RECORD_DATA_OFFSET, RecordAddress(record),
                   RecordWords(record));
}

BOOLEAN WriteAuxRecord(AdapterContext& adapter, const UCHAR* record) {
    return WriteAux(adapter, record + AUX_RECORD_DATA_OFFSET, RecordAddress(record),
                    RecordWords(record));
}

BOOLEAN ProgramAuxRecord(AdapterContext& adapter, const UCHAR* record, BOOLEAN no_commands) {
    return DownloadToFlash(adapter, record + AUX_RECORD_DATA_OFFSET, RecordAddress(record),
                           RecordWords(record), no_commands);
}

}  // namespace hvxwnds
