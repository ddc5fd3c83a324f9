#include "services/CellularDataPopup.h"

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace nf {

namespace {

// Above the loading screen the question is asked from.
constexpr int kQuestionOrder = 960;
Handle<CellularDataPopup> gShared;

Button* AnswerButton(SceneObject& parent, const char* name, const char* label, float x, Color color) {
  SceneObject* o = CreateUiObject(name, &parent);
  RectTransform& rt = RectOf(*o);
  rt.anchoredPosition = {x, -120};
  rt.sizeDelta = {340, 110};
  o->AddComponent<Image>()->color = color;
  auto* button = o->AddComponent<Button>();
  SceneObject* t = CreateUiObject("label", o);
  RectOf(*t).Stretch();
  auto* text = t->AddComponent<Text>();
  text->text = label;
  text->fontSize = 42;
  text->alignment = TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  return button;
}

}  // namespace

CellularDataPopup* CellularDataPopup::Create(SceneObject& canvas) {
  SceneObject* root = CreateUiObject("CellularDataPopup", &canvas);
  RectOf(*root).sizeDelta = {860, 480};
  root->AddComponent<Image>()->color = {0.12f, 0.1f, 0.2f, 0.97f};
  SceneObject* shown = CreateUiObject("showPos", &canvas);
  SceneObject* parked = CreateUiObject("hidePos", &canvas);
  RectOf(*parked).anchoredPosition = {0, 3000};
  SceneObject* q = CreateUiObject("question", root);
  RectTransform& qt = RectOf(*q);
  qt.anchoredPosition = {0, 80};
  qt.sizeDelta = {780, 220};
  auto* text = q->AddComponent<Text>();
  text->text = kQuestion;
  text->fontSize = 44;
  text->alignment = TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  auto* popup = root->AddComponent<CellularDataPopup>();
  popup->btnYes = AnswerButton(*root, "btnYes", "Download", -190, {0.2f, 0.65f, 0.35f, 1});
  popup->btnNo = AnswerButton(*root, "btnNo", "Not now", 190, {0.7f, 0.25f, 0.3f, 1});
  Handle<CellularDataPopup> self(popup);
  popup->btnYes->onClick.AddListener([self] { if (self) self->Answer(true); }, popup);
  popup->btnNo->onClick.AddListener([self] { if (self) self->Answer(false); }, popup);
  popup->showPos = &RectOf(*shown);
  popup->hidePos = &RectOf(*parked);
  RectOf(*root).anchoredPosition = RectOf(*parked).anchoredPosition;
  return popup;
}

void CellularDataPopup::Start() {
  Popup::Start();
  // Asked before its first frame: Start has just parked it again.
  if (pending_) showPopup();
}

CellularDataPopup* CellularDataPopup::Current() { return gShared.get(); }

void CellularDataPopup::Ask(std::function<void(bool)> answer) {
  if (!gShared) {
    SceneObject* canvas = CreateUiObject("CellularDataCanvas", nullptr);
    canvas->AddComponent<Canvas>()->sortingOrder = kQuestionOrder;
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 0.5f;
    Object::DontDestroyOnLoad(canvas);
    gShared = Create(*canvas);
  }
  CellularDataPopup* p = gShared.get();
  // A question still open is answered "no" before the new one replaces it.
  if (auto old = std::move(p->pending_)) old(false);
  p->pending_ = std::move(answer);
  p->showPopup();
}

void CellularDataPopup::Answer(bool accepted) {
  hidePopup();
  if (auto cb = std::move(pending_)) cb(accepted);
}

}  // namespace nf
