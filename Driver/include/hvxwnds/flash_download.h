#pragma once

// Programming the card's non-volatile memory through the controller's download buffer, and the
// AuxRecord operations of the private requests.

#include "hvxwnds/adapter_context.h"

namespace hvxwnds {

// TRUE when the firmware told where its download buffer is and `words` fit it, or there are
// none.
bool DownloadBufferTakes(const AdapterContext& adapter, ULONG words);

// With commands: CMD_DOWNLOAD of the target, the words into the download buffer, CMD_PROGRAM;
// a block the buffer cannot take is refused before any command. Without: the words go straight
// to `address` through the port.
BOOLEAN DownloadToFlash(AdapterContext& adapter, const UCHAR* source, ULONG address, ULONG words,
                        BOOLEAN no_commands);

// ReadAux, WriteAux and DownloadToFlash on an AuxRecord's address, its length / 2 words and
// its data. The port must be open; nothing checks.
BOOLEAN ReadAuxRecord(AdapterContext& adapter, UCHAR* record);
BOOLEAN WriteAuxRecord(AdapterContext& adapter, const UCHAR* record);
BOOLEAN ProgramAuxRecord(AdapterContext& adapter, const UCHAR* record, BOOLEAN no_commands);

}  // namespace hvxwnds
