// MovingLoop for interface rectangles: drifts the anchored x.
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace nf {

class MovingLopUI : public Component {
 public:
  float range = 3;
  float speed = 2;
  float offset = 0;
  float phase = 0;
  Vec3 position{};
  Handle<RectTransform> rectTransform;

 protected:
  void OnEnable() override;
  void Update() override;
};

}  // namespace nf
