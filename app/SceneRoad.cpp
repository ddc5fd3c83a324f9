/*
 * Runs three setup calls in turn and keeps none of their results.
 */
#include "SceneRoad.h"

#include "menus/MenuScenes.h"
#include "ui/BackKey.h"
#include "ui/ToastManager.h"

namespace nf {

void ConnectSceneRoad() {
  MenuScenes::Register();
  BackKey::Create();
  ToastManager::Instance();
}

}  // namespace nf
