#include "gameplay/match/GeneratedChart.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace nf {

namespace {

// Beats at or before `time`.
size_t BeatsUpTo(const std::vector<BeatSift::Beat>& beats, float time) {
  return static_cast<size_t>(std::upper_bound(beats.begin(), beats.end(), time,
                                              [](float t, const BeatSift::Beat& b) { return t < b.timestamp; }) -
                             beats.begin());
}

// The onset's lane if it is clear, else the nearest clear one; -1 when every
// lane had a note too short a time ago.
int ClearLane(int lane, float time, const std::array<float, 4>& lastInLane, float gap) {
  for (int d = 0; d < 4; ++d)
    for (int l : {lane - d, lane + d})
      if (l >= 0 && l < 4 && time - lastInLane[static_cast<size_t>(l)] >= gap) return l;
  return -1;
}

}  // namespace

std::vector<GeneratedNote> BuildGeneratedChart(const BeatSift::RhythmData& rhythm, const GeneratedChartRules& rules) {
  std::vector<GeneratedNote> notes;
  const auto* onsets = rhythm.GetTrack<BeatSift::Onset>();
  if (!onsets) return notes;
  static const std::vector<BeatSift::Beat> kNoBeats;
  const auto* beatTrack = rhythm.GetTrack<BeatSift::Beat>();
  const std::vector<BeatSift::Beat>& beats = beatTrack ? beatTrack->features : kNoBeats;
  // The running range of strengths the lanes are spread over.
  float minStrength = 0, maxStrength = 0;
  std::array<float, 4> lastInLane;
  lastInLane.fill(-1e9f);
  for (const BeatSift::Onset& onset : onsets->features) {
    if (!(onset.timestamp <= rules.lastTime)) break;
    // An unreadable strength counts as the weakest seen.
    float strength = std::isfinite(onset.strength) ? onset.strength : minStrength;
    if (strength < minStrength) minStrength = strength;
    float range = std::max(maxStrength, strength) - minStrength;
    float divisor = 1;
    if (range < 4) {
      maxStrength = minStrength + 1;
    } else {
      divisor = range;
      if (strength > maxStrength) maxStrength = strength;
    }
    double scaledLevel = std::trunc(static_cast<double>(strength) * 100.0 / divisor);
    int level = std::isfinite(scaledLevel) ? static_cast<int>(std::min(std::fabs(scaledLevel), 1e9)) : 0;
    // The singers take turns by the beat the onset falls in (one before the
    // first beat falls in the first).
    int every = rules.sideSwitchBeats;
    size_t beat = std::max<size_t>(BeatsUpTo(beats, onset.timestamp), 1) - 1;
    int side = every > 0 ? static_cast<int>(beat / static_cast<size_t>(every)) % 2 : 0;
    bool isPlayer = !(((side != 0) != rules.swapCharacter) != rules.dataSwap);
    int noteId = side == 0 ? level % 4 : level % 8;
    int wanted = noteId % 4;
    int lane = ClearLane(wanted, onset.timestamp, lastInLane, rules.minLaneGap);
    if (lane < 0) continue;
    noteId += lane - wanted;
    lastInLane[static_cast<size_t>(lane)] = onset.timestamp;
    notes.push_back({onset.timestamp, onset.length, noteId, isPlayer});
  }
  return notes;
}

std::uint32_t ChartFingerprint(const std::vector<GeneratedNote>& notes) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  auto mix = [&h](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      h ^= (v >> (8 * i)) & 0xffu;
      h *= 16777619u;
    }
  };
  for (const GeneratedNote& n : notes) {
    mix(static_cast<std::uint32_t>(std::lround(n.time * 1000)));
    mix(static_cast<std::uint32_t>(n.noteId % 4) | (n.isPlayer ? 4u : 0u));
  }
  return h;
}

}  // namespace nf
