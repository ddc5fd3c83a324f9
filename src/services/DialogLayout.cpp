/*
 * Builds the canvas, panel, text and button pieces that dialogs are assembled from. A caller makes
 * a canvas with ScreenCanvas, a panel on it with Panel, adds labels and buttons, and then calls
 * ParkAndMark with the popup component it put on the panel. The engine objects hang under the
 * parent passed in, and the returned pointers let the caller finish setting them up.
 */
#include "services/DialogLayout.h"

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/CanvasScaleMatchModifier.h"
#include "ui/Popup.h"

namespace nf::dialog {

SceneObject* ScreenCanvas(const std::string& name, SceneObject* parent, int order) {
  SceneObject* root = CreateUiObject(name, parent);
  root->AddComponent<Canvas>()->sortingOrder = order;
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1080, 1920};
  // Fits the reference width or height from the screen's shape, as every screen does.
  root->AddComponent<CanvasScaleMatchModifier>();
  return root;
}

SceneObject* Panel(SceneObject& canvas, const std::string& name, Vec2 size) {
  SceneObject* root = CreateUiObject(name, &canvas);
  RectOf(*root).sizeDelta = size;
  root->AddComponent<Image>()->color = {0.12f, 0.1f, 0.2f, 0.97f};
  return root;
}

// The markers are children of the canvas, not of the panel, so they stay put while the panel moves
// between them. The popup's object should sit directly under the same canvas, because its position
// is copied from a marker.
void ParkAndMark(Popup& popup, SceneObject& canvas) {
  SceneObject* shown = CreateUiObject("showPos", &canvas);
  SceneObject* parked = CreateUiObject("hidePos", &canvas);
  // 3000 units is well past the 1920 reference height, which puts a parked panel out of view.
  RectOf(*parked).anchoredPosition = {0, 3000};
  popup.showPos = &RectOf(*shown);
  popup.hidePos = &RectOf(*parked);
  // Moves the panel at once, so it is already parked before anything shows it.
  RectOf(popup.gameObject()).anchoredPosition = RectOf(*parked).anchoredPosition;
}

Text* Label(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size, int fontSize) {
  SceneObject* o = CreateUiObject(name, &parent);
  RectTransform& rt = RectOf(*o);
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  auto* text = o->AddComponent<Text>();
  text->fontSize = fontSize;
  text->alignment = TextAnchor::MiddleCenter;
  // Without this the text would catch taps meant for the button or panel behind it.
  text->raycastTarget = false;
  return text;
}

Button* LabelledButton(SceneObject& parent, const std::string& name, const std::string& label, Vec2 position, Vec2 size,
                       Color color) {
  SceneObject* o = CreateUiObject(name, &parent);
  RectTransform& rt = RectOf(*o);
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  o->AddComponent<Image>()->color = color;
  auto* button = o->AddComponent<Button>();
  // The label is as large as the button and centred on it, and ignores touches, so a tap anywhere
  // on it still reaches the button.
  Text* text = Label(*o, "label", {0, 0}, size, 40);
  text->text = label;
  return button;
}

}  // namespace nf::dialog
