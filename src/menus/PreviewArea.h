// The place on a selector screen where the chosen item stands. Previews are
// world objects (a singer, a stage, a note theme) put at the origin of a show
// object; this fits each new one into the area's rectangle on the screen,
// centred and standing on its bottom edge, whatever the screen's shape, so it
// never reaches over the tabs above or the controls below.
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace nf {

class PreviewArea : public Component {
 public:
  /// The world object the previews are made under.
  Handle<SceneObject> show;
  /// Share of the area left free on each side.
  float margin = 0.06f;

  /// The area's rectangle in world units (the main camera's view of it).
  Rect WorldRect() const;

 protected:
  void LateUpdate() override;

 private:
  void Fit(SceneObject& preview, Rect area);
  Handle<SceneObject> fitted_;
  Rect fittedArea_{};
};

}  // namespace nf
