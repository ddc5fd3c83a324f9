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

class GameController;

/// The end-of-match state machine of one match.
class MatchEnd {
 public:
  explicit MatchEnd(GameController& match) : match_(match) {}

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

 public:
  /// Reloads the match behind the loading screen (the developers' reload key).
  void Reload();

 private:
  /// The shared close of a won or lost match; raises the controller's onMatchFinished once.
  void Finish(bool won);
  void SubmitScore();
  bool BeginLevelChange();
  /// A level change that found no song to move to goes home instead.
  void ReloadOrGoHome(bool haveSong);
  Task ReloadTask();
  Task GoHomeTask();

  GameController& match_;
  bool finished_ = false;
  bool won_ = false;
  bool scoreSubmitted_ = false;
  bool levelChangeStarted_ = false;
};

}  // namespace nf
