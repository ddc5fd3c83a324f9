// A sprite: a rectangle of a texture with a pivot and a world size.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace nf {

/// `rect` is in texture pixels from the texture's bottom-left corner; `pivot`
/// is the point (0..1 of the rect, y up) that sits on the object's position.
struct Sprite {
  std::shared_ptr<Texture> texture;
  Rect rect;
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  std::string name;

  /// Size in world units (before any transform scale).
  Vec2 worldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100, std::string name = "");
};

class Sprites {
 public:
  /// The whole of a packaged picture as one centred sprite; null when missing.
  static std::shared_ptr<Sprite> Load(std::string_view packagedPath);
  /// The whole texture as one sprite.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, Vec2 pivot = {0.5f, 0.5f},
                                             float pixelsPerUnit = 100);
};

}  // namespace nf
