/*
 * Verifies the driver's MD5 against published digests and against OpenSSL. Each digest follows the
 * sequence Md5Init, any number of Md5Update calls, then Md5Final, which also wipes the context.
 * Digest feeds the message at once, DigestInPieces splits it, and both must agree with PeerDigest
 * whatever the length or the split.
 */
#include "hvxwnds/md5.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <string>

#include "test_bytes.h"

namespace hvxwnds {
namespace {

using testutil::AsBytes;
using testutil::Bytes;
using testutil::FromHex;
using testutil::RandomBytes;

Bytes Digest(std::span<const std::uint8_t> data) {
    Md5Context context;
    Md5Init(context);
    Md5Update(context, data);
    Md5Digest digest;
    Md5Final(digest, context);
    return Bytes(digest.begin(), digest.end());
}

// The last piece is cut to what remains. The piece size must not be zero, or the loop would never
// advance.
Bytes DigestInPieces(std::span<const std::uint8_t> data, std::size_t piece) {
    Md5Context context;
    Md5Init(context);
    for (std::size_t at = 0; at < data.size(); at += piece) {
        Md5Update(context, data.subspan(at, std::min(piece, data.size() - at)));
    }
    Md5Digest digest;
    Md5Final(digest, context);
    return Bytes(digest.begin(), digest.end());
}

Bytes PeerDigest(std::span<const std::uint8_t> data) {
    Bytes digest(16);
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_md5(), nullptr);
    return digest;
}

TEST(Md5Test, ReproducesTheRfc1321Suite) {
    const struct {
        std::string message;
        const char* digest;
    } suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& entry : suite) {
        EXPECT_EQ(Digest(AsBytes(entry.message)), FromHex(entry.digest)) << entry.message;
    }
}

TEST(Md5Test, AwkwardPiecesGiveTheSameDigest) {
    // This makes 337 bytes, five full blocks and 17 more. The piece sizes lie around the 56-byte
    // padding limit and the 64-byte block, so the internal buffer is left partly full, exactly
    // full and overrun.
    const auto data = RandomBytes(64 * 5 + 17, 3);
    const auto whole = PeerDigest(data);
    for (const std::size_t piece : {1, 55, 56, 63, 64, 65}) {
        EXPECT_EQ(DigestInPieces(data, piece), whole) << "pieces of " << piece;
        // A message of exactly one block needs a second block made of nothing but padding and
        // length.
        EXPECT_EQ(DigestInPieces(std::span(data).first(64), piece),
                  PeerDigest(std::span(data).first(64)))
            << "64 bytes in pieces of " << piece;
    }
}

// Padding changes shape at 56 bytes and at every block boundary.
TEST(Md5Test, MatchesOpenSslForEveryLengthUpToThreeBlocks) {
    // Three blocks are 192 bytes, so 200 also covers the first lengths beyond the third boundary.
    const auto data = RandomBytes(200, 4);
    for (std::size_t length = 0; length <= data.size(); ++length) {
        const auto message = std::span(data).first(length);
        EXPECT_EQ(Digest(message), PeerDigest(message)) << "length " << length;
    }
}

TEST(Md5Test, FinalLeavesTheContextZero) {
    Md5Context context;
    Md5Init(context);
    Md5Update(context, AsBytes("some secret passphrase"));
    Md5Digest digest;
    Md5Final(digest, context);
    // Looks at the raw bytes of the whole object, so message data left in the block buffer would
    // be found as well as leftover state or counts.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&context);
    EXPECT_TRUE(std::all_of(bytes, bytes + sizeof(context), [](std::uint8_t b) { return b == 0; }));
}

}  // namespace
}  // namespace hvxwnds
