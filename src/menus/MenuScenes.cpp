#include "menus/MenuScenes.h"

#include "menus/SceneController.h"

namespace nf {

void MenuScenes::Register() {
  // One line a screen, e.g.
  //   SceneController::RegisterScene(SceneController::SCENE_HOME, HomeController::BuildScene);
  // A name that is not registered yet is logged when a change asks for it,
  // and the player stays where they are.
}

}  // namespace nf
