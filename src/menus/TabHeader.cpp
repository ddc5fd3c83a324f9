/*
 * Turns headers on and off as a group: switching one on has its controller switch every collected
 * header off first, and then lights itself.
 */
#include "menus/TabHeader.h"

#include "engine/ui/Graphic.h"
#include "foundation/GameConst.h"
#include "menus/TabController.h"

namespace nf {

TabController* TabHeader::tabController() {
  if (!looked_) {
    looked_ = true;
    if (SceneObject* parent = gameObject().parentObject())
      controller_.Reset(parent->GetComponentInParent<TabController>());
  }
  return controller_.get();
}

void TabHeader::setActive(bool on) {
  // Must run before active is set, because the group switches this header off too. Those inner
  // calls pass false, so they never come back here.
  if (TabController* group = tabController(); group && on && !active) group->DisableAllTab();
  active = on;
  for (const auto& o : listObjActive)
    if (o) o->SetActive(on);
  if (objInActive) objInActive->SetActive(!on);
  if (Text* t = text.get()) t->color = on ? GameConst::MainColor : Color::white();
}

void TabController::CollectHeaders() {
  collected_ = true;
  tabHeaders.clear();
  for (TabHeader* h : gameObject().GetComponentsInChildren<TabHeader>(true)) tabHeaders.emplace_back(h);
}

void TabController::DisableAllTab() {
  if (!collected_) CollectHeaders();
  for (const auto& h : tabHeaders)
    if (h) h->setActive(false);
}

}  // namespace nf
