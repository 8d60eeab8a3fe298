#pragma once

// The table-driven registry parameter reader and the driver's parameter set.

#include "hvxwnds/adapter_context.h"

namespace hvxwnds {

// Destination widths of integer rows.
inline constexpr UCHAR kWidth32 = 0;
inline constexpr UCHAR kWidth8 = 1;
inline constexpr UCHAR kWidth16 = 2;
inline constexpr UCHAR kWidth32Alt = 4;

// Error-log locations of the reader (behind the module tag "PARM").
inline constexpr ULONG kParmOpenFailed = 416;
inline constexpr ULONG kParmMissingValue = 474;
inline constexpr ULONG kParmNoTextMemory = 668;

// One row of a parameter table; a row whose name is empty ends the table.
struct ParameterEntry {
    NDIS_STRING name;
    UCHAR required;
    UCHAR type;  // NDIS_PARAMETER_TYPE: 0 integer, 1 hexadecimal, 2 string, 3 multi-string
    UCHAR wide;  // strings: the destination holds UTF-16
    UCHAR width;
    ULONG destination;                // offset of the AdapterContext field
    ULONG default_value;              // integers
    const NDIS_STRING* default_text;  // strings; none: an empty text
    ULONG minimum;
    ULONG maximum;  // minimum and maximum both 0: no bounds
    ULONG spare;
};

extern const ParameterEntry kBusTable[];
extern const ParameterEntry kResourceTable[];
extern const ParameterEntry kStationTable[];

UINT CountParameterRows(const ParameterEntry* table);
NDIS_STATUS ReadParameterTable(NDIS_HANDLE adapter_handle, NDIS_HANDLE configuration_handle,
                               AdapterContext& adapter, const ParameterEntry* table);
// The station table, the network address override and the fields derived from them.
NDIS_STATUS ReadStationParameters(AdapterContext& adapter);
// The driver-side IBSS rates that follow TxRate.
void DeriveIbssRates(AdapterContext& adapter);
// The port type NetworkType and IBSSInDriver give; a NetworkType above 1 is stored as 3.
ULONG PortTypeOf(AdapterContext& adapter);

void CopyNarrowString(CountedText& destination, const NDIS_STRING& source);
void CopyWideString(CountedText& destination, const NDIS_STRING& source);
UINT WideStringLength(const WCHAR* text);
// Characters of an 8-bit text before its length or its first NUL: an absent value (one NUL)
// holds none.
USHORT NarrowTextLength(const CountedText& text);

// Gives back every text the reader allocated.
void FreeParameterTexts(AdapterContext& adapter);

}  // namespace hvxwnds
