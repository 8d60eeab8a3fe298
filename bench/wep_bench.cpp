// The WEP engine and MD5 side by side with OpenSSL (RC4, MD5) and zlib (CRC-32) doing the same
// work; the summary at the end gives our time over the peer's for each pair.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/rc4.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "hvxwnds/md5.h"
#include "hvxwnds/wep.h"
#include "ratio_report.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Iv = std::array<std::uint8_t, hvxwnds::kWepIvLength>;

// Both key lengths the benchmarks register, 5 and 13, are taken as prefixes of this one array, so
// 13 bytes is the longest key available.
constexpr std::array<std::uint8_t, 13> kKey{0x3A, 0x91, 0x07, 0xC4, 0x5D, 0xE2, 0x18,
                                            0x6F, 0xB0, 0x24, 0x99, 0x4E, 0x71};
constexpr std::size_t kFrameCount = 256;  // distinct IVs cycled by the fresh-IV runs

// Fresh changes the IV from frame to frame and so asks for a new RC4 key schedule each time;
// Repeating keeps one IV, so a kept schedule can be used again.
enum class Ivs { Fresh, Repeating };

// The IV depends on the frame number alone, so encryption and decryption arrive at the same one
// independently. Fresh frame 300 gives n = 44 and the IV {44, 0, 0x5C}; Repeating gives {0, 0,
// 0x5C} for every frame.
Iv IvOf(std::size_t frame, Ivs ivs) {
    const std::size_t n = ivs == Ivs::Fresh ? frame % kFrameCount : 0;
    return {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8), 0x5C};
}

// keyLength must not exceed the 13 bytes of kKey, because first() requires that many elements. The
// span views static storage, so it stays valid for the whole run.
std::span<const std::uint8_t> KeyOfLength(std::int64_t keyLength) {
    return std::span(kKey).first(static_cast<std::size_t>(keyLength));
}

// A fixed pattern (3, 10, 17, ...) wrapping modulo 256, so our side and the peer work on identical
// bytes in every run.
Bytes Plaintext(std::size_t length) {
    Bytes bytes(length);
    for (std::size_t k = 0; k < length; ++k) {
        bytes[k] = static_cast<std::uint8_t>(k * 7 + 3);
    }
    return bytes;
}

// The peer's WEP: OpenSSL's RC4 keyed by IV and key, zlib's CRC-32 as ICV.
struct PeerWep {
    // The state right after keying, before any keystream is drawn. RC4 changes the state it works
    // on, so each frame runs on a copy. It holds nothing meaningful until scheduled is true.
    RC4_KEY schedule;
    Iv scheduledIv{};
    bool scheduled = false;

    // With a repeating IV the peer keeps its schedule and copies it, as our cache does.
    void Schedule(std::span<const std::uint8_t> key, const Iv& iv, RC4_KEY& working, Ivs ivs) {
        // Only the IV is compared, not the key, so one PeerWep must stay with one key; each
        // benchmark creates its own and uses a single key throughout.
        if (ivs == Ivs::Repeating && scheduled && iv == scheduledIv) {
            working = schedule;
            return;
        }
        // The RC4 key is the 3 IV bytes followed by the secret key: 8 bytes for a 5-byte key, 16
        // for a 13-byte one. The array has room for secret keys of up to 16 bytes.
        std::array<std::uint8_t, 3 + 16> cipherKey{};
        std::memcpy(cipherKey.data(), iv.data(), iv.size());
        std::memcpy(cipherKey.data() + 3, key.data(), key.size());
        RC4_set_key(&working, static_cast<int>(3 + key.size()), cipherKey.data());
        // The copy has to be taken here, before the caller's first RC4 call advances the working
        // state.
        schedule = working;
        scheduledIv = iv;
        scheduled = true;
    }

    // The output needs room for input.size() + 4 bytes: the encrypted data, then the encrypted
    // ICV.
    void Encrypt(std::span<const std::uint8_t> key, const Iv& iv, const Bytes& input, Bytes& output,
                 Ivs ivs) {
        RC4_KEY working;
        Schedule(key, iv, working, ivs);
        const std::uint32_t icv = crc32(0, input.data(), static_cast<uInt>(input.size()));
        RC4(&working, input.size(), input.data(), output.data());
        std::uint8_t icvBytes[4] = {
            static_cast<std::uint8_t>(icv), static_cast<std::uint8_t>(icv >> 8),
            static_cast<std::uint8_t>(icv >> 16), static_cast<std::uint8_t>(icv >> 24)};
        // Continues on the same working state, so the ICV is encrypted with the keystream bytes
        // that follow those used for the data.
        RC4(&working, 4, icvBytes, output.data() + input.size());
    }

