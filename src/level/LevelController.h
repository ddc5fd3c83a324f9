// Decides what the next match plays: the playing order built from the
// catalogue (grouped and numbered by week) or the event's songs, the chosen
// mode, difficulty and week, the song index, the running series score, the
// boosts of the next match and a generated song when one was chosen. The
// match reads all that once, at its start, as one value (CurrentChoice).
//
// Lives from the first scene on; a second one hands over its event songs and
// removes itself. Queries on an empty list give null instead of failing.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "foundation/SongData.h"
#include "level/MatchChoice.h"

namespace nf {

class LevelController : public Component {
 public:
  using GameMode = nf::GameMode;
  using DifficultMode = nf::DifficultMode;

  static inline LevelController* ins = nullptr;

  SongDataPtr songData;
  SongDataPtr eventSongData;
  std::vector<SongPtr> listSong;
  int currentSongId = 0;
  GameMode gameMode = GameMode::StoryMode;
  DifficultMode gameDifficultMode = DifficultMode::normal;
  int currentScore = 0;
  int currentWeek = 0;
  bool isSwapCharacter = false;
  bool isBoostHealth = false;
  bool isBoostSpeedDown = false;
  bool isBoostSpeedUp = false;
  std::shared_ptr<BeatSift::RhythmData> customSongData;
  std::shared_ptr<AudioClip> customAudioClip;
  std::string eventId;
  int numRevival = 0;
  /// Template path ("maps/" + id) of the stage preloaded for the week screen.
  std::string mapPreload;
  std::string mapPreloadId;
  bool levelJumped = false;
  int weekScore = 0;
  int weekScoreWeek = -1;
  bool isTryWeek = false;
  bool needUpdateListSong = false;
  TaskHandle mapPreloadTask;

  // --- Steps of the layers above, filled in by app/ (unset: nothing happens).
  /// Reloads the running match's scene (the game scene's).
  static inline std::function<void()> reloadMatchScene;
  /// Plays a preloaded stage's instrumental as menu music while the week
  /// panel shows (the panel's); gets the stage template path.
  static inline std::function<void(const std::string& stagePath)> playPreloadedStageMusic;

  void UpdateListSong();
  void ChangeListSongWeek(const std::string& weekList);
  void StartGame(GameMode mode, const std::string& levelId, bool tryWeek);
  SongPtr GetCurrentSong() const;
  /// What the current song's match plays (its song, mode, difficulty, side,
  /// boosts and generated song), as the match reads it at its start.
  MatchChoice CurrentChoice() const;
  /// The song as the match's screens name it: the current song's singer and
  /// name, or for a custom song its file's artist and title tags (its file
  /// name when it has no title), on one line and at most 60 characters each.
  struct ShownSong {
    std::string singer, name;
  };
  ShownSong CurrentSongShown() const;
  bool IsCustomSong() const { return CurrentChoice().IsCustomSong(); }
  SongPtr GetSong(const std::string& levelId) const;
  std::vector<SongPtr> GetWeekSong(int week) const;
  SongPtr NextSong();
  SongPtr PreviousSong();
  SongPtr ReplaySong();
  SongPtr SetRandomSong() const;
  int GetMaxWeekLocal() const;
  int GetMaxWeek() const;
  int GetWeekBannerIndex() const { return currentWeek - GetMaxWeekLocal(); }
  std::vector<std::string> GetListWeekName() const;
  bool CanUnlockSong() const { return !isTryWeek && gameMode == GameMode::StoryMode; }
  /// Saves the song's, the series' and the week's bests; a custom song saves none.
  void AddScore(int score);
  void EnterEventMode();
  void QuitEventMode();
  float GetBoostHealthRate() const { return CurrentChoice().BoostHealthRate(); }
  float GetBoostSpeedRate() const { return CurrentChoice().BoostSpeedRate(); }
  void ResetBoostEffect() { isBoostHealth = isBoostSpeedDown = isBoostSpeedUp = false; }
  void ResetCustomSong();
  void ResetDifficulty();
  void LoadMapData();
  /// What a newly loaded remote configuration changes here.
  void OnRemoteConfigLoaded() {
    UpdateListSong();
    ResetDifficulty();
  }

  // Jumps inside a running match.
  static void UnlockWeek(int week);
  static void NextLevel();
  static void ChangeLevel(int index);
  static void ChangeLevelId(const std::string& id);
  static void ChangeWeek(int week);

  /// Saved key of the highest unlocked week ("" prefix outside events).
  static std::string WeekUnlockKey(const std::string& eventId) { return eventId + "current-week-unlock"; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Task PreloadMap(SongPtr song);
  int IndexOfId(const std::string& id) const;
  static void ReloadMatch();
  /// Listens to the remote configuration once it exists (also when it starts
  /// after this controller); true when newly subscribed.
  bool SubscribeRemoteConfig();
  bool duplicate_ = false;
  Handle<Component> remoteConfig_;
};

}  // namespace nf
