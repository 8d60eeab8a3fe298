/*
 * Follows WEP keys from the stored settings to the card's records. A test stores setting strings
 * in a TestMachine, Start builds four keys from them, and the records on the card are compared
 * with keys worked out by the helpers here. The keys come from hex digits, from a plain
 * passphrase, or from an encoded text at the end of "ProfileID" that depends on a MAC address and
 * serial number. Settings must be stored before Start. The later tests change the adapter's state
 * through Run to check restarts, key removal and single key writes.
 */
#include "hvxwnds/wep_keys.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "hvxwnds/key_text_codec.h"
#include "hvxwnds/passphrase_keys.h"
#include "hvxwnds/restart.h"
#include "hvxwnds/stored_keys.h"
#include "record_ids.h"
#include "test_machine.h"

namespace hvxwnds::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Words = std::vector<std::uint16_t>;

// A key as the card's record holds it: little-endian words, zero-padded.
Words KeyWords(const Bytes& key) {
    // Rounds up, so a 5-byte key takes three words and a 13-byte key seven.
    Words words((key.size() + 1) / 2, 0);
    for (std::size_t i = 0; i < key.size(); ++i) {
        // Even bytes go into the low half of a word and odd bytes into the high half: {1, 2, 3, 4,
        // 5} becomes 0x0201, 0x0403, 0x0005.
        words[i / 2] |= static_cast<std::uint16_t>(key[i] << (i % 2 * 8));
    }
    return words;
}

// Reads the four slots from consecutive record ids. A record that does not exist is returned as an
// empty list, which stays distinct from a zero key, since a 5-byte zero key is three zero words.
std::array<Words, 4> CardKeys(const TestMachine& machine) {
    std::array<Words, 4> keys;
    for (std::uint16_t slot = 0; slot < 4; ++slot) {
        keys[slot] = machine.card.Inspect()
                         .Record(static_cast<std::uint16_t>(RID_DEFAULT_KEY0 + slot))
                         .value_or(Words{});
    }
    return keys;
}

// The expected records when one key fills all four slots, as with a long passphrase or with no
// stored keys.
std::array<Words, 4> Same(const Bytes& key) {
    return {KeyWords(key), KeyWords(key), KeyWords(key), KeyWords(key)};
}

// Cuts the four keys one after another from the material: slot k gets the bytes from k * length up
// to (k + 1) * length. The input must hold at least four keys; anything beyond is ignored, so 52
// bytes cut at length 5 use the first 20.
std::array<Words, 4> Consecutive(const Bytes& bytes, std::size_t length) {
    std::array<Words, 4> keys;
    for (std::size_t k = 0; k < 4; ++k) {
        keys[k] = KeyWords(Bytes(bytes.begin() + static_cast<long>(k * length),
                                 bytes.begin() + static_cast<long>((k + 1) * length)));
    }
    return keys;
}

// Neighbouring bytes differ, so a key cut at the wrong place or written to the wrong slot shows.
// Counting(20, 0x40) runs from 0x40 to 0x53.
Bytes Counting(std::size_t count, std::uint8_t first = 1) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>(first + i);
    }
    return bytes;
}

