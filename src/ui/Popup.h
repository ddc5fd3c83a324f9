// A dialog panel shown by jumping from a parked position (`hidePos`) to its
// shown position (`showPos`) and hidden by jumping back; the panel stays
// switched on while parked. The rate prompt derives from it.
//
// The back key closes the popup shown last (CloseTop), wherever the screen
// has no exit panel of its own (see ExitGamePopup and BackKey).
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/RectTransform.h"

namespace nf {

class Popup : public Component {
 public:
  Handle<RectTransform> hidePos;
  Handle<RectTransform> showPos;
  /// Switched on before showing; the popup's own object when not set.
  Handle<SceneObject> popup;
  Handle<RectTransform> layoutRect;
  bool isShown = false;

  void init();
  void showPopup();
  void hidePopup();
  /// Parks the popup, then shows it again 0.2 s (scaled) later.
  void ReShow();
  bool isShow() const { return isShown; }
  void MoveGuiElement(float x, float y);

  /// Hides the popup shown most recently that is still shown; false when none.
  static bool CloseTop();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  RectTransform& Layout();
  void MoveTo(const Handle<RectTransform>& marker);
  Task ReShowTask();
};

}  // namespace nf
