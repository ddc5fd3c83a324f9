/*
 * Derives a start state from the chosen kind and drives both components between it and the resting
 * values recorded on waking. Waking applies the start state at once, enabling animates towards
 * rest, and disabling snaps back. Each of these changes after waking first kills the tweens on the
 * game object, so an old movement does not compete with the new one.
 */
#include "ui/ShowAnimation.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "ui/ShowAnimationTranform.h"

namespace nf {

namespace {
// Where a kind starts: its scale factor and its offset from the element's place.
struct StartState {
  bool scales = false, moves = false;
  float scale = 1;
  Vec2 offset{};
};

// Offsets are added to the resting place: with maxHeight 3000, MOVE_FROM_BOTTOM turns a resting y
// of 100 into -2900. SHAKE and FADE keep the defaults, so they neither scale nor move.
StartState StartOf(ShowAnimKind kind, float maxZoom, float minZoom, float maxWidth, float maxHeight) {
  StartState s;
  switch (kind) {
    case ShowAnimKind::ZOOM_IN: s = {true, false, maxZoom, {}}; break;
    case ShowAnimKind::ZOOM_OUT: s = {true, false, minZoom, {}}; break;
    case ShowAnimKind::MOVE_FROM_BOTTOM: s = {false, true, 1, {0, -maxHeight}}; break;
    case ShowAnimKind::MOVE_FROM_TOP: s = {false, true, 1, {0, maxHeight}}; break;
    case ShowAnimKind::MOVE_FROM_LEFT: s = {false, true, 1, {-maxWidth, 0}}; break;
    case ShowAnimKind::MOVE_FROM_RIGHT: s = {false, true, 1, {maxWidth, 0}}; break;
    case ShowAnimKind::SHAKE:
    case ShowAnimKind::FADE: break;
  }
  return s;
}

void ScaleTo(Transform& t, Vec3 to, float duration, float delay) {
  if (duration <= 0 && delay <= 0) {
    t.localScale = to;
    return;
  }
  Tweens::Scale(t, to, duration)->SetDelay(delay);
}

void Shake(Transform& t, float duration, float delay) {
  Tweens::ShakeRotation(t, duration, 10, 10, 45, true)->SetDelay(delay);
}
}  // namespace

// ---------------------------------------------------------------------------
void ShowAnimation::Awake() {
  // The resting values must be read before Animate writes the start state over them, or entrances
  // would return to the start state.
  initialScale = transform().localScale;
  initialRotation_ = transform().localRotation;
  target = GetComponent<RectTransform>();
  // Without a rectangle the component stays idle: the other entry points test target too.
  if (!target) return;
  initialPosition = target->anchoredPosition;
  Animate(0, 0, false);
}

void ShowAnimation::OnEnable() {
  if (!target) return;
  Tweens::Kill(&gameObject());
  Animate(timeAnim, delayTime, true);
}

void ShowAnimation::OnDisable() {
  if (!target) return;
  Tweens::Kill(&gameObject());
  // A shake cut short can leave the element tilted, so the recorded angle is put back.
  if (showAnimType == ShowAnimKind::SHAKE) transform().localRotation = initialRotation_;
  Animate(0, 0, false);
}

void ShowAnimation::HideAnimation() {
  if (!target) return;
  Tweens::Kill(&gameObject());
  Animate(timeAnim, 0, false);
}

void ShowAnimation::Animate(float duration, float delay, bool entrance) {
  StartState s = StartOf(showAnimType, maxZoom, minZoom, maxWidth, maxHeight);
  // The factor multiplies the element's own scale: a resting scale of 2 with maxZoom 5 starts
  // ZOOM_IN at 10.
  if (s.scales) ScaleTo(transform(), entrance ? initialScale : initialScale * s.scale, duration, delay);
  if (s.moves) {
    Vec2 to = entrance ? initialPosition : initialPosition + s.offset;
    Handle<RectTransform> rect = target;
    if (duration <= 0 && delay <= 0) {
      rect->anchoredPosition = to;
    } else {
      // Both functions test the handle on each call, since the rectangle may go before the tween
      // does. The game object is set as target so that the kill calls find this tween.
      Tweens::To([rect] { return rect ? rect->anchoredPosition : Vec2{}; },
                 [rect](Vec2 v) {
                   if (rect) rect->anchoredPosition = v;
                 },
                 to, duration)
          ->SetDelay(delay)
          ->SetTarget(&gameObject());
    }
  }
  if (showAnimType == ShowAnimKind::SHAKE && entrance) Shake(transform(), duration, delay);
  if (showAnimType == ShowAnimKind::FADE)
    if (Image* image = GetComponent<Image>()) {
      // Entrances end at full opacity, whatever alpha the image had before.
      float alpha = entrance ? 1.f : 0.f;
      if (duration <= 0 && delay <= 0) {
        image->color.a = alpha;
      } else {
        Tweens::Fade(*image, alpha, duration)->SetDelay(delay)->SetTarget(&gameObject());
      }
    }
}

// ---------------------------------------------------------------------------
void ShowAnimationTranform::Awake() {
  initialScale = transform().localScale;
  initialRotation_ = transform().localRotation;
  initialPosition = {transform().localPosition.x, transform().localPosition.y};
  Animate(0, false);
}

void ShowAnimationTranform::OnEnable() {
  Tweens::Kill(&gameObject());
  Animate(timeAnim, true);
}

void ShowAnimationTranform::OnDisable() {
  Tweens::Kill(&gameObject());
  if (showAnimType == ShowAnimKind::SHAKE) transform().localRotation = initialRotation_;
  Animate(0, false);
}

void ShowAnimationTranform::Animate(float duration, bool entrance) {
  if (showAnimType == ShowAnimKind::FADE) return;
  StartState s = StartOf(showAnimType, maxZoom, minZoom, maxWidth, maxHeight);
  Transform& t = transform();
  if (s.scales) ScaleTo(t, entrance ? initialScale : initialScale * s.scale, duration, 0);
  if (s.moves) {
    Vec2 to = entrance ? initialPosition : initialPosition + s.offset;
    if (duration <= 0) {
      t.localPosition.x = to.x;
      t.localPosition.y = to.y;
    } else {
      // The current z is passed as the goal, so only x and y move.
      Tweens::LocalMove(t, {to.x, to.y, t.localPosition.z}, duration);
    }
  }
  if (showAnimType == ShowAnimKind::SHAKE && entrance) Shake(t, duration, 0);
}

}  // namespace nf
