// What a match plays, as one value: the song and its place in the playing
// order, the mode and whether the week is on trial, the difficulty, which
// side the player sings, the boosts, and a generated song's analysis and
// audio. A menu hands it to the one road into the match (menus/MatchRoad.h);
// the level control keeps it as the series' state; the match reads it once,
// at its start.
#pragma once
#include <memory>
#include <string>

#include "foundation/GameConst.h"
#include "foundation/Song.h"

namespace nf {

class AudioClip;
namespace BeatSift {
class RhythmData;
}

enum class GameMode { FreePlay = 0, StoryMode = 1, EventMode = 2 };
/// Also the index of a stage's charts and of a song's speed factors.
enum class DifficultMode { easy = 0, normal = 1, hard = 2 };

struct MatchChoice {
  SongPtr song;
  /// The song's index in the playing order.
  int songIndex = 0;
  GameMode mode = GameMode::FreePlay;
  bool tryWeek = false;
  DifficultMode difficulty = DifficultMode::normal;
  /// The player sings the opponent's part.
  bool swap = false;
  bool boostHealth = false, boostSpeedDown = false, boostSpeedUp = false;
  /// A player's own file: its analysis and audio, on the song's stage.
  std::shared_ptr<BeatSift::RhythmData> customSongData;
  std::shared_ptr<AudioClip> customAudioClip;

  /// The story's first song: the tutorial, which cannot be lost.
  bool IsTutorial() const { return songIndex == 0 && mode == GameMode::StoryMode; }
  /// A generated song: its notes come from the analysis, not the chart.
  bool IsGenerated() const { return customSongData != nullptr; }
  /// A player's own file plays on a catalogue song's stage: that song is only
  /// the stage, so its saved bests are not the match's.
  bool IsCustomSong() const { return customSongData && customAudioClip; }
  /// The match's progression in the analytics events.
  std::string ProgressionName() const { return "song_index_" + std::to_string(songIndex); }
  float BoostHealthRate() const { return boostHealth ? GameConst::BoostHealthRate : 1.0f; }
  /// Both boosts multiply.
  float BoostSpeedRate() const {
    float rate = 1;
    if (boostSpeedDown) rate = GameConst::BoostSpeedDownRate;
    if (boostSpeedUp) rate *= GameConst::BoostSpeedUpRate;
    return rate;
  }
};

}  // namespace nf
