#pragma once

// MD5 (RFC 1321) in the shape of its reference interface: Md5Init, one or more Md5Update,
// Md5Final. A context is not used after Md5Final without a new Md5Init.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace hvxwnds {

inline constexpr std::size_t kMd5BlockSize = 64;
inline constexpr std::size_t kMd5DigestSize = 16;

using Md5Digest = std::array<std::uint8_t, kMd5DigestSize>;

struct Md5Context {
    std::array<std::uint32_t, 4> state;  // A, B, C, D
    std::array<std::uint32_t, 2> count;  // bits fed in, modulo 2^64, low word first
    std::array<std::uint8_t, kMd5BlockSize> buffer;
};

void Md5Init(Md5Context& context);
void Md5Update(Md5Context& context, std::span<const std::uint8_t> data);
// Leaves the context all zero.
void Md5Final(Md5Digest& digest, Md5Context& context);

}  // namespace hvxwnds
