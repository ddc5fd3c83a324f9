/*
 * Watches the screen for changes of orientation, size and safe area, and fits each canvas's
 * SafeArea child to the usable part. Helpers enter a shared list in Awake and leave it in
 * OnDestroy; the one at the front does the polling for the rest. A change is stored before it is
 * announced, so listeners see the new state and the next frame does not report it again.
 */
#include "ui/CanvasHelper.h"

#include <algorithm>

#include "engine/render/Screen.h"

namespace nf {

// An installed screenSource replaces the real screen entirely. Otherwise orientation is derived
// from the size: 1920 by 1080 gives LandscapeLeft, while a tall or square screen gives Portrait.
ScreenState CanvasHelper::ReadScreen() {
  if (screenSource) return screenSource();
  ScreenState s;
  s.size = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  s.safeArea = Screen::safeArea();
  s.orientation = s.size.x > s.size.y ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
  return s;
}

// Clears the remembered state so that the next helper to wake records a fresh baseline.
void CanvasHelper::ResetScreenState() {
  screenStateInitialized = false;
  isLandscape_ = false;
  lastOrientation = ScreenOrientation::Portrait;
  lastResolution = {};
  lastSafeArea = {};
}

void CanvasHelper::Awake() {
  // Dead entries are dropped first, since one left at the front would keep the live helpers from
  // polling.
  std::erase_if(canvasHelpers, [](const Handle<CanvasHelper>& h) { return !h; });
  if (std::none_of(canvasHelpers.begin(), canvasHelpers.end(), [this](const auto& h) { return h == this; }))
    canvasHelpers.emplace_back(this);
  canvas = GetComponent<Canvas>();
  rectTransform = GetComponent<RectTransform>();
  Transform* child = transform().Find("SafeArea");
  safeAreaTransform = child ? child->gameObject().GetComponent<RectTransform>() : nullptr;
  // Recorded only while unset; a helper that wakes later must not overwrite the baseline and hide
  // a change that has not been announced.
  if (!screenStateInitialized) {
    ScreenState s = ReadScreen();
    lastOrientation = s.orientation;
    lastResolution = s.size;
    lastSafeArea = s.safeArea;
    screenStateInitialized = true;
  }
}

void CanvasHelper::OnDestroy() {
  std::erase_if(canvasHelpers, [this](const Handle<CanvasHelper>& h) { return !h || h == this; });
}

// When the front helper is destroyed, the next in the list takes over the polling. On mobile,
// orientation is what counts and a change of size alone is not announced; elsewhere it is the
// reverse.
void CanvasHelper::Update() {
  if (canvasHelpers.empty() || canvasHelpers.front() != this) return;
  ScreenState s = ReadScreen();
  if (mobilePlatform) {
    if (s.orientation != lastOrientation) OrientationChanged(s);
  } else if (s.size.x != lastResolution.x || s.size.y != lastResolution.y) {
    ResolutionChanged(s);
  }
  if (!(s.safeArea == lastSafeArea)) SafeAreaChanged(s);
}

void CanvasHelper::OrientationChanged(const ScreenState& s) {
  lastOrientation = s.orientation;
  // The size is stored along with the orientation, since a rotation usually changes both.
  lastResolution = s.size;
  isLandscape_ =
      s.orientation == ScreenOrientation::LandscapeLeft || s.orientation == ScreenOrientation::LandscapeRight;
  onOrientationChange.Invoke();
}

void CanvasHelper::ResolutionChanged(const ScreenState& s) {
  if (s.size.x == lastResolution.x && s.size.y == lastResolution.y) return;
  lastResolution = s.size;
  isLandscape_ = s.size.x > s.size.y;
  onResolutionChange.Invoke();
}

void CanvasHelper::SafeAreaChanged(const ScreenState& s) {
  if (s.safeArea == lastSafeArea) return;
  lastSafeArea = s.safeArea;
  // Iterates over a copy, so the loop holds even if the shared list changes on the way.
  std::vector<Handle<CanvasHelper>> helpers = canvasHelpers;
  for (const Handle<CanvasHelper>& h : helpers)
    if (CanvasHelper* c = h.get()) c->ApplySafeArea();
}

void CanvasHelper::ApplySafeArea() {
  if (!safeAreaTransform) return;
  ScreenState s = ReadScreen();
  // A minimised window has no pixels to divide by.
  if (s.size.x <= 0 || s.size.y <= 0) return;
  Rect a = s.safeArea;
  // Anchors are fractions of the screen. On a height of 2000 with a safe area from y 100 and 1800
  // high, they become 0.05 and 0.95 vertically.
  safeAreaTransform->anchorMin = {a.x / s.size.x, a.y / s.size.y};
  safeAreaTransform->anchorMax = {(a.x + a.width) / s.size.x, (a.y + a.height) / s.size.y};
}

// The first live helper decides: its canvas size, else its rect size, else zero. Later helpers are
// not consulted even when that one has neither.
Vec2 CanvasHelper::GetCanvasSize() {
  for (const Handle<CanvasHelper>& h : canvasHelpers)
    if (CanvasHelper* c = h.get())
      return c->canvas ? c->canvas->size() : (c->rectTransform ? c->rectTransform->size() : Vec2{});
  return {};
}

// Here helpers without a SafeArea child are passed over, and the full canvas size stands in if
// none has one.
Vec2 CanvasHelper::GetSafeAreaSize() {
  for (const Handle<CanvasHelper>& h : canvasHelpers)
    if (CanvasHelper* c = h.get(); c && c->safeAreaTransform) return c->safeAreaTransform->size();
  return GetCanvasSize();
}

}  // namespace nf
