#include "menus/MenuBack.h"

#include "engine/input/Input.h"
#include "services/AdsManager.h"
#include "ui/SceneLoading.h"

namespace nf {

void MenuBack::Update() {
  if (!Input::backPressed()) return;
  // An advert on screen has its own close, and a scene change under way
  // must not be overtaken by another one.
  if (AdsManager::ins && AdsManager::ins->rewardPending()) return;
  if (SceneLoading* loading = SceneLoading::Instance(); loading && loading->shown()) return;
  if (closeTop && closeTop()) return;
  if (back) back();
}

}  // namespace nf