std::string Hex(const Bytes& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

// The expected keys come from the derivation function itself, so the cases using them check which
// passphrase the driver picks and where the keys go, not the derivation.
std::array<Words, 4> ShortPassphraseKeys(const std::string& passphrase) {
    const auto derived = DeriveShortPassphraseKeys(passphrase);
    std::array<Words, 4> keys;
    for (std::size_t k = 0; k < 4; ++k) {
        keys[k] = KeyWords(Bytes(derived.keys[k].begin(), derived.keys[k].end()));
    }
    return keys;
}

std::array<Words, 4> LongPassphraseKeys(const std::string& passphrase) {
    // The result is dereferenced unchecked, so the passphrase must be one that yields a key.
    const auto key = DeriveLongPassphraseKey(passphrase);
    return Same(Bytes(key->begin(), key->end()));
}

const hvw::card::CardProfile kCard = BridgeProfile();

// The two values an encoded key text depends on; decoding gives the material back when they equal
// those used for encoding.
struct Identity {
    std::array<std::uint8_t, 6> mac;
    std::array<std::uint8_t, 12> serial;
};

// Must agree with the card inside a default TestMachine, or the adapter-bound cases below would
// decode to other bytes. The first 12 characters of the serial number take part.
Identity CardIdentity() {
    Identity identity{kCard.mac_address, {}};
    std::copy_n(kCard.serial_number.begin(), 12, identity.serial.begin());
    return identity;
}

// The 108-character text the configuration applet stores for 52 bytes of material.
std::string KeyText(Bytes material, const Identity& identity) {
    // The codec works in a block of the key cache's type, which InitKeyTextCodec has to prepare
    // before any encoding or decoding.
    WepKeyCache block;
    InitKeyTextCodec(block);
    // Encoding happens in place, so the material is first extended with zeros to the full size of
    // the buffer that will hold the longer text.
    material.resize(kKeyTextBufferSize, 0);
    std::vector<char> buffer(material.begin(), material.end());
    EXPECT_TRUE(EncodeKeyText(block, identity.mac, identity.serial, buffer));
    return std::string(buffer.data(), kKeyTextLength);
}

std::string ProfileId(const std::string& key_text) {
    std::string path = R"(Software\Halvex Corporation\HVW2410A\Profiles\Office)";
    // The key text begins at a fixed offset, so the path is padded with spaces to exactly that
    // width; without the padding the driver would look for the text in the wrong place.
    path.resize(kProfileIdPathLength, ' ');
    return path + key_text;
}

// A mode character and filler, as stored in "DefaultKeys" or "EsarHpsSap".
std::string ModeValue(char mode) {
    // Just the first character carries meaning, but the value has the full length of a key text.
    // The cases below pair 'l' with texts made for the card's own identity and 'm' with texts made
    // for kZeroIdentity.
    return mode + std::string(kKeyTextLength - 1, 'H');
}

// Zero bytes fill the material behind the passphrase and mark its end. A passphrase of 52
// characters leaves no room for one, so its end is then the end of the material.
Bytes Material(const std::string& passphrase) {
    Bytes material(passphrase.begin(), passphrase.end());
    material.resize(kKeyMaterialSize, 0);
    return material;
}

const Identity kZeroIdentity{};
const Identity kOtherIdentity{{0x02, 0, 0, 0, 0, 0x99}, {'X'}};

// One set of stored settings with the outcome expected on the card: the contents of the four key
// records and the default key id, which counts from 0.
struct KeyCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> values;
    std::array<Words, 4> keys;
    USHORT default_key_id;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of a dump of its bytes.
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

class KeySource : public ::testing::TestWithParam<KeyCase> {};

// The card receives the four keys and the default key id the stored settings give.
TEST_P(KeySource, WritesTheStoredKeys) {
    const KeyCase& c = GetParam();
    TestMachine machine;
    for (const auto& [name, value] : c.values) {
        machine.SetString(name, value);
    }
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    EXPECT_EQ(CardKeys(machine), c.keys);
    EXPECT_EQ(machine.card.Inspect().Record(RID_DEFAULT_KEY_ID), Words{c.default_key_id});
    EXPECT_TRUE(machine.host.ErrorLog().empty());
    // Records that the keys now stand in the slots; the restart test below depends on this flag.
    EXPECT_EQ(machine.Adapter().keys.keys_built, 1);
}

const std::string kPass = "correct horse";

// "WepReq" 1 gives 5-byte keys and 6 gives 13-byte keys. "DefaultKeyId" counts from 1, so "3" is
// expected as 2 on the card. With a passphrase that setting has no effect: short keys take the id
// from the low two bits of the first character, so 'c' (0x63) gives 3 and 'p' (0x70) gives 0,
// while long keys use 0, all slots being equal. A usable passphrase wins over "DefaultKeys", but a
// single character does not count as one.
INSTANTIATE_TEST_SUITE_P(
    Sources, KeySource,
    ::testing::Values(
        KeyCase{"HexShortKeys",
                {{"WepReq", "1"}, {"DefaultKeys", Hex(Counting(20))}, {"DefaultKeyId", "3"}},
                Consecutive(Counting(20), 5),
                2},
        KeyCase{"HexLongKeys",
                {{"WepReq", "6"}, {"DefaultKeys", Hex(Counting(52))}},
                Consecutive(Counting(52), 13),
                0},
        KeyCase{"HexOddLastDigitUnused",
                {{"WepReq", "1"}, {"DefaultKeys", Hex(Counting(20)) + "f"}},
                Consecutive(Counting(20), 5),
                0},
        KeyCase{"HexUpperCase",
                {{"WepReq", "1"}, {"DefaultKeys", "ABCDEF0123" + std::string(30, '0')}},
                Consecutive(Bytes{0xAB, 0xCD, 0xEF, 0x01, 0x23, 0, 0, 0, 0, 0,
                                  0,    0,    0,    0,    0,    0, 0, 0, 0, 0},
                            5),
                0},
        KeyCase{"HexNonDigitsCountZero",
                {{"WepReq", "1"}, {"DefaultKeys", "zz1g" + Hex(Counting(18, 3))}},
                Consecutive(
                    [] {
                        // Digits are read in pairs and a character that is no hex digit counts as
                        // zero: "zz" gives 0x00 and "1g" gives 0x10. The remaining 18 bytes carry
                        // on from 3, so the first two alone differ from plain counting.
                        Bytes b = Counting(20, 1);
                        b[0] = 0x00;
                        b[1] = 0x10;
                        return b;
                    }(),
                    5),
                0},
        KeyCase{"HexShortLeavesZerosNotProfileText",
                {{"WepReq", "1"},
                 {"DefaultKeys", "0102"},
                 {"ProfileID", ProfileId(std::string(108, 'Q'))}},
                Consecutive(
                    [] {
                        // Four digits fill two bytes, and the other 18 must be zero even though
                        // "ProfileID" also holds a text.
                        Bytes b(20, 0);
                        b[0] = 1;
                        b[1] = 2;
                        return b;
                    }(),
                    5),
                0},
        KeyCase{"HexLongerThanTheWorkArea",
                {{"WepReq", "1"}, {"DefaultKeys", Hex(Counting(20)) + std::string(600, '7')}},
                Consecutive(Counting(20), 5),
                0},
        KeyCase{"NoKeysStoredGivesZeroKeys", {{"WepReq", "1"}}, Same(Bytes(5, 0)), 0},
        KeyCase{"PlainPassphraseShortKeys",
                {{"WepReq", "1"}, {"EsarHpsSap", kPass}, {"DefaultKeyId", "1"}},
                ShortPassphraseKeys(kPass),
                static_cast<USHORT>('c' & 3)},
        KeyCase{"PlainPassphraseLongKeys",
                {{"WepReq", "6"}, {"EsarHpsSap", kPass}, {"DefaultKeyId", "4"}},
                LongPassphraseKeys(kPass),
                0},
        KeyCase{"PassphraseOf64Bytes",
                {{"WepReq", "6"}, {"EsarHpsSap", std::string(64, 'k')}},
                LongPassphraseKeys(std::string(64, 'k')),
                0},
        KeyCase{"PassphraseLongerThanTheWorkAreaKeeps219",
                {{"WepReq", "1"}, {"EsarHpsSap", std::string(300, 'p')}},
                ShortPassphraseKeys(std::string(219, 'p')),
                static_cast<USHORT>('p' & 3)},
        KeyCase{"OneCharacterPassphraseIsIgnored",
                {{"WepReq", "1"}, {"EsarHpsSap", "x"}, {"DefaultKeys", Hex(Counting(20))}},
                Consecutive(Counting(20), 5),
                0},
        KeyCase{"AdapterBoundKeys",
                {{"WepReq", "1"},
                 {"DefaultKeys", ModeValue('l')},
                 {"ProfileID", ProfileId(KeyText(Counting(52, 0x40), CardIdentity()))}},
                Consecutive(Counting(20, 0x40), 5),
                0},
        KeyCase{"AdapterBoundLongKeys",
                {{"WepReq", "6"},
                 {"DefaultKeys", ModeValue('l')},
                 {"ProfileID", ProfileId(KeyText(Counting(52, 0x40), CardIdentity()))}},
                Consecutive(Counting(52, 0x40), 13),
                0},
        KeyCase{"ZeroIdentityKeys",
                {{"WepReq", "1"},
                 {"DefaultKeys", ModeValue('m')},
                 {"ProfileID", ProfileId(KeyText(Counting(52, 0x80), kZeroIdentity))}},
                Consecutive(Counting(20, 0x80), 5),
                0},
        KeyCase{"AdapterBoundPassphrase",
                {{"WepReq", "1"},
                 {"EsarHpsSap", ModeValue('l')},
                 {"DefaultKeys", ModeValue('l')},
                 {"ProfileID", ProfileId(KeyText(Material(kPass), CardIdentity()))}},
                ShortPassphraseKeys(kPass),
                static_cast<USHORT>('c' & 3)},
        KeyCase{"ZeroIdentityLongPassphrase",
                {{"WepReq", "6"},
                 {"EsarHpsSap", ModeValue('m')},
                 {"ProfileID", ProfileId(KeyText(Material(kPass), kZeroIdentity))}},
                LongPassphraseKeys(kPass),
                0},
        KeyCase{"PassphraseOf52CharactersWithoutTerminator",
                {{"WepReq", "1"},
                 {"EsarHpsSap", ModeValue('l')},
                 {"ProfileID", ProfileId(KeyText(Material(std::string(52, 'w')), CardIdentity()))}},
                ShortPassphraseKeys(std::string(52, 'w')),
                static_cast<USHORT>('w' & 3)}),
    [](const auto& info) { return std::string(info.param.name); });

// What the work area holds after decoding `text` the way the driver does: the material, the
// bytes without meaning, then the rest of the text.
std::string DecodedPassphrase(const std::string& text, const Identity& identity) {
    // The same space the text has in the driver's work area behind the path, zeroed so that a
    // shorter text is followed by zeros.
    std::vector<char> area(kKeyTextWorkAreaBytes - kProfileIdPathLength, 0);
    std::copy(text.begin(), text.end(), area.begin());
    WepKeyCache block;
    InitKeyTextCodec(block);
    DecodeKeyText(block, identity.mac, identity.serial, area);
    std::size_t length = 0;
    // The limit is tested before the byte is read. It matters when the material holds no zero,
    // since the bytes behind it are leftovers of the decoding and not part of the passphrase.
    while (length < kKeyMaterialSize && area[length] != 0) {
        ++length;
    }
    return std::string(area.data(), length);
}

// A text made for another adapter decodes into meaningless bytes; the passphrase taken from them
// never reaches past the key material, however few zero bytes they hold.
TEST(KeyText, ForeignPassphraseStaysWithinTheMaterial) {
    // 51 characters leave one zero byte at the end of the material, but decoding with a different
    // identity need not bring that zero back.
    const std::string text = KeyText(Material(std::string(51, 'z')), kOtherIdentity);
    TestMachine machine;
    machine.SetString("WepReq", "1");
    machine.SetString("EsarHpsSap", ModeValue('l'));
    machine.SetString("ProfileID", ProfileId(text));
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    // Decoded with the identity of the card in the machine, not the one the text was made for,
    // because that is what the driver has to work with.
    const std::string passphrase = DecodedPassphrase(text, CardIdentity());
    EXPECT_LE(passphrase.size(), kKeyMaterialSize);
    // A driver that read on past the material would derive its keys from a longer passphrase, and
    // the records would differ.
    EXPECT_EQ(CardKeys(machine), ShortPassphraseKeys(passphrase));
}

// A "ProfileID" filling the whole work area leaves its text without a terminator; decoding
// stops at the work area's end, and what follows the text does not disturb the keys.
TEST(KeyText, TextWithoutTerminatorFillsTheWorkArea) {
    const std::string text = KeyText(Counting(52, 0x10), CardIdentity());
    TestMachine machine;
    machine.SetString("WepReq", "1");
    machine.SetString("DefaultKeys", ModeValue('l'));
    // The extra characters follow the 108 of the real text directly, with no zero in between.
    machine.SetString("ProfileID", ProfileId(text + std::string(200, 'J')));
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    EXPECT_EQ(CardKeys(machine), Consecutive(Counting(20, 0x10), 5));
}

TEST(KeyBuild, FirmwareWithoutWepGetsNothing) {
    hvw::card::CardProfile profile = BridgeProfile();
    // The settings are ones that give keys on a card with WEP, so this switch in the profile is
    // what keeps them from being written.
    profile.privacy_implemented = false;
    TestMachine machine(profile);
    machine.SetString("WepReq", "1");
    machine.SetString("DefaultKeys", Hex(Counting(20)));
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    // The record must not exist at all; a zero key or an empty record would fail here.
    EXPECT_FALSE(machine.card.Inspect().Record(RID_DEFAULT_KEY0));
    EXPECT_FALSE(machine.card.Inspect().Record(RID_WEP_FLAGS));
    EXPECT_EQ(machine.Adapter().keys.keys_built, 0);
    // Only the shared-key authentication that WEP asks for is refused.
    EXPECT_EQ(machine.ErrorValues(NDIS_ERROR_CODE_HARDWARE_FAILURE),
              (std::vector<std::vector<ULONG>>{{0x8000, 0, 9, 1}}));
}

// Once built, a restart writes the slots as they stand; a reload builds them again from the
// stored text, not from what the last decode left behind.
TEST(KeyBuild, RestartRewritesTheSlotsAndAReloadDecodesAgain) {
    TestMachine machine;
    machine.SetString("WepReq", "1");
    machine.SetString("DefaultKeys", ModeValue('l'));
    machine.SetString("ProfileID", ProfileId(KeyText(Counting(52, 0x40), CardIdentity())));
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    machine.Run([](AdapterContext& a) {
        // Changes the slot directly in the adapter's state, behind the back of the stored text, so
        // the card shows which of the two a restart used. keys_built is still 1 at this point.
        a.keys.key_slots[2].key[0] = 0xEE;
        a.keys.default_key_index = 3;
        ASSERT_TRUE(RestartMac(a));
    });
    auto changed = Consecutive(Counting(20, 0x40), 5);
    // Slot 2 starts at byte 10 of the material, 0x40 + 10 = 0x4A, and that first byte is the one
    // replaced by 0xEE.
    changed[2] = KeyWords({0xEE, 0x4B, 0x4C, 0x4D, 0x4E});
    EXPECT_EQ(CardKeys(machine), changed);
    EXPECT_EQ(machine.card.Inspect().Record(RID_DEFAULT_KEY_ID), Words{3});

    machine.Run([](AdapterContext& a) {
        // Clearing this flag is what makes the next restart build the keys anew instead of writing
        // the slots as they are.
        a.keys.keys_built = 0;
        a.keys.default_key_index = 0;
        ASSERT_TRUE(RestartMac(a));
    });
    // The 0xEE is gone, so the keys came from the stored text. Decoding a second time gives the
    // same result, which it would not if the first pass had used up its source.
    EXPECT_EQ(CardKeys(machine), Consecutive(Counting(20, 0x40), 5));
}

// Stored settings and the single word expected in the flags record after the start.
struct FlagsCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> values;
    std::uint16_t flags;
};

