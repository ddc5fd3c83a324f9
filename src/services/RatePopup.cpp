#include "services/RatePopup.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/services/Application.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/GameConst.h"

namespace nf {

namespace {

Text* LabelOf(Button* b) { return b ? b->GetComponentInChildren<Text>(true) : nullptr; }

Button* MakeButton(SceneObject& parent, const char* name, float x, Color color) {
  SceneObject* o = CreateUiObject(name, &parent);
  RectTransform& rt = RectOf(*o);
  rt.anchoredPosition = {x, -150};
  rt.sizeDelta = {380, 110};
  o->AddComponent<Image>()->color = color;
  auto* button = o->AddComponent<Button>();
  SceneObject* t = CreateUiObject("label", o);
  RectOf(*t).Stretch();
  auto* text = t->AddComponent<Text>();
  text->fontSize = 40;
  text->alignment = TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  return button;
}

}  // namespace

void RatePopup::Start() {
  Popup::Start();
  ShowLikeQuestion();
}

void RatePopup::SetStep(const char* yesLabel, void (RatePopup::*onYes)(), const char* noLabel,
                        void (RatePopup::*onNo)(), const std::string& question) {
  if (Text* t = LabelOf(btnYes.get())) t->SetText(yesLabel);
  if (Text* t = LabelOf(btnNo.get())) t->SetText(noLabel);
  if (Text* s = status.get()) s->SetText(question);
  Handle<RatePopup> self(this);
  for (auto [button, handler] : {std::pair{btnYes.get(), onYes}, std::pair{btnNo.get(), onNo}}) {
    if (!button) continue;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(
        [self, handler] {
          if (RatePopup* p = self.get()) (p->*handler)();
        },
        this);
  }
}

void RatePopup::ShowLikeQuestion() { SetStep("Có chứ <3", &RatePopup::ShowLike, "Ghét vãi", &RatePopup::NotRate, enjoy); }

void RatePopup::ShowLike() {
  SetStep("Ngay và luôn", &RatePopup::RateNow, "Biến !!!", &RatePopup::RemindLater, like);
  ReShow();
}

void RatePopup::showUnlike() {
  SetStep("Ok, sure", &RatePopup::RateNow, "No, thanks", &RatePopup::RemindLater, dont_like);
  ReShow();
}

void RatePopup::RateNow() {
  hidePopup();
  Application::OpenURL(GameConst::StorePageUrl);
  Prefs::SetInt(kRatedKey, 1);
  Prefs::Save();
}

void RatePopup::RemindLater() {
  // The game only ever quits from here on a phone's "main" scene; this build has neither.
  hidePopup();
}

void RatePopup::NotRate() { hidePopup(); }

void RatePopup::RandomShow() {
  bool rated = Prefs::GetInt(kRatedKey, 0) == 1;
  Log::Info(std::string(" Is rate ") + (rated ? "True" : "False"));
  if (rated) return;
  if (Random::Range(0, 3) != 0) return;
  ShowLikeQuestion();
  showPopup();
}

RatePopup* RatePopup::Create(SceneObject& canvas) {
  SceneObject* root = CreateUiObject("RatePopup", &canvas);
  RectTransform& rt = RectOf(*root);
  rt.sizeDelta = {880, 560};
  root->AddComponent<Image>()->color = {0.12f, 0.1f, 0.2f, 0.97f};
  SceneObject* shown = CreateUiObject("showPos", &canvas);
  SceneObject* parked = CreateUiObject("hidePos", &canvas);
  RectOf(*parked).anchoredPosition = {0, 3000};
  SceneObject* q = CreateUiObject("status", root);
  RectTransform& qt = RectOf(*q);
  qt.anchoredPosition = {0, 90};
  qt.sizeDelta = {800, 260};
  auto* text = q->AddComponent<Text>();
  text->fontSize = 44;
  text->alignment = TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  Button* yes = MakeButton(*root, "btnYes", -210, {0.2f, 0.65f, 0.35f, 1});
  Button* no = MakeButton(*root, "btnNo", 210, {0.7f, 0.25f, 0.3f, 1});
  auto* popup = root->AddComponent<RatePopup>();
  popup->status = text;
  popup->btnYes = yes;
  popup->btnNo = no;
  popup->showPos = &RectOf(*shown);
  popup->hidePos = &RectOf(*parked);
  rt.anchoredPosition = RectOf(*parked).anchoredPosition;
  return popup;
}

}  // namespace nf
