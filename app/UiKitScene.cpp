/*
 * Builds a sample page with a toast button, a popup button and the exit popup, to try the shared
 * interface parts by hand. Build makes the camera, event system and canvas, then hangs the content
 * on the safe area through Label, MakeButton and MakePopup. The buttons act only through their
 * click listeners, which run long after Build has returned.
 */
#include "UiKitScene.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/CanvasHelper.h"
#include "ui/CanvasScaleMatchModifier.h"
#include "ui/ExitGamePopup.h"
#include "ui/Popup.h"
#include "ui/ToastHolder.h"
#include "ui/ToastManager.h"

namespace nf::uikit {

namespace {
Text* Label(SceneObject& parent, const std::string& text, int size) {
  SceneObject* o = CreateUiObject("label", &parent);
  RectOf(*o).Stretch();
  auto* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = TextAnchor::MiddleCenter;
  // Keeps the text out of hit testing, so the button's own image is what a press lands on.
  t->raycastTarget = false;
  return t;
}

Button* MakeButton(SceneObject& parent, const std::string& name, const std::string& label, float y) {
  SceneObject* o = CreateUiObject(name, &parent);
  RectTransform& rt = RectOf(*o);
  // Buttons are 90 high, so the two placed at 300 and 180 leave a gap of 30.
  rt.anchoredPosition = {0, y};
  rt.sizeDelta = {360, 90};
  o->AddComponent<Image>()->color = {0.25f, 0.45f, 0.85f, 1};
  Label(*o, label, 30);
  return o->AddComponent<Button>();
}

Popup* MakePopup(SceneObject& parent) {
  // The two markers are siblings of the popup, not children, so they stay put while it moves. The
  // popup starts at the hidden marker's place, 2000 units down, far outside a page about 1138
  // high.
  SceneObject* hide = CreateUiObject("hidePos", &parent);
  RectOf(*hide).anchoredPosition = {0, -2000};
  SceneObject* show = CreateUiObject("showPos", &parent);
  RectOf(*show).anchoredPosition = {0, -60};
  SceneObject* o = CreateUiObject("SamplePopup", &parent);
  RectTransform& rt = RectOf(*o);
  rt.sizeDelta = {480, 300};
  rt.anchoredPosition = {0, -2000};
  o->AddComponent<Image>()->color = {0.15f, 0.12f, 0.25f, 1};
  Label(*o, "Back closes me", 30);
  auto* popup = o->AddComponent<Popup>();
  popup->hidePos = &RectOf(*hide);
  popup->showPos = &RectOf(*show);
  return popup;
}

void Build() {
  SceneObject* camObj = SceneObject::Create("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform().localPosition = {0, 0, -10};
  camObj->AddComponent<Camera>()->backgroundColor = {0.09f, 0.06f, 0.16f, 1};
  EventSystem::Ensure();

  SceneObject* canvasObj = SceneObject::Create("Canvas");
  canvasObj->SetActive(false);  // the helpers wake once the safe area exists
  canvasObj->AddComponent<Canvas>();
  canvasObj->AddComponent<CanvasScaler>()->referenceResolution = {640, 1137.7778f};
  SceneObject* safe = CreateUiObject("SafeArea", canvasObj);
  RectOf(*safe).Stretch();
  canvasObj->AddComponent<CanvasScaleMatchModifier>();
  canvasObj->AddComponent<CanvasHelper>();
  canvasObj->SetActive(true);

  SceneObject* title = CreateUiObject("title", safe);
  RectTransform& tt = RectOf(*title);
  // Pinned to the top edge across the full width, 120 units high.
  tt.anchorMin = {0, 1};
  tt.anchorMax = {1, 1};
  tt.pivot = {0.5f, 1};
  tt.sizeDelta = {0, 120};
  Label(*title, "UI kit", 44);

  Popup* popup = MakePopup(*safe);
  Button* toast = MakeButton(*safe, "ToastButton", "Toast", 300);
  toast->onClick.AddListener([] {
    // Looked up on each press, and a missing manager means no toast.
    if (ToastManager* t = ToastManager::Instance()) t->showToast("Thêm bài hát vào yêu thích thành công !");
  });
  Button* open = MakeButton(*safe, "PopupButton", "Popup", 180);
  // The listener holds a handle and tests it on each press, so a popup destroyed in the meantime
  // is skipped; a raw pointer would dangle.
  Handle<Popup> p(popup);
  open->onClick.AddListener([p] {
    if (p) p->showPopup();
  });
  ToastHolder::Create(*safe);
  ExitGamePopup::Create(*safe);
}
}  // namespace

void RegisterUiKitScene() { SceneManager::Register("UiKit", Build); }

}  // namespace nf::uikit
