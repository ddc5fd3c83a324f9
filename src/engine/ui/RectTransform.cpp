/*
 * Turns anchors, pivot, offset and size into a frame that maps an element's local units to screen
 * pixels. Each element takes the frame of its nearest RectTransform ancestor and places itself
 * inside it; one without such an ancestor starts from the screen size. Screen rectangles and
 * pointer conversion are derived from that frame, while the offset and size setters only rewrite
 * the fields the next query reads.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace nf {
namespace {

RectTransform::Frame ChildFrame(const RectTransform::Frame& pf, const RectTransform& rt) {
  const Rect& pr = pf.local;
  float ax0 = pr.x + rt.anchorMin.x * pr.width, ax1 = pr.x + rt.anchorMax.x * pr.width;
  float ay0 = pr.y + rt.anchorMin.y * pr.height, ay1 = pr.y + rt.anchorMax.y * pr.height;
  // The size adds to the anchor span: in a parent 200 wide, anchors 0..1 with sizeDelta.x -20 give
  // 180, and equal anchors give sizeDelta alone.
  float w = (ax1 - ax0) + rt.sizeDelta.x, h = (ay1 - ay0) + rt.sizeDelta.y;
  // The pivot sits at the pivot's share of the anchor span, plus the offset.
  Vec2 at{ax0 + (ax1 - ax0) * rt.pivot.x + rt.anchoredPosition.x,
          ay0 + (ay1 - ay0) * rt.pivot.y + rt.anchoredPosition.y};
  Vec3 ls = rt.transform().localScale;
  RectTransform::Frame f;
  // Only the parent's scale applies to the pivot's place; the element's own scale enters below, so
  // scaling never shifts its pivot.
  f.origin = pf.ToScreen(at);
  f.scale = {pf.scale.x * ls.x, pf.scale.y * ls.y};
  f.local = {-rt.pivot.x * w, -rt.pivot.y * h, w, h};
  return f;
}

}  // namespace

RectTransform::Frame RectTransform::ComputeFrame() const {
  RectTransform* parent = parentRect();
  // The parent is tried before the Canvas, so a canvas nested under another RectTransform is laid
  // out like any other child.
  if (parent) return ChildFrame(parent->ComputeFrame(), *this);
  float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  if (auto* canvas = GetComponent<Canvas>()) {
    // A root canvas covers the screen whatever its own numbers say.
    float s = canvas->ScaleFactor();
    Vec2 size = canvas->size();
    Frame f;
    f.origin = {pivot.x * sw, pivot.y * sh};
    f.scale = {s, s};
    f.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    return f;
  }
  // Outside any canvas: laid out in the screen's pixels.
  Frame screen;
  screen.local = {0, 0, sw, sh};
  return ChildFrame(screen, *this);
}

Rect RectTransform::ScreenRect() const {
  Frame f = ComputeFrame();
  Vec2 a = f.ToScreen({f.local.x, f.local.y});
  Vec2 b = f.ToScreen({f.local.x + f.local.width, f.local.y + f.local.height});
  // A negative scale swaps the two corners, so the minimum and the absolute difference keep the
  // size from going negative.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Vec2 RectTransform::ScreenToLocal(Vec2 screen) const {
  Frame f = ComputeFrame();
  // An axis scaled to 0 cannot be inverted; the answer there is the pivot, 0.
  return {f.scale.x != 0 ? (screen.x - f.origin.x) / f.scale.x : 0,
          f.scale.y != 0 ? (screen.y - f.origin.y) / f.scale.y : 0};
}

Vec2 RectTransform::offsetMin() const {
  return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vec2 RectTransform::offsetMax() const {
  return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMin(Vec2 v) {
  // The opposite corner stays put. With pivot 0.5, width 100 and position 0, moving the lower
  // offset from -50 to -30 gives width 80 and position 10, so the upper offset is still 50.
  Vec2 d = v - offsetMin();
  sizeDelta = sizeDelta - d;
  anchoredPosition = anchoredPosition + Vec2{d.x * (1 - pivot.x), d.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 d = v - offsetMax();
  sizeDelta = sizeDelta + d;
  anchoredPosition = anchoredPosition + Vec2{d.x * pivot.x, d.y * pivot.y};
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  // The screen size stands in when there is no parent. In a parent 400 wide with anchors 0..1, a
  // size of 300 is stored as sizeDelta.x = -100.
  Vec2 parentSize{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  if (RectTransform* p = parentRect()) parentSize = p->size();
  if (axis == RectAxis::Horizontal)
    sizeDelta.x = size - parentSize.x * (anchorMax.x - anchorMin.x);
  else
    sizeDelta.y = size - parentSize.y * (anchorMax.y - anchorMin.y);
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {};
  sizeDelta = {};
}

RectTransform* RectTransform::parentRect() const {
  for (SceneObject* o = gameObject().parentObject(); o; o = o->parentObject())
    if (auto* rt = o->GetComponent<RectTransform>()) return rt;
  return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  // Starts at this object and keeps overwriting the result, so the outermost canvas wins.
  for (const SceneObject* o = &gameObject(); o; o = o->parentObject())
    if (auto* c = o->GetComponent<Canvas>()) found = c;
  return found;
}

RectTransform& RectOf(SceneObject& o) {
  if (auto* rt = o.GetComponent<RectTransform>()) return *rt;
  return *o.AddComponent<RectTransform>();
}

SceneObject* CreateUiObject(std::string name, SceneObject* parent) {
  SceneObject* o = SceneObject::Create(std::move(name), parent);
  o->AddComponent<RectTransform>();
  return o;
}

}  // namespace nf
