// Geometry helpers for images and placed objects.
#pragma once
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace nf {

class RectUtils {
 public:
  /// The size an image takes to keep its sprite's proportions at its current
  /// width: (W, W * h / w). Unchanged when the sprite's w / h is exactly 0
  /// (a zero width, or no sprite); a zero height gives height 0.
  static Vec2 FitHeightToSprite(Vec2 sizeDelta, Vec2 spriteSize);

  /// Parents the object (keeping its world place or its local values),
  /// then sets its local scale and local position.
  static SceneObject* PlaceUnder(SceneObject* object, Vec3 position, Vec3 scale, Transform* parent,
                                 bool keepWorldPosition);
  /// A fresh copy of a registered template at the origin, placed as above;
  /// null (logged by the templates) when the path is unknown.
  static SceneObject* CreateUnder(std::string_view templatePath, Vec3 position, Vec3 scale, Transform* parent,
                                  bool keepWorldPosition);
};

}  // namespace nf
