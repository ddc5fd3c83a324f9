/*
 * Draws canvas trees through overlay passes of the renderer and hit-tests them with the same
 * depth-first walk, so what lies on top on screen is also hit first. A root canvas holds one pass,
 * and that pass covers the nested canvases below it. Group state passes down the walk by value,
 * while mask rectangles go on a stack that each object pops after its children. The scaler and the
 * safe area panel derive their numbers from the screen size.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace nf {
namespace {

// Raw pointers without ownership: the constructor adds a canvas and the destructor erases it, so
// an entry lives exactly as long as its canvas.
std::vector<Canvas*>& AllCanvases() {
  static std::vector<Canvas*> all;
  return all;
}

std::uint64_t nextRank = 0;

// Rects that don't overlap give zero width or height, never a negative one: x spans 0..10 and
// 20..25 give x0 = 20, x1 = 10 and width 0.
Rect Intersect(Rect a, Rect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Alpha multiplies down the tree and the flags can only be switched off: 0.5 inside 0.5 gives
// 0.25. A group that ignores its parents starts afresh from its own values.
GroupState Apply(GroupState s, const CanvasGroup& g) {
  if (g.ignoreParentGroups) return {g.alpha, g.interactable, g.blocksRaycasts};
  return {s.alpha * g.alpha, s.interactable && g.interactable, s.blocksRaycasts && g.blocksRaycasts};
}

// One depth-first visit of a canvas tree, for drawing or for hit-testing.
struct Walk {
  RenderContext* render = nullptr;        // drawing
  std::vector<Graphic*>* hits = nullptr;  // hit-testing (bottom first)
  Vec2 point;
  std::vector<Rect> clips;
};

// Exactly one of `render` and `hits` must be set in the walk. An object's own graphics come before
// its children, so hits are collected in drawing order.
void Visit(SceneObject& o, GroupState state, Walk& w) {
  if (!o.activeInHierarchy()) return;
  for (auto* g : o.GetComponents<CanvasGroup>())
    if (g->enabled()) state = Apply(state, *g);
  bool masked = false;
  for (auto* m : o.GetComponents<RectMask2D>()) {
    if (!m->enabled()) continue;
    if (auto* rt = o.GetComponent<RectTransform>()) {
      Rect r = rt->ScreenRect();
      w.clips.push_back(w.clips.empty() ? r : Intersect(w.clips.back(), r));
      if (w.render) w.render->PushClip(r);
      masked = true;
      // Only the first enabled mask counts, which keeps one push matched to the one pop at the
      // end.
      break;
    }
  }
  for (auto* g : o.GetComponents<Graphic>()) {
    if (!g->enabled()) continue;
    if (w.render) {
      // Skips just this graphic, not the subtree: a child group that ignores its parents can bring
      // the alpha back above 0. Hit-testing doesn't look at alpha, so a fully faded graphic still
      // takes hits unless blocksRaycasts is off.
      if (state.alpha <= 0) continue;
      UiDrawContext ctx{*w.render, state.alpha};
      g->Draw(ctx);
    } else if (g->raycastTarget && state.blocksRaycasts && (w.clips.empty() || w.clips.back().Contains(w.point)) &&
               g->HitTest(w.point)) {
      w.hits->push_back(g);
    }
  }
  // Children may be added or removed by the draw of a graphic; copy first.
  std::vector<SceneObject*> children = o.children();
  for (SceneObject* c : children)
    if (!c->IsDestroying()) Visit(*c, state, w);
  if (masked) {
    w.clips.pop_back();
    if (w.render) w.render->PopClip();
  }
}

}  // namespace

// ---------------------------------------------------------------------------
Canvas::Canvas() : rank_(++nextRank) { AllCanvases().push_back(this); }

Canvas::~Canvas() {
  RemovePass();
  std::erase(AllCanvases(), this);
}

void Canvas::Awake() {
  RectOf(gameObject());
  EventSystem::Ensure();
}

void Canvas::OnEnable() {
  if (isRootCanvas()) AddPass();
}

void Canvas::OnDisable() { RemovePass(); }

void Canvas::LateUpdate() {
  // Follows a change of order or of parenting since the last frame.
  bool root = isRootCanvas();
  if (!root && passId_ >= 0) RemovePass();
  // The order is handed over when the pass is added, so a changed sortingOrder needs a new
  // registration.
  if (root && (passId_ < 0 || passOrder_ != sortingOrder)) {
    RemovePass();
    AddPass();
  }
}

void Canvas::AddPass() {
  if (passId_ >= 0) return;
  passOrder_ = sortingOrder;
  // The pass keeps a handle instead of `this`, so a call that comes after the canvas is gone draws
  // nothing.
  Handle<Canvas> self(this);
  passId_ = Renderer::AddOverlayPass(
      [self](RenderContext& ctx) {
        if (Canvas* c = self.get()) c->Draw(ctx);
      },
      passOrder_);
}

void Canvas::RemovePass() {
  if (passId_ < 0) return;
  Renderer::RemoveOverlayPass(passId_);
  passId_ = -1;
}

float Canvas::ScaleFactor() const {
  if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
    return scaler->ScaleFor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  return scaleFactor > 0 ? scaleFactor : 1;
}

Vec2 Canvas::size() const {
  float s = ScaleFactor();
  return {Screen::width() / s, Screen::height() / s};
}

// Any canvas on an ancestor counts, even a disabled one.
bool Canvas::isRootCanvas() const {
  for (SceneObject* o = gameObject().parentObject(); o; o = o->parentObject())
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

void Canvas::Draw(RenderContext& context) {
  if (!isActiveAndEnabled()) return;
  Walk w;
  w.render = &context;
  Visit(gameObject(), {}, w);
}

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> out;
  for (Canvas* c : AllCanvases())
    if (c->isActiveAndEnabled() && !c->IsDestroying() && c->isRootCanvas()) out.push_back(c);
  // The order the overlay passes draw in (they follow a changed sortingOrder
  // before the next frame is drawn): by order, then by when the pass was added.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->passId_ < b->passId_;
  });
  return out;
}

std::vector<Graphic*> Canvas::RaycastAll(Vec2 screen) {
  std::vector<Graphic*> all;
  for (Canvas* c : RootCanvases()) {
    std::vector<Graphic*> hits;
    Walk w;
    w.hits = &hits;
    w.point = screen;
    Visit(c->gameObject(), {}, w);
    all.insert(all.end(), hits.begin(), hits.end());
  }
  // Turns bottom-first into topmost-first across all canvases; within one, children now precede
  // their parent.
  std::reverse(all.begin(), all.end());
  return all;
}

Event<>& Canvas::willRenderCanvases() {
  static Event<> e;
  return e;
}

void Canvas::ForceUpdateCanvases() { willRenderCanvases().Invoke(); }

// ---------------------------------------------------------------------------
float CanvasScaler::ScaleFor(float screenWidth, float screenHeight) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0 || referenceResolution.y <= 0 ||
      screenWidth <= 0 || screenHeight <= 0)
    return scaleFactor > 0 ? scaleFactor : 1;
  // Blending in log space keeps the blend symmetric for growing and shrinking.
  float logW = std::log2(screenWidth / referenceResolution.x);
  // With a 1920x1080 reference, a 3840x1080 screen and a match of 0.5, the logs are 1 and 0, the
  // blend is 0.5 and the scale about 1.41.
  float logH = std::log2(screenHeight / referenceResolution.y);
  float m = Clamp01(matchWidthOrHeight);
  return std::exp2(Lerp(logW, logH, m));
}

// ---------------------------------------------------------------------------
GroupState GroupStateOf(const SceneObject& o) {
  // Collect the groups from the object up, then apply from the top down.
  std::vector<const CanvasGroup*> groups;
  for (const SceneObject* p = &o; p; p = p->parentObject()) {
    auto own = p->GetComponents<CanvasGroup>();
    bool stop = false;
    // Walks the components backwards because the whole list is reversed below; the groups of one
    // object are then applied in the same order as in Visit.
    for (auto it = own.rbegin(); it != own.rend(); ++it) {
      if (!(*it)->enabled()) continue;
      groups.push_back(*it);
      if ((*it)->ignoreParentGroups) {
        stop = true;
        break;
      }
    }
    if (stop) break;
  }
  GroupState s;
  for (auto it = groups.rbegin(); it != groups.rend(); ++it) s = Apply(s, **it);
  return s;
}

// ---------------------------------------------------------------------------
void SafeAreaPanel::AnchorsFor(Rect safe, float screenWidth, float screenHeight, Vec2& anchorMin, Vec2& anchorMax) {
  // Without a usable screen size the panel fills its parent, which also avoids dividing by zero.
  if (screenWidth <= 0 || screenHeight <= 0) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    return;
  }
  // On a 1000x2000 screen, a safe area with y = 100 and height 1800 gives y anchors of 0.05 and
  // 0.95.
  anchorMin = {safe.x / screenWidth, safe.y / screenHeight};
  anchorMax = {(safe.x + safe.width) / screenWidth, (safe.y + safe.height) / screenHeight};
}

void SafeAreaPanel::Apply() {
  Rect safe = Screen::safeArea();
  width_ = Screen::width();
  height_ = Screen::height();
  applied_ = safe;
  RectTransform& rt = RectOf(gameObject());
  AnchorsFor(safe, static_cast<float>(width_), static_cast<float>(height_), rt.anchorMin, rt.anchorMax);
}

// Compares with the values stored by the last Apply, so anchors are rewritten only when the screen
// or its safe area changes.
void SafeAreaPanel::Update() {
  if (Screen::safeArea() != applied_ || Screen::width() != width_ || Screen::height() != height_) Apply();
}

}  // namespace nf
