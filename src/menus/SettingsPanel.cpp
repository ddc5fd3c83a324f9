/*
 * Builds the whole settings popup in code: a dim root that moves as one piece, a card on it, and
 * the buttons wired to a SettingController on the root. The controller is created before the
 * buttons because their callbacks hold a handle to it, and each label a button returns is stored
 * in it for later redraws. The captions stay blank until the controller's Start writes them from
 * the saved settings.
 */
#include "menus/SettingsPanel.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "menus/MenuWidgets.h"
#include "menus/SettingController.h"
#include "ui/Popup.h"

namespace nf {

namespace {
using W = MenuWidgets;
constexpr Vec2 kCentre{0.5f, 0.5f};

// Makes one full-width switch and returns its text, which the controller rewrites after each
// press. The text is used unchecked, so MakeButton must create a Text child even for an empty
// caption.
Text* SwitchButton(SceneObject* panel, const std::string& name, float y, std::function<void()> onClick) {
  Button* b = W::MakeButton(panel, name, "", W::kPanel, kCentre, {0, y}, {820, 110}, std::move(onClick));
  Text* t = b->gameObject().GetComponentInChildren<Text>();
  t->fontSize = 46;
  return t;
}

// An empty object that serves purely as a position for the popup to move to.
RectTransform* Marker(SceneObject& parent, const std::string& name, float y) {
  SceneObject* o = CreateUiObject(name, &parent);
  RectOf(*o).anchoredPosition = {0, y};
  return &RectOf(*o);
}
}  // namespace

Popup* SettingsPanel::Build(SceneObject& screen) {
  // The dim behind the card reaches past every screen shape's edges (a tall
  // phone's canvas is taller, a tablet's wider, than the reference); parked,
  // it lies wholly below the screen.
  constexpr float kParkedY = -4200;
  // The markers are children of the screen, not of the panel, so they stay put while the panel
  // moves between them.
  RectTransform* hide = Marker(screen, "settingsHidePos", kParkedY);
  RectTransform* show = Marker(screen, "settingsShowPos", 0);
  SceneObject* root = CreateUiObject("SettingsPanel", &screen);
  RectTransform& rr = RectOf(*root);
  rr.sizeDelta = {2 * W::kRefWidth, 2 * W::kRefHeight};
  rr.anchoredPosition = {0, kParkedY};
  root->AddComponent<Image>()->color = {0.02f, 0.01f, 0.06f, 0.85f};  // takes the touches meant for the screen
  SceneObject* card = W::Panel(root, "card", W::kPanel, kCentre, {0, 0}, {920, 1080});
  card->GetComponent<Image>()->color = {0.10f, 0.08f, 0.20f, 1};
  W::Label(card, "title", "SETTINGS", 72, TextAnchor::MiddleCenter, {0.5f, 1}, {0, -80}, {860, 100}, W::kAccent);

  SettingController* settings = root->AddComponent<SettingController>();
  Handle<SettingController> h(settings);
  // The switches sit 130 apart and are 110 tall, which leaves 20 between neighbours; a new one has
  // to keep that step.
  settings->txtSfx = SwitchButton(card, "btnSfx", 330, [h] {
    if (h) h->OnSfxClick();
  });
  settings->txtBGMusic = SwitchButton(card, "btnBgMusic", 200, [h] {
    if (h) h->OnBgMusicClick();
  });
  settings->txtVibration = SwitchButton(card, "btnVibration", 70, [h] {
    if (h) h->OnVibrationClick();
  });
  settings->txtOpponentNote = SwitchButton(card, "btnOpponentNote", -60, [h] {
    if (h) h->OnDisPlayOpNoteClick();
  });

  W::Label(card, "delayLabel", "NOTE DELAY", 40, TextAnchor::MiddleCenter, kCentre, {0, -180}, {820, 60}, W::kMuted);
  W::MakeButton(card, "btnMinusDelay", "-", W::kGrey, kCentre, {-300, -270}, {130, 110}, [h] {
    if (h) h->OnMinusDelayTime();
  });
  // "0ms" stands until the controller's first RefreshTexts puts the saved delay here.
  settings->txtDelayTime =
      W::Label(card, "delayTime", "0ms", 56, TextAnchor::MiddleCenter, kCentre, {0, -270}, {400, 110}, W::kAccent);
  W::MakeButton(card, "btnAddDelay", "+", W::kGrey, kCentre, {300, -270}, {130, 110}, [h] {
    if (h) h->OnAddDelayTime();
  });

  Popup* popup = root->AddComponent<Popup>();
  // Both positions are set before the popup is returned, so the caller can show it straight away.
  popup->hidePos = hide;
  popup->showPos = show;
  Handle<Popup> hp(popup);
  W::MakeButton(card, "btnCloseSettings", "CLOSE", W::kRed, kCentre, {0, -430}, {360, 110}, [hp] {
    if (hp) hp->hidePopup();
  });
  return popup;
}

}  // namespace nf
