// The match HUD as the match controller drives it: score line, count-down and
// the end screens. Screens are announced through events so a headless run (or
// a test) can see how the match ended.
#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace nf {

class GameUI : public Component {
 public:
  virtual void UpdateScoreInfo() { ++scoreUpdates; }
  /// Shows the count-down before play.
  virtual void StartGameCount() { ++countDowns; }
  /// Hides the count-down; play begins.
  virtual void EndAnimation() {}
  virtual void ShowResultScreen() { onResult.Invoke(); }
  virtual void ShowGameOverScreen() { onGameOver.Invoke(); }
  /// Offers a revival; false when none can be offered (then the match is over).
  virtual bool ShowReplayScreen() { return false; }

  Event<> onResult;
  Event<> onGameOver;
  int scoreUpdates = 0;
  int countDowns = 0;
};

}  // namespace nf
