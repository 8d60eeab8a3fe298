// The numbers of IEEE 802.11 MAC frames that the air speaks: frame control types, subtypes and
// flags, header lengths, capability bits, element ids, status and reason codes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hvw::air {

enum class FrameType : std::uint8_t { kManagement = 0, kControl = 1, kData = 2 };

namespace subtype {
inline constexpr std::uint8_t kAssociationRequest = 0;
inline constexpr std::uint8_t kAssociationResponse = 1;
inline constexpr std::uint8_t kReassociationRequest = 2;
inline constexpr std::uint8_t kReassociationResponse = 3;
inline constexpr std::uint8_t kProbeRequest = 4;
inline constexpr std::uint8_t kProbeResponse = 5;
inline constexpr std::uint8_t kBeacon = 8;
inline constexpr std::uint8_t kDisassociation = 10;
inline constexpr std::uint8_t kAuthentication = 11;
inline constexpr std::uint8_t kDeauthentication = 12;
inline constexpr std::uint8_t kAck = 13;  // control
inline constexpr std::uint8_t kData = 0;  // data
}  // namespace subtype

// Second byte of the frame control field.
namespace fc_flag {
inline constexpr std::uint8_t kToDs = 0x01;
inline constexpr std::uint8_t kFromDs = 0x02;
inline constexpr std::uint8_t kMoreFragments = 0x04;
inline constexpr std::uint8_t kRetry = 0x08;
inline constexpr std::uint8_t kPowerManagement = 0x10;
inline constexpr std::uint8_t kMoreData = 0x20;
inline constexpr std::uint8_t kProtected = 0x40;  // the WEP bit
inline constexpr std::uint8_t kOrder = 0x80;
}  // namespace fc_flag

inline constexpr std::size_t kHeaderLength = 24;             // management and data, 3 addresses
inline constexpr std::size_t kFourAddressHeaderLength = 30;  // data with ToDS and FromDS
inline constexpr std::size_t kAckLength = 10;                // frame control, duration, RA
inline constexpr std::size_t kFcsLength = 4;
inline constexpr std::size_t kMaxSsidLength = 32;

namespace capability {
inline constexpr std::uint16_t kEss = 0x0001;
inline constexpr std::uint16_t kIbss = 0x0002;
inline constexpr std::uint16_t kPrivacy = 0x0010;
inline constexpr std::uint16_t kShortPreamble = 0x0020;
}  // namespace capability

namespace element_id {
inline constexpr std::uint8_t kSsid = 0;
inline constexpr std::uint8_t kSupportedRates = 1;
inline constexpr std::uint8_t kDsParameterSet = 3;
inline constexpr std::uint8_t kTim = 5;
inline constexpr std::uint8_t kIbssParameterSet = 6;
inline constexpr std::uint8_t kChallengeText = 16;
}  // namespace element_id

enum class AuthAlgorithm : std::uint16_t { kOpenSystem = 0, kSharedKey = 1 };

namespace status {
inline constexpr std::uint16_t kSuccess = 0;
inline constexpr std::uint16_t kUnspecified = 1;
inline constexpr std::uint16_t kUnsupportedAlgorithm = 13;
inline constexpr std::uint16_t kSequenceOutOfOrder = 14;
inline constexpr std::uint16_t kChallengeFailure = 15;
inline constexpr std::uint16_t kTooManyStations = 17;
}  // namespace status

namespace reason {
inline constexpr std::uint16_t kUnspecified = 1;
inline constexpr std::uint16_t kAuthenticationExpired = 2;
inline constexpr std::uint16_t kLeaving = 3;
inline constexpr std::uint16_t kNotAuthenticated = 6;  // class 2 frame from such a station
inline constexpr std::uint16_t kNotAssociated = 7;     // class 3 frame from such a station
inline constexpr std::uint16_t kDisassociatedLeaving = 8;
}  // namespace reason

// Rates in 500 kbit/s units as the supported-rates element carries them; bit 7 marks a basic rate.
inline constexpr std::uint8_t kBasicRateFlag = 0x80;

}  // namespace hvw::air
