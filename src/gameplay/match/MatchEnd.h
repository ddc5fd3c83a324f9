// How a match ends and what follows: the won song's close, the loss when
// health runs out, the revival, and the moves to the next, previous or same
// song or back to the menus.
//
// The score is handed to the level control once per match: at the won song's
// close or at game over (a revival keeps the match going, so it hands over
// nothing). The match finishes once: a late advert report or a repeated skip
// changes nothing. Level changes run once: a second tap on next or replay is
// ignored.
#pragma once
#include <memory>

#include "engine/core/Async.h"
#include "engine/core/Task.h"

namespace nf {

class CameraFocus;
class CutScenes;
class MatchSink;
class ScoreTally;
struct MatchScene;
struct NoteField;

/// The end-of-match state machine of one match.
class MatchEnd {
 public:
  MatchEnd(const MatchScene& scene, NoteField& field, const ScoreTally& tally, CutScenes& cutScenes, CameraFocus& focus,
           MatchSink& sink)
      : scene_(scene), field_(field), tally_(tally), cutScenes_(cutScenes), focus_(focus), sink_(sink) {}

  /// Revivals taken in this match.
  int revivalsUsed = 0;
  /// The next song's scene, loaded ahead and held until the player moves on.
  std::shared_ptr<AsyncOperation> nextSceneLoad;

  bool finished() const { return finished_; }
  bool won() const { return won_; }
  bool scoreSubmitted() const { return scoreSubmitted_; }

  /// The song's music ended: the close sequence, then the win.
  void EndSong();
  /// The won song's close: music off, result screen, next scene loaded ahead.
  void SongComplete();
  /// Health ran out: the lose sequence, then the revival decision.
  void PreGameOver();
  /// A revival offer while revivals remain, else game over.
  void RevivalDecision();
  void GameOver();
  /// The player took a revival: full health, play resumes where it stopped.
  void Revival();

  void NextLevel();
  void PreviousLevel();
  void ReplayLevel();
  void GoToHome();
  void ReloadScene();
  void StartLoadNextLevel();
  void AllowActiveScene();
  /// After the advert between songs: the next scene, or the boost offer of a replay.
  void NextLevelCorFinish();
  /// The match is going away: a next scene it loaded ahead and still holds
  /// is dropped, since held loads queue and every later one would wait on it.
  void DropHeldLoad();
  /// Reloads the match behind the loading screen (the developers' reload key).
  void Reload();

 private:
  /// The shared close of a won or lost match; reports the end (MatchSink::Finished) once.
  void Finish(bool won);
  void SubmitScore();
  bool BeginLevelChange();
  /// A level change that found no song to move to goes home instead.
  void ReloadOrGoHome(bool haveSong);
  Task ReloadTask();
  Task GoHomeTask();

  const MatchScene& scene_;
  NoteField& field_;
  const ScoreTally& tally_;
  CutScenes& cutScenes_;
  CameraFocus& focus_;
  MatchSink& sink_;
  bool finished_ = false;
  bool won_ = false;
  bool scoreSubmitted_ = false;
  bool levelChangeStarted_ = false;
};

}  // namespace nf
