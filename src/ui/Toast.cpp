/*
 * Fills a toast with its message, lifts it up the screen and hands it back to its cache. showToast
 * starts a delayed background fit and the rise tween, both bound to the toast's own object, so the
 * kill at the next showing drops whichever is still pending. When the rise ends, OnComplete hides
 * the object, returns it to the cache and then runs the caller's callback.
 */
#include "ui/Toast.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "ui/ToastHolder.h"

namespace nf {

void Toast::showToast(ToastCache* c, const std::string& message, std::function<void()> done) {
  cache = c;
  onDone = std::move(done);
  infoText = message;
  text = GetComponent<Text>();
  // A Text on the toast itself wins; otherwise the first one found under its children, in child
  // order, is used.
  if (!text)
    for (SceneObject* child : gameObject().children())
      if (Text* t = child->GetComponentInChildren<Text>(true)) {
        text = t;
        break;
      }
  layoutRect = &RectOf(gameObject());
  layoutRect->anchoredPosition = {0, startPosition};
  if (text) text->text = message;

  // A reused toast drops what its last showing left running. Everything
  // below is bound to this object: a toast destroyed with its scene is
  // never fitted or moved again.
  Tweens::Kill(&gameObject());
  Tweens::DelayedCall(2 * Time::fixedDeltaTime(), [this] { FitBackground(); })
      ->SetUpdate(true)
      ->SetTarget(&gameObject());
  transform().SetAsLastSibling();
  Handle<RectTransform> rect = layoutRect;
  // With the default startPosition of -400 the rise ends at -350.
  float from = layoutRect->anchoredPosition.y;
  Tweens::To([rect] { return rect ? rect->anchoredPosition.y : 0.f; },
             [rect](float y) {
               if (rect) rect->anchoredPosition.y = y;
             },
             from + kRise, kRiseSeconds)
      ->SetEase(Ease::OutQuad)
      ->SetTarget(&gameObject())
      ->OnComplete([this] { OnComplete(); });
}

void Toast::FitBackground() {
  if (!text || !layoutRect) return;
  // The text sizes itself to its message first, then the background follows.
  RectTransform& t = RectOf(text->gameObject());
  if (&t != layoutRect.get()) t.sizeDelta = {text->preferredWidth(), text->preferredHeight()};
  // kPadding is the total added on each axis, not on each side: a 200 by 30 text gives a 210 by 40
  // background.
  layoutRect->sizeDelta = {t.sizeDelta.x + kPadding, t.sizeDelta.y + kPadding};
}

void Toast::OnComplete() {
  gameObject().SetActive(false);
  if (cache) cache->backToCache(&gameObject());
  // The callback is copied before the call because it may show a toast on this same object, and
  // showToast would then replace onDone while it runs.
  if (auto done = onDone) done();
}

void Toast::RegisterTemplate() {
  // Makes repeated calls harmless; the manager calls this from two places.
  if (Templates::Exists("Toast")) return;
  Templates::Register("Toast", [](SceneObject& root) {
    RectTransform& rt = RectOf(root);
    rt.sizeDelta = {300, 50};
    auto* bg = root.AddComponent<Image>();
    bg->color = {0.08f, 0.08f, 0.1f, 0.85f};
    bg->raycastTarget = false;
    SceneObject* label = CreateUiObject("text", &root);
    RectTransform& lt = RectOf(*label);
    lt.sizeDelta = {560, 40};
    lt.pivot = {0.5f, 0.5f};
    auto* text = label->AddComponent<Text>();
    text->fontSize = 28;
    text->alignment = TextAnchor::MiddleCenter;
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    text->raycastTarget = false;
    root.AddComponent<Toast>();
  });
}

}  // namespace nf
