#include "ui/Popup.h"

#include <algorithm>
#include <vector>

namespace nf {

namespace {
// Shown popups, oldest first: the back key closes the last one.
std::vector<Handle<Popup>> gShown;

void Forget(Popup* p) {
  std::erase_if(gShown, [p](const Handle<Popup>& h) { return !h || h == p; });
}
}  // namespace

void Popup::init() {
  layoutRect = &RectOf(gameObject());
  isShown = false;
}

void Popup::Start() {
  init();
  if (!popup) popup = &gameObject();
}

void Popup::OnDestroy() { Forget(this); }

RectTransform& Popup::Layout() {
  // Moves before Start (a popup shown from its screen's Awake) take the
  // rectangle here rather than failing.
  if (!layoutRect) layoutRect = &RectOf(gameObject());
  return *layoutRect;
}

void Popup::MoveTo(const Handle<RectTransform>& marker) {
  if (marker) Layout().anchoredPosition = marker->anchoredPosition;
}

void Popup::showPopup() {
  SceneObject* panel = popup ? popup.get() : &gameObject();
  if (!panel->activeSelf()) panel->SetActive(true);
  MoveTo(showPos);
  isShown = true;
  Forget(this);
  gShown.emplace_back(this);
}

void Popup::hidePopup() {
  MoveTo(hidePos);
  isShown = false;
  Forget(this);
}

void Popup::ReShow() { StartCoroutine(ReShowTask()); }

Task Popup::ReShowTask() {
  hidePopup();
  co_await WaitForSeconds(0.2);
  showPopup();
}

void Popup::MoveGuiElement(float x, float y) { Layout().anchoredPosition = {x, y}; }

bool Popup::CloseTop() {
  Forget(nullptr);
  for (auto it = gShown.rbegin(); it != gShown.rend(); ++it) {
    Popup* p = it->get();
    if (p && p->isShown && p->gameObject().activeInHierarchy()) {
      p->hidePopup();
      return true;
    }
  }
  return false;
}

}  // namespace nf
