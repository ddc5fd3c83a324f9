// The stage's cut-scenes: the opening before the song, the close after a won
// song and after a loss. Each list plays one object after the other (an
// animation, a dialogue or a video), then the match goes on: the start gate
// after the opening, the continuation the match end hands in after a close.
// The skip button ends the sequence at once, and only once.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace nf {

class CameraFocus;
class MatchSink;
struct MatchScene;

/// Plays the stage's opening and closing sequences of one match.
class CutScenes {
 public:
  CutScenes(const MatchScene& scene, CameraFocus& focus, MatchSink& sink) : scene_(scene), focus_(focus), sink_(sink) {}

  /// No sequence is running (the start gate waits for it).
  bool isAnimationDone = true;
  TaskHandle animationTask;
  /// What a skip runs: the rest of the running sequence's continuation.
  std::function<void()> skipAnimationAction;

  /// Plays one object of a list to its end: an animation's first clip, or a dialogue until it closes.
  Task RunAnimation(SceneObject* o);
  /// The opening, or the start gate at once for a stage without one.
  void PlayOpening();
  /// The close of a won (`won`) or lost match, then `then` (the song's
  /// completion or the revival decision); at once for a stage without that close.
  void PlayClose(bool won, std::function<void()> then);
  Task PlayStartAnimation();
  Task PlayCloseSequence(bool won, std::function<void()> then);
  void OnStartAnimationDone();
  void Skip();

 private:
  const MatchScene& scene_;
  CameraFocus& focus_;
  MatchSink& sink_;
};

}  // namespace nf
