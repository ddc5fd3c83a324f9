#include "LayerHooks.h"

#include "foundation/GameStatic.h"
#include "gameplay/GameController.h"
#include "gameplay/GameScene.h"
#include "level/LevelController.h"
#include "menus/WeekSelect.h"
#include "ui/OnTapSprite.h"
#include "ui/SceneLoading.h"

namespace nf {

void ConnectLayerHooks() {
  // The fade over the screen while a song's files are checked.
  GameStatic::loading.show = [](float duration) {
    if (AlphaLoading* overlay = AlphaLoading::Instance()) overlay->StartLoading(duration);
  };
  GameStatic::loading.hide = [](float duration) {
    if (AlphaLoading* overlay = AlphaLoading::Current()) overlay->EndLoading(duration);
  };
  LevelController::reloadMatchScene = &GameScene::ReloadRunningMatch;
  LevelController::playPreloadedStageMusic = &WeekSelect::PlayPreloadedStageMusic;
  // Tappable sprites low on the field shut the note lanes while held.
  OnTapSprite::matchNoteTouches = [] { return GameController::THIS ? &GameController::THIS->canTouchedNote : nullptr; };
}

}  // namespace nf
