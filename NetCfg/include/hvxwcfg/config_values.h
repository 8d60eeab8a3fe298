#pragma once

// The configuration value record: the station settings that a profile key and the adapter's
// driver key hold in the same form, read into and written from the page's fields.

#include <array>

#include "hvxwcfg/config_page_fields.h"
#include "win32/types.h"

namespace hvxwcfg {

// "TxRate" by rateIndex: rate masks (1, 2, 5.5 and 11 Mbit/s as bits 0..3).
inline constexpr std::array<DWORD, 6> kTxRateValues{1, 2, 3, 4, 8, 15};
// Texts read back (profile names, SSID, station name) are cut to this many characters.
inline constexpr std::size_t kMaxReadTextLength = 127;
// The longest SSID written: the driver's desired network name holds 32 characters.
inline constexpr std::size_t kMaxSsidLength = 32;

// The computer's name, which the station name always is.
inline constexpr const char* kComputerNameKey =
    R"(System\CurrentControlSet\Control\ComputerName\ComputerName)";

// Reads the record from HKEY_LOCAL_MACHINE\`key`: values that are missing (or do not fit the
// registry helpers' 259-character buffer) leave their fields as they are; texts are cut to 127
// characters, numbers clamped into range. The station name comes from the computer's name.
void ReadConfigValues(LPCSTR key, ConfigPageFields& fields);

// Writes the record, numbers as decimal text, creating the key when missing. Failures are not
// reported.
void WriteConfigValues(LPCSTR key, const ConfigPageFields& fields);

}  // namespace hvxwcfg
