// A text label placed in the world (names over singers, stage labels),
// drawn and ordered like a sprite.
#pragma once
#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"

namespace nf {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

/// The glyphs are rasterised at `fontSize` pixels and shown at
/// `characterSize` world units per 100 of those pixels, then scaled by the
/// transform. `anchor` is the point of the block that sits on the position.
class TextMesh : public WorldDrawable, public IColorTarget {
 public:
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }

  std::string text;
  int fontSize = 32;
  float characterSize = 1;
  Color color = Color::white();
  TextAnchor anchor = TextAnchor::MiddleCenter;
  TextAlign alignment = TextAlign::Left;
  bool richText = true;
  std::shared_ptr<Font> font;  // null = Font::Default()

  /// Size of the block in world units (before the transform's scale).
  Vec2 worldSize();
  void Draw(RenderContext& context, const Camera& camera) override;

 private:
  TextSettings Settings() const;
};

}  // namespace nf
