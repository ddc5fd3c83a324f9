// The one shared random generator. Seeded from the system at start-up;
// tests and replays call Seed for a repeatable sequence. Same seed, same
// numbers on every machine (no standard-library distributions involved).
#pragma once
#include <cstdint>

namespace nf {

class Random {
 public:
  static void Seed(std::uint64_t seed);
  /// Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  /// Uniform in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  /// Uniform in [0, 1].
  static float value();
  /// The next raw 64 bits.
  static std::uint64_t Next();
};

}  // namespace nf
