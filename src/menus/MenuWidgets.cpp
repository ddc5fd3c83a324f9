/*
 * Assembles menu UI from the GameScreensUI builders and adds the menus' own placement, text
 * fitting and press feedback. A scene calls SceneBase, then Screen, and parents its widgets to the
 * content object that Screen returns. Widgets are mostly placed by a single anchor point, in units
 * of the 1080 by 1920 reference canvas.
 */
#include "menus/MenuWidgets.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/GameStatic.h"
#include "gameplay/GameScreensUI.h"
#include "menus/SelectMode.h"
#include "services/ScreenFrame.h"
#include "ui/ButtonController.h"

namespace nf {

void MenuWidgets::SceneBase() {
  if (GameStatic::ins) GameStatic::ins->currentScreen = GameStatic::ScreenKind::MAIN_MENU_SCREEN;
  SceneObject* camObj = SceneObject::Create("Main Camera");
  camObj->tag = "MainCamera";
  camObj->AddComponent<Camera>()->backgroundColor = kBackground;
  EventSystem::Ensure();
}

SceneObject* MenuWidgets::Screen(const std::string& name, int order, bool backdrop) {
  SceneObject* o = CreateUiObject(name, nullptr);
  Canvas* canvas = o->AddComponent<Canvas>();
  canvas->sortingOrder = order;
  CanvasScaler* scaler = o->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {kRefWidth, kRefHeight};
  RectOf(*o).Stretch();
  // The backdrop hangs on the canvas itself, not on the returned content, so it also fills the
  // margins that the content leaves free.
  if (backdrop) {
    SceneObject* bg = CreateUiObject("backdrop", o);
    RectOf(*bg).Stretch();
    bg->AddComponent<Image>()->color = kBackground;
  }
  return ScreenFrame::Make(*o, kRefWidth).content;
}

SceneObject* MenuWidgets::Panel(SceneObject* parent, const std::string& name, Color color, Vec2 anchor, Vec2 position,
                                Vec2 size) {
  // Both anchors are the same point and the pivot is the centre, so size is the real size:
  // position {0, -110} with size {700, 130} spans -175 to -45 vertically.
  return GameScreensUI::Panel(parent, name, color, anchor, anchor, {0.5f, 0.5f}, position, size);
}

SceneObject* MenuWidgets::Cover(SceneObject* parent, const std::string& name, Color color) {
  SceneObject* o = CreateUiObject(name, parent);
  RectTransform& r = RectOf(*o);
  r.Stretch();
  // Must follow Stretch. On stretched anchors sizeDelta is added to the parent's size, so a 1080
  // wide parent gives a cover 2160 wide, 540 past each side.
  r.sizeDelta = {kRefWidth, 0};
  o->AddComponent<Image>()->color = color;
  return o;
}

Text* MenuWidgets::Label(SceneObject* parent, const std::string& name, const std::string& text, int fontSize,
                         TextAnchor alignment, Vec2 anchor, Vec2 position, Vec2 size, Color color) {
  Text* t = GameScreensUI::Label(parent, name, text, fontSize, alignment, color);
  RectTransform& r = t->rectTransform();
  r.anchorMin = r.anchorMax = anchor;
  r.anchoredPosition = position;
  r.sizeDelta = size;
  return t;
}

Button* MenuWidgets::MakeButton(SceneObject* parent, const std::string& name, const std::string& label, Color color,
                                Vec2 anchor, Vec2 position, Vec2 size, std::function<void()> onClick) {
  Button* b = GameScreensUI::MakeButton(parent, name, label, color, anchor, position, size, std::move(onClick));
  // A long word ("CHARACTERS") shrinks to stay inside its button.
  if (Text* t = b->gameObject().GetComponentInChildren<Text>()) {
    // For a label stretched over its button, -16 leaves 8 units free on each side.
    t->rectTransform().sizeDelta = {-16, 0};
    t->resizeTextForBestFit = true;
    // Half the normal size but at least 10: a 44 may shrink to 22, while an 18 stops at 10, not 9.
    t->resizeTextMinSize = std::max(10, t->fontSize / 2);
    t->resizeTextMaxSize = t->fontSize;
  }
  // The menus' press feedback: the click and, when allowed, a haptic pulse.
  b->gameObject().AddComponent<ButtonController>();
  return b;
}

void MenuWidgets::DifficultyMarks(SelectMode& mode, SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
                                  int fontSize) {
  const char* names[3] = {"EASY", "NORMAL", "HARD"};
  const Color colors[3] = {kGreen, kBlue, kRed};
  for (int i = 0; i < 3; ++i) {
    SceneObject* m = Panel(parent, std::string("mode") + names[i], colors[i], anchor, position, size);
    // Lets touches pass through the mark to whatever lies under it.
    m->GetComponent<Image>()->raycastTarget = false;
    Label(m, "label", names[i], fontSize, TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0, 0}, size);
    // Appended in the order easy, normal, hard. A second call for the same chooser would add three
    // more marks to its list.
    mode.listDifficultMode.emplace_back(m);
  }
}

Text* MenuWidgets::Title(SceneObject* screen, const std::string& text) {
  // Narrow enough to leave room for the back button at the top left.
  Text* t = Label(screen, "title", text, 76, TextAnchor::MiddleCenter, {0.5f, 1}, {60, -150}, {700, 120}, kAccent);
  t->resizeTextForBestFit = true;
  t->resizeTextMinSize = 40;
  t->resizeTextMaxSize = 76;
  return t;
}

}  // namespace nf
