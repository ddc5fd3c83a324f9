/*
 * Draws a text label as a single textured rectangle: the font renders the block to a texture,
 * which is then scaled, anchored and mirrored the way a sprite is. Settings feeds both the
 * measuring and the rendering, so the two work from the same options.
 */
#include "engine/render/TextMesh.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

namespace nf {
namespace {
// Relies on the order of TextAnchor, three to a row from the top. MiddleRight is 5, so x is 2 *
// 0.5 = 1 and y is 1 - 1 * 0.5 = 0.5. Reordering the enum would move labels.
Vec2 AnchorPivot(TextAnchor a) {
  int i = static_cast<int>(a);
  return {(i % 3) * 0.5f, 1 - (i / 3) * 0.5f};
}
}  // namespace

TextSettings TextMesh::Settings() const {
  TextSettings s;
  s.size = fontSize;
  s.color = color;
  s.align = alignment;
  s.richText = richText;
  return s;
}

Vec2 TextMesh::worldSize() {
  Font& f = font ? *font : *Font::Default();
  return f.Measure(text, Settings()) * (characterSize / 100.0f);
}

void TextMesh::Draw(RenderContext& ctx, const Camera& camera) {
  if (text.empty() || color.a <= 0) return;
  Font& f = font ? *font : *Font::Default();
  TextSettings s = Settings();
  bool tintable = true;
  auto t = f.Render(text, s, &tintable);
  if (!t) return;
  Vec3 scale = transform().lossyScale();
  // Screen pixels per rendered pixel: with characterSize 1 and a camera at 50 pixels per unit this
  // is 0.5, so a texture 200 wide covers 100 pixels.
  float k = characterSize / 100.0f * camera.pixelsPerUnit();
  float dw = t->width() * k * std::fabs(scale.x), dh = t->height() * k * std::fabs(scale.y);
  if (dw <= 0 || dh <= 0) return;
  Vec2 pivot = AnchorPivot(anchor);
  bool fx = scale.x < 0, fy = scale.y < 0;
  if (fx) pivot.x = 1 - pivot.x;
  if (fy) pivot.y = 1 - pivot.y;
  Vec3 at = camera.WorldToScreenPoint(transform().position());
  Rect dest{at.x - pivot.x * dw, at.y - pivot.y * dh, dw, dh};
  // A block that cannot be tinted keeps its own colours and takes only the alpha.
  Color tint = tintable ? color : Color{1, 1, 1, color.a};
  ctx.DrawTexture(*t, {0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())}, dest, tint,
                  transform().rotation(), pivot, fx, fy);
}

}  // namespace nf
