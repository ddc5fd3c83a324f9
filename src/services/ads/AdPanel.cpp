/*
 * Builds the panels of simulated adverts from UI objects and keeps them laid out in screen pixels.
 * ShowFullScreen and ShowBanner both start from MakeRoot, fill in the handles and run Layout once,
 * which Update then repeats. Layout branches on bottomBanner, so that flag is set before the first
 * layout. A panel does not end itself: the close button just calls onClose, and passing endsAt
 * changes nothing but the text.
 */
#include "services/ads/AdPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace nf {
namespace {

Text* AddText(SceneObject* parent, const char* name, Color color) {
  SceneObject* o = CreateUiObject(name, parent);
  RectOf(*o).Stretch();
  auto* text = o->AddComponent<Text>();
  text->color = color;
  text->alignment = TextAnchor::MiddleCenter;
  // Labels take no touches, so the "X" does not block the button it lies on.
  text->raycastTarget = false;
  return text;
}

// With zero size and offset the rectangle is exactly the anchored fraction of its parent: 0.1 to
// 0.9 across gives 80% of the width.
void Span(RectTransform& rt, Vec2 min, Vec2 max) {
  rt.anchorMin = min;
  rt.anchorMax = max;
  rt.sizeDelta = {0, 0};
  rt.anchoredPosition = {0, 0};
}

}  // namespace

AdPanel* AdPanel::MakeRoot(const char* name) {
  EventSystem::Ensure();  // the close button needs touches routed
  SceneObject* o = SceneObject::Create(name);
  Object::DontDestroyOnLoad(o);
  auto* canvas = o->AddComponent<Canvas>();
  canvas->sortingOrder = kSortingOrder;
  canvas->scaleFactor = 1;  // laid out in screen pixels
  return o->AddComponent<AdPanel>();
}

AdPanel* AdPanel::ShowFullScreen(const std::string& title, const std::string& detail, double endsAt,
                                 std::function<void()> onClose) {
  AdPanel* p = MakeRoot("SimulatedAdvert");
  SceneObject& root = p->gameObject();
  p->detail = detail;
  p->endsAt = endsAt;
  p->onClose = std::move(onClose);

  SceneObject* bg = CreateUiObject("background", &root);
  RectOf(*bg).Stretch();
  p->background = bg->AddComponent<Image>();
  p->background->color = {0.05f, 0.06f, 0.1f, 0.96f};  // takes every touch on the screen

  SceneObject* card = CreateUiObject("card", bg);
  Span(RectOf(*card), {0.1f, 0.35f}, {0.9f, 0.65f});
  auto* cardImage = card->AddComponent<Image>();
  cardImage->color = {0.16f, 0.34f, 0.6f, 1};
  cardImage->raycastTarget = false;

  SceneObject* titleBox = CreateUiObject("title", card);
  Span(RectOf(*titleBox), {0.05f, 0.5f}, {0.95f, 0.95f});
  p->titleText = AddText(titleBox, "text", Color::white());
  p->titleText->text = title;
  SceneObject* detailBox = CreateUiObject("detail", card);
  Span(RectOf(*detailBox), {0.05f, 0.05f}, {0.95f, 0.5f});
  p->detailText = AddText(detailBox, "text", {0.85f, 0.9f, 1, 1});

  SceneObject* close = CreateUiObject("close", &root);
  RectTransform& crt = RectOf(*close);
  // Anchors and pivot share the top right corner, so the negative offset set in Layout moves the
  // button inwards from it.
  crt.anchorMin = crt.anchorMax = crt.pivot = {1, 1};
  close->AddComponent<Image>()->color = {0.85f, 0.85f, 0.85f, 1};
  p->closeButton = close->AddComponent<Button>();
  Handle<AdPanel> self(p);
  p->closeButton->onClick.AddListener([self] {
    if (!self || !self->onClose) return;
    // The copy keeps the function and its captures alive while it runs, even if the panel that
    // holds onClose is destroyed.
    auto handler = self->onClose;  // it may destroy this panel
    handler();
  });
  AddText(close, "x", {0.1f, 0.1f, 0.1f, 1})->text = "X";
  p->Layout();
  return p;
}

AdPanel* AdPanel::ShowBanner(const std::string& title, float heightPixels) {
  AdPanel* p = MakeRoot("SimulatedBanner");
  p->bottomBanner = true;
  SceneObject* strip = CreateUiObject("strip", &p->gameObject());
  RectTransform& rt = RectOf(*strip);
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 0};
  rt.pivot = {0.5f, 0};
  p->background = strip->AddComponent<Image>();
  p->background->color = {0.93f, 0.93f, 0.88f, 1};
  p->titleText = AddText(strip, "text", {0.2f, 0.2f, 0.2f, 1});
  p->titleText->text = title;
  p->SetBannerHeight(heightPixels);
  return p;
}

// The height is stored because Layout applies it again on each update.
void AdPanel::SetBannerHeight(float pixels) {
  bannerHeight_ = pixels;
  Layout();
}

Rect AdPanel::CloseButtonRect() const { return closeButton ? RectOf(closeButton->gameObject()).ScreenRect() : Rect{}; }

void AdPanel::Layout() {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  if (bottomBanner) {
    if (background) RectOf(background->gameObject()).sizeDelta = {0, bannerHeight_};
    if (titleText) titleText->fontSize = std::max(12, static_cast<int>(bannerHeight_ * 0.4f));
    return;
  }
  // The button scales with the shorter side but stays at least 48 pixels: 1080 x 1920 gives 129.6,
  // while 320 x 480 would give 38.4 and so gets 48.
  float side = std::max(48.f, 0.12f * std::min(w, h));
  if (closeButton) {
    RectTransform& rt = RectOf(closeButton->gameObject());
    rt.sizeDelta = {side, side};
    rt.anchoredPosition = {-side * 0.25f, -side * 0.25f};
    if (Text* x = closeButton->gameObject().GetComponentInChildren<Text>()) x->fontSize = static_cast<int>(side * 0.6f);
  }
  if (titleText) titleText->fontSize = std::max(14, static_cast<int>(w * 0.06f));
  if (detailText) {
    detailText->fontSize = std::max(12, static_cast<int>(w * 0.04f));
    // Rounding up shows 2.2 seconds as "3 s", so 0 appears only once the time is up; the max keeps
    // a late panel from showing a negative number.
    double left = std::max(0.0, endsAt - Time::realtimeSinceStartup());
    detailText->text = detail + "  " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
  }
}

void AdPanel::Update() { Layout(); }  // follows the screen's size and the seconds left

}  // namespace nf
