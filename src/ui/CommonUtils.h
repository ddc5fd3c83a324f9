// Small shared helpers of the screens: time and number texts, a
// case-insensitive list lookup, the animator parameter check, and showing
// an object a screen may lack.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace nf {

class Animator;

/// Shows or hides `o`; nothing when the screen has no such object.
inline void Show(SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}

class CommonUtils {
 public:
  /// Rounded, digits grouped in threes: 1234567 -> "1,234,567".
  static std::string FormatNumber(double value);
  /// Some entry equals the text after both are lower-cased (Unicode-aware).
  static bool ContainsIgnoreCase(const std::vector<std::string>& list, std::string_view text);
  /// "1d 1h 1m 1sec"; zero fields are left out except the seconds.
  static std::string FormatDuration(int seconds);
  /// "1:01:01", "01:05", "05": two-digit minutes and seconds, no zero fields.
  static std::string FormatClock(int seconds);
  /// The animator has a parameter of exactly that name; false without an animator,
  /// so callers skip a missing parameter instead of setting it.
  static bool HasParameter(std::string_view name, const Animator* animator);
};

}  // namespace nf
