/*
 * Moves the settings page's fields between memory and registry values below HKEY_LOCAL_MACHINE,
 * translating list indexes to stored numbers and back. Reading falls back on what a field already
 * holds when its value is missing, and brings numbers into range. Writing ignores the result of
 * the single writes.
 */
#include "hvxwcfg/config_values.h"

#include <algorithm>
#include <cstddef>

#include "capped_text.h"
#include "hvxwcfg/registry_numbers.h"
#include "hvxwcfg/registry_values.h"

namespace hvxwcfg {
namespace {

// "NetworkType" by networkTypeIndex: ad hoc, infrastructure, the third type stored as 3.
constexpr std::array<DWORD, 3> kNetworkTypeValues{0, 1, 3};

DWORD RateValue(int rateIndex) {
    // The cast turns a negative index into a huge one, so -1 gets the last entry just as an index
    // past the end does.
    const auto index = static_cast<std::size_t>(rateIndex);
    return index < kTxRateValues.size() ? kTxRateValues[index] : kTxRateValues.back();
}

DWORD NetworkTypeValue(int networkTypeIndex) {
    const auto index = static_cast<std::size_t>(networkTypeIndex);
    return index < kNetworkTypeValues.size() ? kNetworkTypeValues[index]
                                             : kNetworkTypeValues.back();
}

// The value, or `fallback` when it is missing.
DWORD NumberOr(LPCSTR key, LPCSTR name, DWORD fallback) {
    DWORD value = fallback;
    // The result can be ignored because a failed read leaves value at the fallback. Text that is
    // no number does not fail: it gives 0.
    ReadRegNumber(HKEY_LOCAL_MACHINE, key, name, &value);
    return value;
}

// A number that is not in the table gives index 5.
int RateIndexOf(DWORD value) {
    const auto* found = std::find(kTxRateValues.begin(), kTxRateValues.end(), value);
    return found == kTxRateValues.end() ? 5 : static_cast<int>(found - kTxRateValues.begin());
}

}  // namespace

void ReadConfigValues(LPCSTR key, ConfigPageFields& fields) {
    ReadCappedText(key, "ProfileName", fields.profileName);
    ReadCappedText(key, "SSID", fields.ssid);

    DWORD channel = NumberOr(key, "DSChannel", fields.channel);
    if (channel < fields.firstChannel) {
        channel = fields.firstChannel;
    }
    if (channel > fields.lastChannel) {
        channel = fields.lastChannel;
    }
    fields.channel = channel;

    // The present index goes through its stored number and back, so a missing value keeps it.
    fields.rateIndex = RateIndexOf(NumberOr(key, "TxRate", RateValue(fields.rateIndex)));

    const DWORD power_save = NumberOr(key, "PSMode", static_cast<DWORD>(fields.powerSaveIndex) + 1);
    // Stored numbers are one above the index. A stored 0 is raised to 1 and gives index 0; a
    // stored 7 is lowered to 3 and gives index 2.
    fields.powerSaveIndex = static_cast<int>(std::clamp<DWORD>(power_save, 1, 3)) - 1;

    const DWORD network_type = std::min<DWORD>(
        NumberOr(key, "NetworkType", static_cast<DWORD>(fields.networkTypeIndex)), 3);
    // The fallback is an index while the registry holds a stored number, yet both work: index 2
    // and stored 3 are above 1 and give 2, and 0 and 1 mean the same in both.
    fields.networkTypeIndex = network_type > 1 ? 2 : static_cast<int>(network_type);

    // The station name comes from the computer's name, not from the StationName value that
    // WriteConfigValues stores.
    ReadCappedText(kComputerNameKey, "ComputerName", fields.stationName);
}

void WriteConfigValues(LPCSTR key, const ConfigPageFields& fields) {
    WriteRegString(HKEY_LOCAL_MACHINE, key, "ProfileName", fields.profileName.c_str());
    // Only the stored text is cut; the field keeps its full length.
    WriteRegString(HKEY_LOCAL_MACHINE, key, "SSID", fields.ssid.substr(0, kMaxSsidLength).c_str());
    WriteRegNumber(HKEY_LOCAL_MACHINE, key, "DSChannel", fields.channel);
    WriteRegNumber(HKEY_LOCAL_MACHINE, key, "TxRate", RateValue(fields.rateIndex));
    WriteRegNumber(HKEY_LOCAL_MACHINE, key, "PSMode",
                   static_cast<DWORD>(fields.powerSaveIndex) + 1);
    WriteRegNumber(HKEY_LOCAL_MACHINE, key, "NetworkType",
                   NetworkTypeValue(fields.networkTypeIndex));
    WriteRegString(HKEY_LOCAL_MACHINE, key, "StationName", fields.stationName.c_str());
}

}  // namespace hvxwcfg
