/*
 * Places a sprite twice over: bounds works in world units for callers that need its box, while
 * Draw works in screen pixels and hands one textured rectangle to the render context. Both combine
 * the flip flags with the sign of the transform's scale, so the two must change together.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"

namespace nf {
namespace {

// Corners of the sprite relative to the object's position, in world units.
void Corners(const Sprite& s, const Transform& t, bool flipX, bool flipY, Vec2 out[4]) {
  // A flip only changes the sign here. With pivot 0.25 and width 4, x runs from -1 to 3; flipped
  // it runs from 1 to -3, so x0 may be the larger and bounds has to sort the corners.
  Vec3 scale = t.lossyScale();
  Vec2 size = s.worldSize();
  float sx = scale.x * (flipX ? -1.0f : 1.0f), sy = scale.y * (flipY ? -1.0f : 1.0f);
  float x0 = -s.pivot.x * size.x * sx, x1 = (1 - s.pivot.x) * size.x * sx;
  float y0 = -s.pivot.y * size.y * sy, y1 = (1 - s.pivot.y) * size.y * sy;
  float a = t.rotation() * Deg2Rad, c = std::cos(a), si = std::sin(a);
  const Vec2 local[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  for (int i = 0; i < 4; ++i) out[i] = {local[i].x * c - local[i].y * si, local[i].x * si + local[i].y * c};
}

}  // namespace

Rect SpriteRenderer::bounds() const {
  Vec3 p = transform().position();
  if (!sprite) return {p.x, p.y, 0, 0};
  Vec2 c[4];
  Corners(*sprite, transform(), flipX, flipY, c);
  float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
  for (auto& v : c) {
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y);
    maxY = std::max(maxY, v.y);
  }
  return {p.x + minX, p.y + minY, maxX - minX, maxY - minY};
}

void SpriteRenderer::Draw(RenderContext& ctx, const Camera& camera) {
  if (!sprite || !sprite->texture || color.a <= 0) return;
  const Transform& t = transform();
  Vec3 scale = t.lossyScale();
  float ppu = camera.pixelsPerUnit();
  Vec2 size = sprite->worldSize();
  float dw = size.x * std::fabs(scale.x) * ppu, dh = size.y * std::fabs(scale.y) * ppu;
  if (dw <= 0 || dh <= 0) return;
  // A flip and a negative scale on the same axis cancel out.
  bool fx = flipX != (scale.x < 0), fy = flipY != (scale.y < 0);
  Vec2 pivot = sprite->pivot;
  // The size in `dest` is always positive, so a mirrored picture needs its pivot mirrored as well:
  // 0.25 becomes 0.75, and the same point of the picture stays on the object.
  if (fx) pivot.x = 1 - pivot.x;
  if (fy) pivot.y = 1 - pivot.y;
  Vec3 at = camera.WorldToScreenPoint(t.position());
  Rect dest{at.x - pivot.x * dw, at.y - pivot.y * dh, dw, dh};
  float angle = t.rotation();
  // Cull against the screen with a circle that holds the picture at any angle.
  float rx = std::max(pivot.x, 1 - pivot.x) * dw, ry = std::max(pivot.y, 1 - pivot.y) * dh;
  // The radius is the distance from the pivot to the farthest corner. For a 40 x 80 picture with
  // pivot (0.25, 0.5), rx is 30, ry is 40 and the reach 50.
  float reach = angle == 0 ? 0 : std::sqrt(rx * rx + ry * ry);
  Rect box = angle == 0 ? dest : Rect{at.x - reach, at.y - reach, 2 * reach, 2 * reach};
  if (box.x > ctx.width() || box.y > ctx.height() || box.x + box.width < 0 || box.y + box.height < 0) return;
  ctx.DrawTexture(*sprite->texture, sprite->rect, dest, color, angle, pivot, fx, fy);
}

}  // namespace nf
