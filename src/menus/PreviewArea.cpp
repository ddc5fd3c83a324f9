#include "menus/PreviewArea.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"

namespace nf {

namespace {
// Everything the preview draws, in world units; empty while nothing has a picture.
std::optional<Rect> Bounds(SceneObject& preview) {
  std::optional<Rect> all;
  for (SpriteRenderer* r : preview.GetComponentsInChildren<SpriteRenderer>()) {
    if (!r->isActiveAndEnabled() || !r->sprite) continue;
    Rect b = r->bounds();
    if (!(b.width > 0 && b.height > 0)) continue;
    if (!all) {
      all = b;
      continue;
    }
    float x0 = std::min(all->x, b.x), y0 = std::min(all->y, b.y);
    float x1 = std::max(all->x + all->width, b.x + b.width), y1 = std::max(all->y + all->height, b.y + b.height);
    all = Rect{x0, y0, x1 - x0, y1 - y0};
  }
  return all;
}
}  // namespace

Rect PreviewArea::WorldRect() const {
  Camera* cam = Camera::main();
  Rect s = RectOf(gameObject()).ScreenRect();
  if (!cam) return s;
  Vec3 a = cam->ScreenToWorldPoint({s.x, s.y, 0});
  Vec3 b = cam->ScreenToWorldPoint({s.x + s.width, s.y + s.height, 0});
  return {a.x, a.y, b.x - a.x, b.y - a.y};
}

void PreviewArea::LateUpdate() {
  SceneObject* holder = show.get();
  if (!holder || !holder->activeInHierarchy() || holder->transform().childCount() == 0) return;
  SceneObject& preview = holder->transform().GetChild(holder->transform().childCount() - 1)->gameObject();
  Rect area = WorldRect();
  // Fitted once per preview (a singer's bob would make it breathe), again when the area moves.
  if (&preview == fitted_.get() && area == fittedArea_) return;
  Fit(preview, area);
}

void PreviewArea::Fit(SceneObject& preview, Rect area) {
  Transform& t = show->transform();
  std::optional<Rect> drawn = Bounds(preview);
  if (!drawn || !(area.width > 0 && area.height > 0)) return;  // its pictures are on their way
  Vec3 p = t.position();
  float s0 = t.localScale.x != 0 ? t.localScale.x : 1;
  // The drawing relative to the show object at scale 1.
  Rect b{(drawn->x - p.x) / s0, (drawn->y - p.y) / s0, drawn->width / s0, drawn->height / s0};
  float free = 1 - 2 * margin;
  float s = std::min(area.width * free / b.width, area.height * free / b.height);
  t.localScale = {s, s, 1};
  float x = area.x + area.width / 2 - s * (b.x + b.width / 2);
  float y = area.y + area.height * margin - s * b.y;
  t.localPosition = {x, y, t.localPosition.z};
  fitted_ = &preview;
  fittedArea_ = area;
}

}  // namespace nf
