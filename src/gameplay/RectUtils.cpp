#include "gameplay/RectUtils.h"

#include "engine/core/Scene.h"

namespace nf {

Vec2 RectUtils::FitHeightToSprite(Vec2 sizeDelta, Vec2 spriteSize) {
  // w / h == 0 only for a zero width; 0 / 0 is NaN and also leaves it alone.
  float ratio = spriteSize.x / spriteSize.y;
  if (ratio == 0 || ratio != ratio) return sizeDelta;
  float width = sizeDelta.x;
  return {width, width * spriteSize.y / spriteSize.x};
}

SceneObject* RectUtils::PlaceUnder(SceneObject* object, Vec3 position, Vec3 scale, Transform* parent,
                                   bool keepWorldPosition) {
  if (!object) return nullptr;
  object->transform().SetParent(parent, keepWorldPosition);
  object->transform().localScale = scale;
  object->transform().localPosition = position;
  return object;
}

SceneObject* RectUtils::CreateUnder(std::string_view templatePath, Vec3 position, Vec3 scale, Transform* parent,
                                    bool keepWorldPosition) {
  SceneObject* copy = Templates::Instantiate(templatePath);
  if (!copy) return nullptr;
  copy->transform().localPosition = {};
  copy->transform().localRotation = 0;
  return PlaceUnder(copy, position, scale, parent, keepWorldPosition);
}

}  // namespace nf