    // The input must hold at least the 4 ICV bytes, or the subtraction below wraps around. A
    // 1504-byte frame yields 1500 bytes of data.
    bool Decrypt(std::span<const std::uint8_t> key, const Iv& iv, const Bytes& input, Bytes& output,
                 Ivs ivs) {
        RC4_KEY working;
        Schedule(key, iv, working, ivs);
        const std::size_t dataLength = input.size() - 4;
        RC4(&working, dataLength, input.data(), output.data());
        std::uint8_t icvBytes[4];
        RC4(&working, 4, input.data() + dataLength, icvBytes);
        // Least significant byte first, so 78 56 34 12 becomes 0x12345678. The last byte is
        // widened before its shift because a value of 0x80 or more would reach the sign bit of an
        // int.
        const std::uint32_t icv =
            icvBytes[0] | icvBytes[1] << 8 | icvBytes[2] << 16 | std::uint32_t{icvBytes[3]} << 24;
        return icv == crc32(0, output.data(), static_cast<uInt>(dataLength));
    }
};

// Ciphertexts of one plaintext under every IV a run uses.
std::vector<Bytes> Frames(std::span<const std::uint8_t> key, std::size_t length, Ivs ivs) {
    // Both decrypt benchmarks take their input from here, so the peer also checks that it agrees
    // with our encryption. With a repeating IV all the frames come out identical.
    hvxwnds::WepKeyCache block;
    hvxwnds::InitWepKeyCache(block);
    const Bytes plaintext = Plaintext(length);
    std::vector<Bytes> frames;
    for (std::size_t n = 0; n < kFrameCount; ++n) {
        Bytes frame(length + 4);
        // The conventional all-ones start of CRC-32, set anew for each frame. zlib's crc32 takes 0
        // instead because it does the inversion itself.
        std::uint32_t crc = 0xFFFFFFFF;
        hvxwnds::WepEncrypt(block, key, IvOf(n, ivs), plaintext, frame, crc, true);
        frames.push_back(std::move(frame));
    }
    return frames;
}

// Arguments: frame length, key length, IVs (0 fresh, 1 repeating).
Ivs IvsOf(const benchmark::State& state) {
    return state.range(2) == 0 ? Ivs::Fresh : Ivs::Repeating;
}

void OursEncrypt(benchmark::State& state) {
    // Set up outside the timed loop and kept across iterations, so a schedule cached for a
    // repeating IV can serve the following frames.
    hvxwnds::WepKeyCache block;
    hvxwnds::InitWepKeyCache(block);
    const auto key = KeyOfLength(state.range(1));
    const Bytes plaintext = Plaintext(static_cast<std::size_t>(state.range(0)));
    Bytes frame(plaintext.size() + 4);
    std::size_t n = 0;
    for (auto _ : state) {
        std::uint32_t crc = 0xFFFFFFFF;
        hvxwnds::WepEncrypt(block, key, IvOf(n++, IvsOf(state)), plaintext, frame, crc, true);
        benchmark::DoNotOptimize(frame.data());
    }
    // Throughput counts plaintext only; the 4 ICV bytes are left out on both sides.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * plaintext.size()));
}

void PeerEncrypt(benchmark::State& state) {
    PeerWep peer;
    const auto key = KeyOfLength(state.range(1));
    const Bytes plaintext = Plaintext(static_cast<std::size_t>(state.range(0)));
    Bytes frame(plaintext.size() + 4);
    std::size_t n = 0;
    for (auto _ : state) {
        peer.Encrypt(key, IvOf(n++, IvsOf(state)), plaintext, frame, IvsOf(state));
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * plaintext.size()));
}

void OursDecrypt(benchmark::State& state) {
    hvxwnds::WepKeyCache block;
    hvxwnds::InitWepKeyCache(block);
    const auto key = KeyOfLength(state.range(1));
    const auto length = static_cast<std::size_t>(state.range(0));
    const auto frames = Frames(key, length, IvsOf(state));
    Bytes plaintext(length);
    std::size_t n = 0;
    std::size_t failures = 0;
    for (auto _ : state) {
        std::uint32_t crc = 0xFFFFFFFF;
        // The IV and the frame must come from the same n: at n = 300 both use entry 44. Failures
        // are summed and reported after the loop, which keeps reporting out of the timing.
        failures += !hvxwnds::WepDecrypt(block, key, IvOf(n, IvsOf(state)), frames[n % kFrameCount],
                                         plaintext, crc, true);
        ++n;
        benchmark::DoNotOptimize(plaintext.data());
    }
    if (failures != 0) {
        state.SkipWithError("ICV mismatch");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * length));
}

