// The stage's cut-scenes: the opening before the song, the close after a won
// song and after a loss. Each list plays one object after the other (an
// animation or a dialogue), then the match goes on; the skip button ends the
// sequence at once, and only once.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace nf {

class GameController;

/// Plays the stage's opening and closing sequences of one match.
class CutScenes {
 public:
  explicit CutScenes(GameController& match) : match_(match) {}

  /// No sequence is running (the start gate waits for it).
  bool isAnimationDone = true;
  TaskHandle animationTask;
  /// What a skip runs: the rest of the running sequence's continuation.
  std::function<void()> skipAnimationAction;

  /// Plays one object of a list to its end: an animation's first clip, or a dialogue until it closes.
  Task RunAnimation(SceneObject* o);
  /// The opening, or the start gate at once for a stage without one.
  void PlayOpening();
  /// The close of a won (`won`) or lost match, then the song's completion or
  /// the revival decision; at once for a stage without that close.
  void PlayClose(bool won);
  Task PlayStartAnimation();
  Task PlayCloseSequence(bool won);
  void OnStartAnimationDone();
  void Skip();

 private:
  GameController& match_;
};

}  // namespace nf
