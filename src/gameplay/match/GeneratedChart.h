// The notes of a generated song, made once from its rhythm analysis before
// any is spawned: one short note an onset, the singers taking turns every few
// beats, the lane from the onset's strength. Made from the analysis alone,
// the same song always gives the same notes, however the frames fall.
//
// Two notes in one lane closer than a tap can tell apart are not made: the
// later one moves to the nearest lane that is clear, or is left out when none
// is. Notes the song ends before a player could reach are left out too.
#pragma once
#include <cstdint>
#include <vector>

#include "audio/RhythmData.h"

namespace nf {

struct GeneratedNote {
  float time = 0;    // music seconds
  float length = 0;  // until the next onset
  int noteId = 0;    // animation index; its lane is noteId % 4
  bool isPlayer = true;
};

struct GeneratedChartRules {
  bool swapCharacter = false;  // the player sings the opponent's part
  bool dataSwap = false;       // the stage sings the other side's part
  int sideSwitchBeats = 16;    // 0 or less: one side all song
  /// Shortest time between two notes of one lane. A tap takes the lowest
  /// untouched note whose body lies on the line, so the next note of the lane
  /// must stay out of that range (1.5 note sizes) until the first has gone;
  /// at the slowest fall a match plays (the slowest song, slowed by the
  /// speed-down boost: about 5.4 units a second) that takes 0.45 s.
  float minLaneGap = 0.45f;
  /// Notes after this music time are left out.
  float lastTime = 1e9f;
};

/// Every note of the song in time order.
std::vector<GeneratedNote> BuildGeneratedChart(const BeatSift::RhythmData& rhythm, const GeneratedChartRules& rules);

/// A short digest of the notes (times to the millisecond, lanes, sides): two
/// charts with the same fingerprint hold the same notes.
std::uint32_t ChartFingerprint(const std::vector<GeneratedNote>& notes);

}  // namespace nf
