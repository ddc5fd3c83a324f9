// The game-over screen: a stage's own game-over animation may replace the
// default objects; the replay button; the health-boost offer before a replay.
#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace nf {

class Animator;

class GameOverController : public Component {
 public:
  std::vector<SceneObject*> listGameOverObject;
  Animator* animator = nullptr;
  bool isReplayPress = false;

  void OnBtnReplayClick();
  void ReplayLevel();
  /// Shows the child "ItemBoostUseAuto" (the boost offer before a replay).
  void ShowBoostItemAutoUse();
  /// The offer's way on: activates the replay scene that waits behind it.
  void ContinueReplay();

 protected:
  void OnEnable() override;

 private:
  Task ReplayTask();
};

}  // namespace nf
