#pragma once
// Small hashing and mixing functions the engine and its tools share: FNV-1a for checksums and
// state hashes, SplitMix64 for seeding generators.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ld {

/// The 64-bit FNV-1a offset basis: the hash of nothing, where a hash starts.
inline constexpr uint64_t kFnv1aBasis = 0xcbf29ce484222325ull;

/// 64-bit FNV-1a of `size` bytes, continuing from `h`.
inline uint64_t Fnv1a(const void* data, std::size_t size, uint64_t h = kFnv1aBasis) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

/// 64-bit FNV-1a of the bytes of `s`, continuing from `h`.
inline uint64_t Fnv1a(std::string_view s, uint64_t h = kFnv1aBasis) { return Fnv1a(s.data(), s.size(), h); }

/// One step of SplitMix64: advances `state` and returns a well-mixed 64-bit number.
inline uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace ld
