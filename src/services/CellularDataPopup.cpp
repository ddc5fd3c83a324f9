/*
 * Asks the player a yes or no question through one shared popup and hands the answer to a
 * callback. Ask builds the popup when needed, stores the callback and shows the question; a button
 * tap reaches Answer, which hides the popup and runs the callback. Start may run after Ask, so it
 * has to show a waiting question again.
 */
#include "services/CellularDataPopup.h"

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "services/DialogLayout.h"
#include "ui/ButtonSound.h"

namespace nf {

namespace {

// Above the loading screen the question is asked from.
constexpr int kQuestionOrder = 960;
// A handle rather than a pointer, so Ask can tell when the popup no longer exists and build
// another.
Handle<CellularDataPopup> gShared;

}  // namespace

CellularDataPopup* CellularDataPopup::Create(SceneObject& canvas) {
  SceneObject* root = dialog::Panel(canvas, "CellularDataPopup", {860, 480});
  dialog::Label(*root, "question", {0, 80}, {780, 220}, 44)->text = kQuestion;
  auto* popup = root->AddComponent<CellularDataPopup>();
  popup->btnYes =
      dialog::LabelledButton(*root, "btnYes", "Download", {-190, -120}, {340, 110}, {0.2f, 0.65f, 0.35f, 1});
  popup->btnNo = dialog::LabelledButton(*root, "btnNo", "Not now", {190, -120}, {340, 110}, {0.7f, 0.25f, 0.3f, 1});
  ButtonSound::Add(*popup->btnYes, ButtonSoundType::se_bt_ok);
  ButtonSound::Add(*popup->btnNo, ButtonSoundType::se_bt_cancel);
  Handle<CellularDataPopup> self(popup);
  popup->btnYes->onClick.AddListener(
      [self] {
        if (self) self->Answer(true);
      },
      popup);
  popup->btnNo->onClick.AddListener(
      [self] {
        if (self) self->Answer(false);
      },
      popup);
  // Done last, once the panel is complete, so the popup starts at its hidden position.
  dialog::ParkAndMark(*popup, canvas);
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
    SceneObject* canvas = dialog::ScreenCanvas("CellularDataCanvas", nullptr, kQuestionOrder);
    // Keeps the canvas, and the popup under it, through a scene change, so an open question can
    // still be answered.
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
  // Hidden before the callback runs, so a callback that asks a new question does not have its
  // popup hidden afterwards.
  hidePopup();
  if (auto cb = std::move(pending_)) cb(accepted);
}

}  // namespace nf