void PrintTo(const FlagsCase& c, std::ostream* out) {
    *out << c.name;
}

class WepFlags : public ::testing::TestWithParam<FlagsCase> {};

TEST_P(WepFlags, FollowTheParameters) {
    TestMachine machine;
    for (const auto& [name, value] : GetParam().values) {
        machine.SetString(name, value);
    }
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    // The record is optional, so a missing record fails the comparison too, even where the
    // expected word is 0.
    EXPECT_EQ(machine.card.Inspect().Record(RID_WEP_FLAGS), Words{GetParam().flags});
}

// With WEP off, leaving both directions of the cipher to the driver gives 0x90, and turning WEP on
// adds 0x01. With the cipher on the card those high bits are clear, and WEP on gives 0x03 instead.
// "WEPFactor" 3 adds 0x60, that is 3 << 5, turning 0x91 into 0xF1.
INSTANTIATE_TEST_SUITE_P(
    Parameters, WepFlags,
    ::testing::Values(
        FlagsCase{"OffWithDriverCrypto", {}, 0x90},
        FlagsCase{"OnWithDriverCrypto", {{"WepReq", "1"}}, 0x91},
        FlagsCase{"OnWithCardCryptoExcludes",
                  {{"WepReq", "1"}, {"DecryptInDriver", "0"}, {"EncryptInDriver", "0"}},
                  0x03},
        FlagsCase{"FactorBits", {{"WepReq", "6"}, {"WEPFactor", "3"}}, 0xF1},
        FlagsCase{"OffWithCardCrypto", {{"DecryptInDriver", "0"}, {"EncryptInDriver", "0"}}, 0x00}),
    [](const auto& info) { return std::string(info.param.name); });

