/*
 * Builds the quit panel in code and runs it from the back key. The component sits on a root that
 * stays active while only its gShow child is switched, so Update keeps hearing the key while the
 * panel is hidden. Create fills in the buttons before it switches the root back on, because Awake
 * attaches click handlers only to the buttons it finds.
 */
#include "ui/ExitGamePopup.h"

#include "engine/input/Input.h"
#include "engine/services/Application.h"
#include "engine/ui/RectTransform.h"
#include "ui/ButtonSound.h"
#include "ui/Popup.h"

namespace nf {

void ExitGamePopup::Awake() {
  if (btnYes) btnYes->onClick.AddListener([] { Application::Quit(); }, this);
  if (btnNo) btnNo->onClick.AddListener([this] { Hide(); }, this);
}

void ExitGamePopup::Update() {
  if (!Input::backPressed()) return;
  // A true result uses up the press, so one press does not both close a popup and open this panel.
  if (Popup::CloseTop()) return;
  Show();
}

void ExitGamePopup::Show() {
  if (gShow) gShow->SetActive(true);
}

void ExitGamePopup::Hide() {
  if (gShow) gShow->SetActive(false);
}

namespace {
// Called with x at -130 and 130; at a width of 220 the two buttons leave a gap of 40 units.
Button* PanelButton(SceneObject& parent, const char* name, const char* label, float x) {
  SceneObject* o = CreateUiObject(name, &parent);
  RectTransform& rt = RectOf(*o);
  rt.anchoredPosition = {x, -70};
  rt.sizeDelta = {220, 90};
  auto* bg = o->AddComponent<Image>();
  bg->color = {0.25f, 0.5f, 0.9f, 1};
  auto* button = o->AddComponent<Button>();
  SceneObject* t = CreateUiObject("label", o);
  RectOf(*t).Stretch();
  auto* text = t->AddComponent<Text>();
  text->text = label;
  text->fontSize = 36;
  text->alignment = TextAnchor::MiddleCenter;
  // The label covers the whole button; with its raycasts off, touches land on the button's own
  // image.
  text->raycastTarget = false;
  return button;
}
}  // namespace

ExitGamePopup* ExitGamePopup::Create(SceneObject& parent) {
  SceneObject* root = CreateUiObject("ExitGamePopup", &parent);
  RectOf(*root).Stretch();
  SceneObject* show = CreateUiObject("gShow", root);
  RectOf(*show).Stretch();
  show->AddComponent<Image>()->color = {0, 0, 0, 0.6f};  // takes the touches meant for the screen under it
  SceneObject* panel = CreateUiObject("panel", show);
  RectOf(*panel).sizeDelta = {560, 320};
  panel->AddComponent<Image>()->color = {0.12f, 0.1f, 0.2f, 1};
  SceneObject* q = CreateUiObject("question", panel);
  RectTransform& qt = RectOf(*q);
  qt.anchoredPosition = {0, 70};
  qt.sizeDelta = {520, 100};
  auto* text = q->AddComponent<Text>();
  text->text = "Quit the game?";
  text->fontSize = 42;
  text->alignment = TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  Button* yes = PanelButton(*panel, "btnYes", "Yes", -130);
  Button* no = PanelButton(*panel, "btnNo", "No", 130);
  ButtonSound::Add(*yes, ButtonSoundType::se_bt_ok);
  ButtonSound::Add(*no, ButtonSoundType::se_bt_cancel);
  // Only the child is hidden for good here; the root is switched off just for the setup below.
  show->SetActive(false);
  // Added last so its Awake finds the buttons.
  root->SetActive(false);
  auto* popup = root->AddComponent<ExitGamePopup>();
  popup->btnYes = yes;
  popup->btnNo = no;
  popup->gShow = show;
  root->SetActive(true);
  return popup;
}

}  // namespace nf
