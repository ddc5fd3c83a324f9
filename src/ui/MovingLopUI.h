// MovingLoop for interface rectangles: drifts the anchored x.
#pragma once
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"
#include "ui/MovingLoop.h"

namespace nf {

class MovingLopUI : public MovingLoop {
 public:
  Handle<RectTransform> rectTransform;

 protected:
  void OnEnable() override;
  void Update() override;
};

}  // namespace nf
