// Draws a sprite at its object's transform through the main camera.
#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"

namespace nf {

/// A sprite in the world: tinted by `color` (alpha included), mirrored about
/// its pivot by flipX/flipY (and by negative scale), ordered by sorting layer
/// and order.
class SpriteRenderer : public WorldDrawable, public IColorTarget {
 public:
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }

  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;

  /// World-space box around the drawn sprite; empty (size 0 at the object's
  /// position) without a sprite.
  Rect bounds() const;
  void Draw(RenderContext& context, const Camera& camera) override;
};

}  // namespace nf
