/*
 * Keeps one process-wide switch and a tally per kind of pulse. Play and Stop check the switch
 * before they count and log.
 */
#include "engine/services/Haptics.h"

#include <array>
#include <string>

#include "engine/core/Log.h"

namespace nf {
namespace {

struct HapticState {
  bool active = true;
  // One slot per real kind; the Count enumerator supplies the size and has no slot of its own.
  std::array<int, static_cast<size_t>(HapticType::Count)> counts{};
  int stops = 0;
};

HapticState& S() {
  static HapticState s;
  return s;
}

}  // namespace

std::string_view HapticName(HapticType type) {
  // Names stand in enum order, since the enum value is the index.
  constexpr std::array<std::string_view, static_cast<size_t>(HapticType::Count)> names = {
      "Selection", "Light", "Medium", "Heavy", "Success", "Warning", "Failure"};
  auto i = static_cast<size_t>(type);
  return i < names.size() ? names[i] : "Unknown";
}

void Haptics::Play(HapticType type) {
  auto i = static_cast<size_t>(type);
  // The range check turns away HapticType::Count and values cast from outside the enum, which
  // would index past the array.
  if (!S().active || i >= S().counts.size()) return;
  ++S().counts[i];
  Log::Info("Haptics: " + std::string(HapticName(type)));
}

void Haptics::Stop() {
  if (!S().active) return;
  ++S().stops;
  Log::Info("Haptics: stop");
}

void Haptics::SetActive(bool active) { S().active = active; }
bool Haptics::active() { return S().active; }

int Haptics::count() {
  int n = 0;
  for (int c : S().counts) n += c;
  return n;
}
int Haptics::Count(HapticType type) {
  auto i = static_cast<size_t>(type);
  return i < S().counts.size() ? S().counts[i] : 0;
}
int Haptics::stopCount() { return S().stops; }
// Leaves the on/off switch as it was.
void Haptics::ResetCounters() {
  S().counts = {};
  S().stops = 0;
}

}  // namespace nf
