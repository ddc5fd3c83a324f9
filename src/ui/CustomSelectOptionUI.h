// A one-of-many selector: a row of option objects of which exactly one is
// shown, and arrow buttons that step forward or back, stopping at the ends
// (their arrows hidden there) or wrapping around.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace nf {

class CustomSelectOptionUI : public Component {
 public:
  int currentSelection = -1;
  int optionCount = 0;
  bool isCircleLoop = false;
  std::vector<Handle<SceneObject>> optionObjs;
  Handle<Button> btnNext;
  Handle<Button> btnPrevious;
  /// A press on the shown option; steps forward too. Optional.
  Handle<Button> btnSelection;
  std::function<void(int)> onNextAction;
  std::function<void(int)> onPreviousAction;

  int GetCurrentSelection() const { return currentSelection; }
  /// Shows `index` when it is a valid new index; calls no callback.
  void SetCurrentSelection(int index);
  void SelectNext();
  void SelectPrevious();

 protected:
  void Start() override;

 private:
  void ShowCurrent();
  void UpdateButtons();
};

}  // namespace nf
