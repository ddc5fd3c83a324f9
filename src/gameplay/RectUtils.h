// Geometry helpers for images and placed objects.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace nf {

class Image;

class RectUtils {
 public:
  /// The size an image takes to keep its sprite's proportions at its current
  /// width: (W, W * h / w). Unchanged when the sprite's w / h is exactly 0
  /// (a zero width, or no sprite); a zero height gives height 0.
  static Vec2 FitHeightToSprite(Vec2 sizeDelta, Vec2 spriteSize);

  /// Parents the object (keeping its world place or its local values),
  /// then sets its local scale and its position: the anchored position of an
  /// interface rectangle (a rectangle stretched over its parent also loses
  /// its size offset, so it fills the parent exactly), else the local one.
  static SceneObject* PlaceUnder(SceneObject* object, Vec3 position, Vec3 scale, Transform* parent,
                                 bool keepWorldPosition);
  /// A fresh copy of a registered template at the origin, placed as above;
  /// null (logged by the templates) when the path is unknown.
  static SceneObject* CreateUnder(std::string_view templatePath, Vec3 position, Vec3 scale, Transform* parent,
                                  bool keepWorldPosition);
  /// The typed forms: the component T of the new object, or null.
  template <class T>
  static T* CreateUnder(std::string_view templatePath, Transform* parent, bool keepWorldPosition) {
    return Typed<T>(CreateUnder(templatePath, {}, Vec3::one(), parent, keepWorldPosition));
  }
  template <class T>
  static T* CreateUnder(std::string_view templatePath, Vec3 position, Transform* parent, bool keepWorldPosition) {
    return Typed<T>(CreateUnder(templatePath, position, Vec3::one(), parent, keepWorldPosition));
  }
  template <class T>
  static T* CreateUnder(std::string_view templatePath, Vec3 position, Vec3 scale, Transform* parent,
                        bool keepWorldPosition) {
    return Typed<T>(CreateUnder(templatePath, position, scale, parent, keepWorldPosition));
  }

  /// Fetches a picture and shows it in `image`, its height following the
  /// picture's shape at the image's width, then calls `completeCb`; a failed
  /// request or data that is no picture calls `failCb`. With `showLoading`
  /// the loading overlay covers the wait. The caller starts the task.
  static Task LoadImageInto(Handle<Image> image, std::string imagePath, std::function<void()> completeCb,
                            std::function<void()> failCb, bool showLoading);

 private:
  template <class T>
  static T* Typed(SceneObject* o) {
    return o ? o->GetComponent<T>() : nullptr;
  }
};

}  // namespace nf
