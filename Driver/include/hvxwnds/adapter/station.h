#pragma once

// The adapter record's station parameters: what the station table read from the registry (some
// of it changed later by requests and by joining a network), the port type they give, and the
// station's addresses.

#include "hvxwnds/adapter/mac_address.h"
#include "ndis/ndis.h"

namespace hvxwnds {

// A text the parameter reader allocated: length in characters (8-bit texts) or bytes (UTF-16
// texts), capacity in bytes.
struct CountedText {
    USHORT length;
    USHORT capacity;
    UCHAR* text;
};

struct StationParameters {
    UCHAR RunningWin9X;
    USHORT APDensity;
    ULONG DSChannel;
    UCHAR NetworkType;
    ULONG RTSThresh;
    ULONG FragThresh;
    CountedText desired_ssid;
    CountedText station_name;
    ULONG TxRate;
    CountedText VendorDesc;
    USHORT PSMode;
    UCHAR Encapsulation;
    UCHAR WepReq;
    UCHAR DefaultKeyId;
    CountedText DefaultKeys;
    CountedText ProfileID;
    CountedText EsarHpsSap;
    USHORT ATIMWindow;
    USHORT ListenInterval;
    USHORT AuthentAlg;
    UCHAR DecryptInDriver;
    UCHAR EncryptInDriver;
    USHORT WEPFactor;
    USHORT PreambleMode;
    UCHAR UseAuxPortPatch;
    ULONG EnableRadio;
    UCHAR IBSSInDriver;
    USHORT BeaconPeriod;
    USHORT BasicRates;
    USHORT SupportedRates;

    ULONG port_type;  // 0, 1, 3 or 4, from NetworkType and IBSSInDriver

    UCHAR current_mac_address[kMacAddressBytes];
    UCHAR override_mac_address[kMacAddressBytes];  // NetworkAddress; all zero: none
};

}  // namespace hvxwnds
