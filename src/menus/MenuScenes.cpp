#include "menus/MenuScenes.h"

#include "audio/AudioManager2.h"
#include "engine/core/Scene.h"
#include "gameplay/GameController.h"
#include "gameplay/MapData.h"
#include "menus/CharacterSelectScene.h"
#include "menus/EventScene.h"
#include "menus/FreePlayController.h"
#include "menus/HomeController.h"
#include "menus/ModeSelectController.h"
#include "menus/SceneController.h"
#include "level/LevelController.h"

namespace nf {

void MenuScenes::Register() {
  SceneController::RegisterScene(SceneController::SCENE_HOME, HomeController::BuildScene);
  SceneController::RegisterScene(SceneController::SCENE_MODE_SELECT, ModeSelectController::BuildScene);
  SceneController::RegisterScene(SceneController::SCENE_LEVEL_SELECT, FreePlayController::BuildScene);
  SceneController::RegisterScene(CharacterSelectScene::kSceneName, CharacterSelectScene::BuildScene);
  EventScene::Register();
  // A name that is not registered is logged when a change asks for it, and
  // the player stays where they are.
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