// The first refused write ends the build: WEP is off until the next configuration, and the slot
// whose key the card refused is not counted as present.
TEST(KeyBuild, RefusedKeyStopsTheBuild) {
    TestMachine machine;
    machine.SetString("WepReq", "1");
    machine.SetString("DefaultKeys", Hex(Counting(20)));
    // Slot 0 is accepted and slot 1 refused, so the test can tell written, refused and untried
    // slots apart. The fault must be in place before Start, which still succeeds.
    machine.card.Faults().refused_record_writes.insert(RID_DEFAULT_KEY0 + 1);
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    EXPECT_EQ(machine.ErrorValues(NDIS_ERROR_CODE_HARDWARE_FAILURE),
              (std::vector<std::vector<ULONG>>{{0x2000, 0, 9, 1}}));
    const AdapterContext& adapter = machine.Adapter();
    EXPECT_EQ(adapter.card.wep_capable, 0);
    EXPECT_EQ(adapter.keys.key_slots[0].present, 1);
    EXPECT_EQ(adapter.keys.key_slots[1].present, 0);
    EXPECT_EQ(adapter.keys.key_slots[2].present, 0);  // not tried
    // An empty record, not a missing one: this card has the record, but no key was written to it.
    EXPECT_EQ(machine.card.Inspect().Record(RID_DEFAULT_KEY0 + 2), Words{});
    // "WepReq" asked for WEP, yet the flags are written as 0 because the failed build cleared
    // wep_capable.
    EXPECT_EQ(machine.card.Inspect().Record(RID_WEP_FLAGS), Words{0});
}

