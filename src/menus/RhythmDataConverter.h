// Turns a player's own audio file into a free-play match: loads the file,
// analyses its beats and onsets on a worker, hands clip and analysis to the
// level control, lets the player pick a character, asks for a rewarded advert
// and starts the match on a catalogue song's stage, with notes generated from
// the analysis.
//
// The steps run on the main thread, one a frame at most, from Update. Audio
// that cannot be loaded or that has no beat to play to ends the import with
// a toast; leaving the importer without a match clears the custom song, so
// it never plays in the next ordinary match.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "audio/RhythmAnalyzer.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "songs/LevelController.h"

namespace nf {

class AudioClip;
class ClipRequest;
class CharacterSelect;

class RhythmDataConverter : public Component {
 public:
  /// What the importer needs of screens above it; each may be left empty.
  struct Hooks {
    /// Stands in for the character selection (an unattended run goes on at
    /// once); empty opens the panel, see OpenCharacterSelect.
    std::function<void(std::function<void()> onContinue)> openCharacterSelect;
    std::function<void(const std::string& text)> showToast;
    /// Runs just before the game scene starts loading (the command line
    /// readies its match report there).
    std::function<void()> beforeGameScene;
  };
  static inline Hooks hooks;

  static constexpr const char* kNoAdsToast = "No ads! Please try again later!";
  static constexpr const char* kLoadFailedToast = "This file could not be played!";
  static constexpr const char* kNoBeatToast = "No beat found in this song!";

  /// The player's singer selector beside the importer. When none is set the
  /// import goes to the "CharacterSelect" screen and opens its singer tab.
  Handle<CharacterSelect> characterSelect;

  /// Raised once when an import ends without a match (the reason as text).
  std::function<void(const std::string&)> onFailed;

  void StartLoadData() {}
  /// A file was picked (command line or dropped on the window): loads and
  /// analyses it.
  void OnFileSelected(const std::string& path);
  /// Loads `url` as audio in the background; `onComplete` gets the clip, or
  /// null on failure.
  void LoadAudioClip(const std::string& url, std::function<void(std::shared_ptr<AudioClip>)> onComplete);
  void OnAudioClipLoaded(std::shared_ptr<AudioClip> clip);
  bool IsAnalysisDone() const { return analyzer.IsDone(); }
  void EnterGame();
  void OnRewardedAdDone();
  /// Starts the custom song's match in `mode` (`isTryWeek`: a week tried for
  /// an advert), a second after the confirmation sound.
  void StartCustomGame(LevelController::GameMode mode, bool isTryWeek);
  void OnAdsShown(bool shown);
  void OnAdsClosed();
  void OpenGameScene();
  /// Lets the player pick a character; its next control leads to EnterGame.
  void OpenCharacterSelect();
  /// Loads `scene` in the background, showing "N%" on the loading overlay
  /// each frame until it is done.
  Task LoadSceneWithProgress(std::string scene);

  /// The loading overlay's text for a load progress of 0..1: "90%".
  static std::string ProgressText(float progress);
  /// The stage song a custom match uses: the saved "MAP-InUseCharacter", or a
  /// random packaged song, then saved.
  static std::string ChooseMapSongId();

  const std::shared_ptr<BeatSift::RhythmData>& analysisData() const { return analysisData_; }
  bool busy() const { return step_ != Step::Idle; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  enum class Step { Idle, Loading, Analysing, Choosing, StartWait, SceneLoad };
  void Fail(const std::string& toast, const std::string& why);
  void AnalysisDone();
  void EndOverlay();
  void OnSceneArrived(const std::function<void()>& next);

  BeatSift::RhythmAnalyzer analyzer;
  std::shared_ptr<AudioClip> loadedClip;
  std::shared_ptr<BeatSift::RhythmData> analysisData_;
  std::shared_ptr<ClipRequest> request_;
  std::string loadError_;  // why the last load gave no clip
  Step step_ = Step::Idle;
  double waitUntil_ = 0;
  LevelController::GameMode startMode_ = LevelController::GameMode::FreePlay;
  bool startTryWeek_ = false;
  bool sceneOpened_ = false;
  bool travelling_ = false;  // on the way to the selection screen
  ListenerId sceneListener_ = 0;
  TaskHandle sceneLoad_;
};

}  // namespace nf
