#pragma once

// The stored form of WEP keys and passphrases: 52 bytes of key material through five RC4 layers
// keyed by the adapter's MAC address and serial number, written as 108 characters of
// KeyTextAlphabet. The stored form is shared with stored settings and the configuration applet:
// its result must never change.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "hvxwnds/wep_key_cache.h"

namespace hvxwnds {

inline constexpr std::size_t kKeyMaterialSize = 52;
inline constexpr std::size_t kKeyTextLength = 108;
inline constexpr std::size_t kKeyTextBufferSize = 110;
// What decoding leaves at the start of its buffer: the key material and 4 bytes without meaning.
inline constexpr std::size_t kDecodedKeyTextSize = 56;
// "ProfileID" holds the profile key path blank-padded to this many characters, then the key text.
inline constexpr std::size_t kProfileIdPathLength = 128;

inline constexpr std::size_t kMacAddressLength = 6;
inline constexpr std::size_t kSerialNumberLength = 12;
using MacAddressBytes = std::span<const std::uint8_t, kMacAddressLength>;
using SerialNumberBytes = std::span<const std::uint8_t, kSerialNumberLength>;
inline constexpr std::array<std::uint8_t, kMacAddressLength> kZeroMacAddress{};
inline constexpr std::array<std::uint8_t, kSerialNumberLength> kZeroSerialNumber{};

// First character of "EsarHpsSap" or "DefaultKeys"; any other character marks the plain form.
inline constexpr char kKeyTextModeAdapter = 'l';       // made with this adapter's identity
inline constexpr char kKeyTextModeZeroIdentity = 'm';  // made with an all-zero identity

enum class KeyTextMode { Plain, Adapter, ZeroIdentity };

KeyTextMode KeyTextModeOf(char modeCharacter);

// Readies a block for the codec; returns its entry count.
std::uint16_t InitKeyTextCodec(WepKeyCache& block);

// On entry buffer starts with the 52 bytes of key material; on return it holds the 108-character
// key text and a terminating zero. False, and the buffer untouched, when it holds fewer than
// kKeyTextBufferSize bytes.
bool EncodeKeyText(WepKeyCache& block, MacAddressBytes mac, SerialNumberBytes serial,
                   std::span<char> buffer);

// On entry buffer holds a key text, ended by a zero or by the buffer's end; a short text decodes
// from what is there, characters outside the alphabet count as 0. On return the buffer starts with
// the key material and 4 bytes without meaning (as much of them as fits); the rest keeps the text.
// A text made with another identity or mode decodes silently into wrong bytes.
void DecodeKeyText(WepKeyCache& block, MacAddressBytes mac, SerialNumberBytes serial,
                   std::span<char> buffer);

}  // namespace hvxwnds
