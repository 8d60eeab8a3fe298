// The driver's parameter set: every value name of the adapter's key with its type, width,
// default and range.

#include <cstddef>

#include "hvxwnds/parameters.h"

namespace hvxwnds {
namespace {

constexpr NDIS_STRING kDefaultSsid = NDIS_STRING_CONST("ANY");
constexpr NDIS_STRING kDefaultStationName = NDIS_STRING_CONST("ZIRCA-CE");
constexpr NDIS_STRING kDefaultVendorDescription =
    NDIS_STRING_CONST("Halvex HVW2410A WLAN PCI adapter PC Card");

constexpr UCHAR kInteger = NdisParameterInteger;
constexpr UCHAR kHex = NdisParameterHexInteger;
constexpr UCHAR kString = NdisParameterString;

#define FIELD(name) static_cast<ULONG>(offsetof(AdapterContext, name))

constexpr ParameterEntry Integer(NDIS_STRING name, UCHAR width, ULONG destination,
                                 ULONG default_value, ULONG minimum, ULONG maximum) {
    return {name, 0, kInteger, 0, width, destination, default_value, nullptr, minimum, maximum, 0};
}

constexpr ParameterEntry RequiredHex(NDIS_STRING name, ULONG destination, ULONG default_value,
                                     ULONG minimum, ULONG maximum) {
    return {name, 1, kHex, 0, kWidth32, destination, default_value, nullptr, minimum, maximum, 0};
}

constexpr ParameterEntry Text(NDIS_STRING name, ULONG destination,
                              const NDIS_STRING* default_text) {
    return {name, 0, kString, 0, 0, destination, 0, default_text, 0, 0, 0};
}

constexpr ParameterEntry kEnd{{0, 0, nullptr}, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, 0};

}  // namespace

const ParameterEntry kBusTable[] = {
    Integer(NDIS_STRING_CONST("BusType"), kWidth8, FIELD(BusType), 8, 1, 8),
    Integer(NDIS_STRING_CONST("SlotNumber"), kWidth32, FIELD(SlotNumber), 8, 0, 32),
    kEnd,
};

const ParameterEntry kResourceTable[] = {
    RequiredHex(NDIS_STRING_CONST("InterruptNumber"), FIELD(InterruptNumber), 10, 3, 15),
    RequiredHex(NDIS_STRING_CONST("IoBaseAddress"), FIELD(IoBaseAddress), 0x300, 0x200, 0xFFFFFF80),
    kEnd,
};

const ParameterEntry kStationTable[] = {
    Integer(NDIS_STRING_CONST("RunningWin9X"), kWidth8, FIELD(RunningWin9X), 0, 0, 1),
    Integer(NDIS_STRING_CONST("APDensity"), kWidth16, FIELD(APDensity), 1, 1, 3),
    Integer(NDIS_STRING_CONST("DSChannel"), kWidth32, FIELD(DSChannel), 11, 1, 14),
    Integer(NDIS_STRING_CONST("NetworkType"), kWidth8, FIELD(NetworkType), 1, 0, 3),
    Integer(NDIS_STRING_CONST("RTSThresh"), kWidth32, FIELD(RTSThresh), 2432, 0, 2432),
    Integer(NDIS_STRING_CONST("FragThresh"), kWidth32, FIELD(FragThresh), 2432, 256, 2432),
    Text(NDIS_STRING_CONST("SSID"), FIELD(desired_ssid), &kDefaultSsid),
    Text(NDIS_STRING_CONST("StationName"), FIELD(station_name), &kDefaultStationName),
    Integer(NDIS_STRING_CONST("TxRate"), kWidth32, FIELD(TxRate), 15, 1, 15),
    Text(NDIS_STRING_CONST("VendorDesc"), FIELD(VendorDesc), &kDefaultVendorDescription),
    Integer(NDIS_STRING_CONST("PSMode"), kWidth16, FIELD(PSMode), 1, 1, 3),
    Integer(NDIS_STRING_CONST("Encapsulation"), kWidth8, FIELD(Encapsulation), 1, 0, 2),
    Integer(NDIS_STRING_CONST("WepReq"), kWidth8, FIELD(WepReq), 0, 0, 6),
    Integer(NDIS_STRING_CONST("DefaultKeyId"), kWidth8, FIELD(DefaultKeyId), 1, 1, 4),
    Text(NDIS_STRING_CONST("DefaultKeys"), FIELD(DefaultKeys), nullptr),
    Text(NDIS_STRING_CONST("ProfileID"), FIELD(ProfileID), nullptr),
    Text(NDIS_STRING_CONST("EsarHpsSap"), FIELD(EsarHpsSap), nullptr),
    Integer(NDIS_STRING_CONST("ATIMWindow"), kWidth16, FIELD(ATIMWindow), 0, 0, 65535),
    Integer(NDIS_STRING_CONST("ListenInterval"), kWidth16, FIELD(ListenInterval), 3, 0, 77),
    Integer(NDIS_STRING_CONST("AuthentAlg"), kWidth16, FIELD(AuthentAlg), 0xFFFF, 0, 0xFFFF),
    Integer(NDIS_STRING_CONST("DecryptInDriver"), kWidth8, FIELD(DecryptInDriver), 1, 0, 1),
    Integer(NDIS_STRING_CONST("EncryptInDriver"), kWidth8, FIELD(EncryptInDriver), 1, 0, 1),
    Integer(NDIS_STRING_CONST("WEPFactor"), kWidth16, FIELD(WEPFactor), 0, 0, 3),
    Integer(NDIS_STRING_CONST("PreambleMode"), kWidth16, FIELD(PreambleMode), 1, 0, 3),
    Integer(NDIS_STRING_CONST("UseAuxPortPatch"), kWidth8, FIELD(UseAuxPortPatch), 0, 0, 1),
    Integer(NDIS_STRING_CONST("EnableRadio"), kWidth32, FIELD(EnableRadio), 1, 0, 1),
    Integer(NDIS_STRING_CONST("IBSSInDriver"), kWidth8, FIELD(IBSSInDriver), 0, 0, 1),
    Integer(NDIS_STRING_CONST("BeaconPeriod"), kWidth16, FIELD(BeaconPeriod), 100, 100, 1000),
    Integer(NDIS_STRING_CONST("BasicRates"), kWidth16, FIELD(BasicRates), 3, 1, 15),
    Integer(NDIS_STRING_CONST("SupportedRates"), kWidth16, FIELD(SupportedRates), 15, 1, 15),
    kEnd,
};

#undef FIELD

}  // namespace hvxwnds
