// The difficulty chooser with two arrows (mode select and every song row):
// easy, normal, hard, wrapping round. It writes nothing back; whoever starts
// a match copies currentDifficultMode into the level control.
#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "level/LevelController.h"

namespace nf {

class SelectMode : public Component {
 public:
  using DifficultMode = LevelController::DifficultMode;
  DifficultMode currentDifficultMode = DifficultMode::normal;
  /// Entry i is shown while difficulty i is chosen.
  std::vector<Handle<SceneObject>> listDifficultMode;

  void NextMode();
  void PreviousMode();
  /// Shows the mark of the current difficulty only.
  void Refresh();
  /// Sets the difficulty without asking for a break (binding a row).
  void SetMode(DifficultMode mode);

  static DifficultMode Step(DifficultMode mode, int delta);

 protected:
  void Start() override;

 private:
  void AskForBreak();
};

}  // namespace nf
