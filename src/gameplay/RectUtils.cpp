#include "gameplay/RectUtils.h"

#include "engine/core/Scene.h"

namespace nf {

Vec2 RectUtils::FitHeightToSprite(Vec2 sizeDelta, Vec2 spriteSize) {
  // Without a width (zero, negative, NaN) there is no shape to follow.
  if (!(spriteSize.x > 0) || spriteSize.y != spriteSize.y) return sizeDelta;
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