void PeerDecrypt(benchmark::State& state) {
    PeerWep peer;
    const auto key = KeyOfLength(state.range(1));
    const auto length = static_cast<std::size_t>(state.range(0));
    const auto frames = Frames(key, length, IvsOf(state));
    Bytes plaintext(length);
    std::size_t n = 0;
    std::size_t failures = 0;
    for (auto _ : state) {
        failures += !peer.Decrypt(key, IvOf(n, IvsOf(state)), frames[n % kFrameCount], plaintext,
                                  IvsOf(state));
        ++n;
        benchmark::DoNotOptimize(plaintext.data());
    }
    if (failures != 0) {
        state.SkipWithError("ICV mismatch");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * length));
}

// 1024 full MD5 blocks of 64 bytes, so hashing the data outweighs starting and finishing a digest.
constexpr std::size_t kMd5Length = 64 * 1024;
constexpr int kRepetitions = 10;

void OursMd5(benchmark::State& state) {
    const Bytes data = Plaintext(kMd5Length);
    hvxwnds::Md5Digest digest;
    for (auto _ : state) {
        hvxwnds::Md5Context context;
        hvxwnds::Md5Init(context);
        hvxwnds::Md5Update(context, data);
        hvxwnds::Md5Final(digest, context);
        benchmark::DoNotOptimize(digest.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMd5Length));
}

void PeerMd5(benchmark::State& state) {
    const Bytes data = Plaintext(kMd5Length);
    // The algorithm is fetched and the context allocated once, outside the timing;
    // EVP_DigestInit_ex resets the context for each digest. Both belong to this function and are
    // freed after the loop.
    EVP_MD* md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    std::array<std::uint8_t, 16> digest{};
    for (auto _ : state) {
        unsigned int length = 0;
        EVP_DigestInit_ex(context, md5, nullptr);
        EVP_DigestUpdate(context, data.data(), data.size());
        EVP_DigestFinal_ex(context, digest.data(), &length);
        benchmark::DoNotOptimize(digest.data());
    }
    EVP_MD_CTX_free(context);
    EVP_MD_free(md5);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMd5Length));
}

// Each of ours runs right before its peer twin, so both see the same machine.
void RegisterPairs() {
    const struct {
        const char* name;
        void (*ours)(benchmark::State&);
        void (*peer)(benchmark::State&);
    } operations[] = {{"Encrypt", OursEncrypt, PeerEncrypt}, {"Decrypt", OursDecrypt, PeerDecrypt}};
    // Two operations, two IV modes, two key lengths and two frame lengths make 16 pairs. The side
    // is the innermost loop, which puts the twins next to each other with equal arguments.
    for (const auto& operation : operations) {
        for (const std::int64_t repeat : {0, 1}) {
            for (const std::int64_t keyLength : {5, 13}) {
                for (const std::int64_t length : {1500, 100}) {
                    for (const auto& [side, function] :
                         {std::pair{"Ours", operation.ours}, std::pair{"Peer", operation.peer}}) {
                        // The order in Args must match the state.range() indices the benchmarks
                        // read: 0 is the frame length, 1 the key length, 2 the IV mode.
                        benchmark::RegisterBenchmark((std::string(side) + operation.name).c_str(),
                                                     function)
                            ->ArgNames({"bytes", "key", "repeatIv"})
                            ->Args({length, keyLength, repeat})
                            ->Repetitions(kRepetitions)
                            ->DisplayAggregatesOnly();
                    }
                }
            }
        }
    }
    benchmark::RegisterBenchmark("OursMd5", OursMd5)
        ->Repetitions(kRepetitions)
        ->DisplayAggregatesOnly();
    benchmark::RegisterBenchmark("PeerMd5", PeerMd5)
        ->Repetitions(kRepetitions)
        ->DisplayAggregatesOnly();
}

}  // namespace

int main(int argc, char** argv) {
    return hvw::bench::RunPairs(argc, argv, RegisterPairs,
                                hvw::bench::RatioReporter("Peer", "operation"));
}
