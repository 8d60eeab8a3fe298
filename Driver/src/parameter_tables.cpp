// The driver's parameter set: every value name of the adapter's key with its type, width,
// default and range.

#include <cstddef>

#include "hvxwnds/parameters.h"

namespace hvxwnds {
namespace {

// Rows keep only the address of a default text, so these strings need static storage; StoreText
// makes the adapter's own copy when the value is absent.
constexpr NDIS_STRING kDefaultSsid = NDIS_STRING_CONST("ANY");
constexpr NDIS_STRING kDefaultStationName = NDIS_STRING_CONST("ZIRCA-CE");
constexpr NDIS_STRING kDefaultVendorDescription =
    NDIS_STRING_CONST("Halvex HVW2410A WLAN PCI adapter PC Card");

// The NDIS parameter types are narrowed to a byte for the rows, and ReadParameterTable casts them
// back for NdisReadConfiguration and switches on them to choose the store routine.
constexpr UCHAR kInteger = NdisParameterInteger;
constexpr UCHAR kHex = NdisParameterHexInteger;
constexpr UCHAR kString = NdisParameterString;

// Destinations are offsets into the whole adapter record: the bus and resource tables fill its
// card facts, the station table its station parameters.
#define FIELD(name) static_cast<ULONG>(offsetof(AdapterContext, name))

// Builds an optional number: an absent value takes the default, and one out of range is clamped
// rather than refused. DSChannel, with default 11 and range 1 to 14, reads 11 when missing, 1 for
// 0 and 14 for 20. The width must equal the size of the destination field.
constexpr ParameterEntry Integer(NDIS_STRING name, UCHAR width, ULONG destination,
                                 ULONG default_value, ULONG minimum, ULONG maximum) {
    return {name, 0, kInteger, 0, width, destination, default_value, nullptr, minimum, maximum, 0};
}

// The 1 after the name marks the row as required, so an absent value makes ReadParameterTable log
// an error and fail. The destination must be a 32-bit field, since the width is fixed.
constexpr ParameterEntry RequiredHex(NDIS_STRING name, ULONG destination, ULONG default_value,
                                     ULONG minimum, ULONG maximum) {
    return {name, 1, kHex, 0, kWidth32, destination, default_value, nullptr, minimum, maximum, 0};
}

// The destination must be a CountedText field, because StoreText writes that whole record there.
// Width and range have no meaning for a text and stay 0. A null default_text makes an absent value
// read as kEmptyText.
constexpr ParameterEntry Text(NDIS_STRING name, ULONG destination,
                              const NDIS_STRING* default_text) {
    return {name, 0, kString, 0, 0, destination, 0, default_text, 0, 0, 0};
}

// Its name has length 0, which is where CountParameterRows stops. Each table must end with it, or
// the count would run past the array.
constexpr ParameterEntry kEnd{{0, 0, nullptr}, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, 0};

}  // namespace

// PnPEventNotify compares the stored BusType with NdisInterfacePci to decide how to treat a
// surprise removal.
const ParameterEntry kBusTable[] = {
    Integer(NDIS_STRING_CONST("BusType"), kWidth8, FIELD(card.BusType), 8, 1, 8),
    Integer(NDIS_STRING_CONST("SlotNumber"), kWidth32, FIELD(card.SlotNumber), 8, 0, 32),
    kEnd,
};

// Both values must be present, and an out-of-range one is still clamped: interrupt 2 becomes 3,
// I/O base 0x100 becomes 0x200. The logged row index is 0 for a missing InterruptNumber and 1 for
// a missing IoBaseAddress.
const ParameterEntry kResourceTable[] = {
    RequiredHex(NDIS_STRING_CONST("InterruptNumber"), FIELD(card.InterruptNumber), 10, 3, 15),
    RequiredHex(NDIS_STRING_CONST("IoBaseAddress"), FIELD(card.IoBaseAddress), 0x300, 0x200,
                0xFFFFFF80),
    kEnd,
};

// Clamping is purely numeric, also for values used as bit masks: a TxRate of 0 becomes 1 and 0x1F
// becomes 15. The upper bound of a 16-bit row also keeps a large value from being cut to its low
// half: AuthentAlg 0x10001 is stored as 0xFFFF, not as 1. A new Text row needs its field added to
// FreeParameterTexts as well.
const ParameterEntry kStationTable[] = {
    Integer(NDIS_STRING_CONST("RunningWin9X"), kWidth8, FIELD(station.RunningWin9X), 0, 0, 1),
    Integer(NDIS_STRING_CONST("APDensity"), kWidth16, FIELD(station.APDensity), 1, 1, 3),
    Integer(NDIS_STRING_CONST("DSChannel"), kWidth32, FIELD(station.DSChannel), 11, 1, 14),
    Integer(NDIS_STRING_CONST("NetworkType"), kWidth8, FIELD(station.NetworkType), 1, 0, 3),
    Integer(NDIS_STRING_CONST("RTSThresh"), kWidth32, FIELD(station.RTSThresh), 2432, 0, 2432),
    Integer(NDIS_STRING_CONST("FragThresh"), kWidth32, FIELD(station.FragThresh), 2432, 256, 2432),
    Text(NDIS_STRING_CONST("SSID"), FIELD(station.desired_ssid), &kDefaultSsid),
    Text(NDIS_STRING_CONST("StationName"), FIELD(station.station_name), &kDefaultStationName),
    Integer(NDIS_STRING_CONST("TxRate"), kWidth32, FIELD(station.TxRate), 15, 1, 15),
    Text(NDIS_STRING_CONST("VendorDesc"), FIELD(station.VendorDesc), &kDefaultVendorDescription),
    Integer(NDIS_STRING_CONST("PSMode"), kWidth16, FIELD(station.PSMode), 1, 1, 3),
    Integer(NDIS_STRING_CONST("Encapsulation"), kWidth8, FIELD(station.Encapsulation), 1, 0, 2),
    Integer(NDIS_STRING_CONST("WepReq"), kWidth8, FIELD(station.WepReq), 0, 0, 6),
    Integer(NDIS_STRING_CONST("DefaultKeyId"), kWidth8, FIELD(station.DefaultKeyId), 1, 1, 4),
    Text(NDIS_STRING_CONST("DefaultKeys"), FIELD(station.DefaultKeys), nullptr),
    Text(NDIS_STRING_CONST("ProfileID"), FIELD(station.ProfileID), nullptr),
    Text(NDIS_STRING_CONST("EsarHpsSap"), FIELD(station.EsarHpsSap), nullptr),
    Integer(NDIS_STRING_CONST("ATIMWindow"), kWidth16, FIELD(station.ATIMWindow), 0, 0, 65535),
    Integer(NDIS_STRING_CONST("ListenInterval"), kWidth16, FIELD(station.ListenInterval), 3, 0, 77),
    Integer(NDIS_STRING_CONST("AuthentAlg"), kWidth16, FIELD(station.AuthentAlg), 0xFFFF, 0,
            0xFFFF),
    Integer(NDIS_STRING_CONST("DecryptInDriver"), kWidth8, FIELD(station.DecryptInDriver), 1, 0, 1),
    Integer(NDIS_STRING_CONST("EncryptInDriver"), kWidth8, FIELD(station.EncryptInDriver), 1, 0, 1),
    Integer(NDIS_STRING_CONST("WEPFactor"), kWidth16, FIELD(station.WEPFactor), 0, 0, 3),
    Integer(NDIS_STRING_CONST("PreambleMode"), kWidth16, FIELD(station.PreambleMode), 1, 0, 3),
    Integer(NDIS_STRING_CONST("UseAuxPortPatch"), kWidth8, FIELD(station.UseAuxPortPatch), 0, 0, 1),
    Integer(NDIS_STRING_CONST("EnableRadio"), kWidth32, FIELD(station.EnableRadio), 1, 0, 1),
    Integer(NDIS_STRING_CONST("IBSSInDriver"), kWidth8, FIELD(station.IBSSInDriver), 0, 0, 1),
    Integer(NDIS_STRING_CONST("BeaconPeriod"), kWidth16, FIELD(station.BeaconPeriod), 100, 100,
            1000),
    Integer(NDIS_STRING_CONST("BasicRates"), kWidth16, FIELD(station.BasicRates), 3, 1, 15),
    Integer(NDIS_STRING_CONST("SupportedRates"), kWidth16, FIELD(station.SupportedRates), 15, 1,
            15),
    kEnd,
};

#undef FIELD

}  // namespace hvxwnds
