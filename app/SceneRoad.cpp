#include "SceneRoad.h"

#include "audio/AudioManager2.h"
#include "engine/core/Scene.h"
#include "gameplay/GameController.h"
#include "gameplay/MapData.h"
#include "menus/MenuScenes.h"
#include "songs/LevelController.h"
#include "ui/BackKey.h"
#include "ui/ToastManager.h"

namespace nf {

namespace {
// The stage is built inactive just to read its instrumental: nothing of it
// wakes, and it is gone at once.
std::shared_ptr<AudioClip> StageInstrumental(const std::string& stagePath) {
  SceneObject* stage = Templates::Instantiate(stagePath, nullptr, false);
  if (!stage) return nullptr;
  std::shared_ptr<AudioClip> clip;
  if (MapData* map = stage->GetComponentInChildren<MapData>(true)) clip = map->musicInst;
  Object::DestroyImmediate(stage);
  return clip;
}
}  // namespace

void ConnectSceneRoad() {
  MenuScenes::Register();
  LevelController::reloadMatchScene = [] {
    if (GameController::THIS) GameController::THIS->ReloadScene();
  };
  LevelController::playPreloadedStageMusic = [](const std::string& stagePath) {
    if (!MenuScenes::weekSelectShown || !MenuScenes::weekSelectShown()) return;
    std::shared_ptr<AudioClip> clip = StageInstrumental(stagePath);
    if (!clip) return;
    if (AudioManager2* audio = AudioManager2::Instance()) audio->PlayBGMusic(clip, true);
  };
  BackKey::Create();
  ToastManager::Instance();
}

}  // namespace nf
