// The shared random source of screens and stages, and the shuffle that the
// trigger components and the match's timed triggers use to pick a random few.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace nf {

/// A generator of its own, for callers that want a repeatable sequence
/// without touching the shared one (splitmix64).
class RandomGenerator {
 public:
  explicit RandomGenerator(std::uint64_t seed) : state_(seed) {}
  /// Uniform in [minInclusive, maxExclusive); minInclusive when empty.
  int Range(int minInclusive, int maxExclusive);

 private:
  std::uint64_t state_;
};

class RandomUtils {
 public:
  /// Fisher-Yates from the end, with `generator` or the shared engine
  /// generator (seeded at start-up; Random::Seed makes it repeatable).
  /// Lists of zero or one element draw nothing.
  template <class T>
  static void Shuffle(std::vector<T>& list, RandomGenerator* generator = nullptr) {
    for (int n = static_cast<int>(list.size()); n > 1;) {
      int k = generator ? generator->Range(0, n) : Random::Range(0, n);
      --n;
      std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
    }
  }
};

}  // namespace nf
