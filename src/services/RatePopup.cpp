/*
 * Runs a two-step question on one pair of buttons by swapping their labels and handlers. Each step
 * goes through SetStep; a yes to the first question leads to the second, and the other answers
 * close the popup. Going to the store is remembered in Prefs, which RandomShow reads before it
 * offers the popup again.
 */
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
#include "services/DialogLayout.h"

namespace nf {

namespace {

Text* LabelOf(Button* b) { return b ? b->GetComponentInChildren<Text>(true) : nullptr; }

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
    // The buttons are reused from step to step; without this, a click would also run the handler
    // of the step before.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(
        [self, handler] {
          // The handler goes through the handle, so a click does nothing once the popup is gone.
          if (RatePopup* p = self.get()) (p->*handler)();
        },
        this);
  }
}

void RatePopup::ShowLikeQuestion() {
  SetStep("Có chứ <3", &RatePopup::ShowLike, "Ghét vãi", &RatePopup::NotRate, enjoy);
}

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
  // Records that the store page was opened, not that a rating was given.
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
  // Back to the first question, as the popup may have been closed at the second.
  ShowLikeQuestion();
  showPopup();
}

RatePopup* RatePopup::Create(SceneObject& canvas) {
  SceneObject* root = dialog::Panel(canvas, "RatePopup", {880, 560});
  Text* text = dialog::Label(*root, "status", {0, 90}, {800, 260}, 44);
  // Labels stay empty here because SetStep fills them.
  Button* yes = dialog::LabelledButton(*root, "btnYes", "", {-210, -150}, {380, 110}, {0.2f, 0.65f, 0.35f, 1});
  Button* no = dialog::LabelledButton(*root, "btnNo", "", {210, -150}, {380, 110}, {0.7f, 0.25f, 0.3f, 1});
  auto* popup = root->AddComponent<RatePopup>();
  popup->status = text;
  popup->btnYes = yes;
  popup->btnNo = no;
  dialog::ParkAndMark(*popup, canvas);
  return popup;
}

}  // namespace nf
