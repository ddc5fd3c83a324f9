#include "engine/core/Random.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace nf {
namespace {

// xoshiro256** with splitmix64 seeding: fast, well distributed, and its
// output is fixed by the seed alone.
struct Generator {
  std::uint64_t s[4];

  static std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  void Seed(std::uint64_t seed) {
    for (auto& w : s) w = SplitMix(seed);
  }
  static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t Next() {
    std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
    std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
  }
};

Generator& Gen() {
  static Generator g = [] {
    Generator x;
    std::random_device rd;
    auto t = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    x.Seed((static_cast<std::uint64_t>(rd()) << 32) ^ rd() ^ t);
    return x;
  }();
  return g;
}

}  // namespace

void Random::Seed(std::uint64_t seed) { Gen().Seed(seed); }

std::uint64_t Random::Next() { return Gen().Next(); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The span can exceed INT_MAX (INT_MIN..INT_MAX), so work unsigned.
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps every value exactly equally likely.
  std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t r;
  do r = Next();
  while (r >= limit);
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(r % span));
}

float Random::value() {
  // 24 random bits over 2^24 - 1 reaches both 0 and 1 exactly.
  return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
  float r = minInclusive + (maxInclusive - minInclusive) * value();
  // Rounding may step just past an end.
  return minInclusive <= maxInclusive ? std::clamp(r, minInclusive, maxInclusive)
                                      : std::clamp(r, maxInclusive, minInclusive);
}

}  // namespace nf
