// Haptic feedback. A desktop has no vibration motor, so every request is
// logged and counted; tests read the counters.
#pragma once
#include <string_view>

namespace nf {

enum class HapticType { Selection, Light, Medium, Heavy, Success, Warning, Failure, Count };

class Haptics {
 public:
  /// A default pulse (Medium).
  static void Vibrate() { Play(HapticType::Medium); }
  static void Play(HapticType type);
  /// Ends a continuous pulse.
  static void Stop();
  /// The player's vibration switch: while off, requests are ignored (not counted).
  static void SetActive(bool active);
  static bool active();

  /// Pulses played since the last reset, in total or of one kind.
  static int count();
  static int Count(HapticType type);
  static int stopCount();
  static void ResetCounters();
};

std::string_view HapticName(HapticType type);

}  // namespace nf
