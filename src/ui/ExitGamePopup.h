// The confirmation panel of the back key: back shows it (again and again, no
// toggle), yes quits the game, no hides it. A popup shown over the screen is
// closed by the back key first.
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace nf {

class ExitGamePopup : public Component {
 public:
  Handle<Button> btnYes;
  Handle<Button> btnNo;
  Handle<SceneObject> gShow;

  void Show();
  void Hide();
  bool shown() const { return gShow && gShow->activeSelf(); }

  /// A panel with its two buttons under `parent` (a screen's canvas), hidden.
  static ExitGamePopup* Create(SceneObject& parent);

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace nf
