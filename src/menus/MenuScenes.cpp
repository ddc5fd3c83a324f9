#include "menus/MenuScenes.h"

#include "audio/AudioManager2.h"
#include "engine/core/Scene.h"
#include "gameplay/GameController.h"
#include "gameplay/MapData.h"
#include "menus/SceneController.h"
#include "songs/LevelController.h"

namespace nf {

void MenuScenes::Register() {
  // One line a screen, e.g.
  //   SceneController::RegisterScene(SceneController::SCENE_HOME, HomeController::BuildScene);
  // A name that is not registered yet is logged when a change asks for it,
  // and the player stays where they are.
}

std::shared_ptr<AudioClip> MenuScenes::StageInstrumental(const std::string& stagePath) {
  // Built inactive just to read the clip: nothing of it wakes, and it is gone at once.
  SceneObject* stage = Templates::Instantiate(stagePath, nullptr, false);
  if (!stage) return nullptr;
  std::shared_ptr<AudioClip> clip;
  if (MapData* map = stage->GetComponentInChildren<MapData>(true)) clip = map->musicInst;
  Object::DestroyImmediate(stage);
  return clip;
}

void MenuScenes::ConnectLevelHooks() {
  LevelController::reloadMatchScene = [] {
    if (GameController::THIS) GameController::THIS->ReloadScene();
  };
  LevelController::playPreloadedStageMusic = [](const std::string& stagePath) {
    if (!weekSelectShown || !weekSelectShown()) return;
    std::shared_ptr<AudioClip> clip = StageInstrumental(stagePath);
    if (!clip) return;
    if (AudioManager2* audio = AudioManager2::Instance()) audio->PlayBGMusic(clip, true);
  };
}

}  // namespace nf
