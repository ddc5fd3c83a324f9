/*
 * Advances a 64-bit state and mixes it into each draw, so equal seeds repeat.
 */
#include "ui/RandomUtils.h"

namespace nf {

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
  // An empty range leaves the state alone, costing no draw.
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  return minInclusive + static_cast<int>(z % span);
}

}  // namespace nf
