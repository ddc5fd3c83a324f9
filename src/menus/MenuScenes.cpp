#include "menus/MenuScenes.h"

#include "menus/CharacterSelectScene.h"
#include "menus/EventScene.h"
#include "menus/FreePlayController.h"
#include "menus/HomeController.h"
#include "menus/ModeSelectController.h"
#include "menus/SceneController.h"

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

}  // namespace nf
