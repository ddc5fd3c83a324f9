// An orthographic camera looking down the z axis at the 2D world.
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace nf {

/// Shows a world rectangle `orthographicSize` units high on each side of its
/// position (so 2 x orthographicSize in all) and as wide as the screen's aspect.
class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  float orthographicSize = 5;
  Color backgroundColor{0.07f, 0.06f, 0.11f, 1};

  /// The enabled camera of an object tagged "MainCamera", else the first
  /// enabled camera; null when there is none.
  static Camera* main();

  float aspect() const;
  /// Screen pixels per world unit.
  float pixelsPerUnit() const;
  /// World -> screen pixels (origin bottom-left); z becomes the distance in front of the camera.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  /// The world rectangle in view.
  Rect viewRect() const;
};

}  // namespace nf