TEST(KeyRecords, RemoveKeyClearsItsPresenceBit) {
    TestMachine machine;
    machine.SetString("WepReq", "1");
    machine.SetString("DefaultKeys", Hex(Counting(20)));
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    machine.Run([](AdapterContext& a) {
        // Set by hand so that the check after RemoveKey shows the call clearing it.
        a.keys.encryption_seen = 1;
        EXPECT_TRUE(RemoveKey(a, 1));
        EXPECT_EQ(a.keys.encryption_seen, 0);
        EXPECT_EQ(a.keys.key_slots[1].present, 0);
    });
    // Bit n stands for slot n, so removing key 1 turns 0b1111 into 0b1101.
    EXPECT_EQ(machine.card.Inspect().Record(RID_KEY_PRESENCE), Words{0b1101});
    // The removed key is overwritten with zeros at its 5-byte size, three words, so the old key
    // does not stay on the card.
    EXPECT_EQ(machine.card.Inspect().Record(RID_DEFAULT_KEY0 + 1), Words(3, 0));
}

TEST(KeyRecords, DefaultKeyIdSetsTheTransmitKeyIdByte) {
    TestMachine machine;
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    machine.Run([](AdapterContext& a) {
        EXPECT_TRUE(SetDefaultKeyId(a, 2));
        // The key id sits in the top two bits of the byte that follows the IV in a WEP frame: 2 <<
        // 6 is 0x80.
        EXPECT_EQ(a.transmit.tx_key_id_byte, 0x80);
        EXPECT_EQ(a.keys.default_key_index, 2);
        const UCHAR key[13] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
        EXPECT_TRUE(SetDefaultKey(a, 3, key, 13));
        // Slots run from 0 to 3, so 4 is refused.
        EXPECT_FALSE(SetDefaultKey(a, 4, key, 5));
        // The slot is valid here, so it is the length of 16 that is refused.
        EXPECT_FALSE(SetDefaultKey(a, 0, key, 16));
    });
    EXPECT_EQ(machine.card.Inspect().Record(RID_DEFAULT_KEY_ID), Words{2});
    // The slot 3 record still holds the 13-byte key, so the two refused calls left it alone.
    EXPECT_EQ(machine.card.Inspect().Record(RID_DEFAULT_KEY0 + 3), KeyWords(Counting(13)));
}

}  // namespace
}  // namespace hvxwnds::testing
