/*
 * Starts a free-play game from mapData and loads the game scene, unless the data is empty or there
 * is no LevelController.
 */
#include "gameplay/TestMap.h"

#include "engine/core/Scene.h"
#include "gameplay/GameScene.h"
#include "songs/LevelController.h"

namespace nf {

TestMap* TestMap::Current() { return Component::FindObjectOfType<TestMap>(); }

void TestMap::Start() {
  if (mapData.empty() || !LevelController::ins) return;
  LevelController::ins->StartGame(LevelController::GameMode::FreePlay, mapData, false);
  SceneManager::LoadScene(GameScene::SCENE_GAME);
}

}  // namespace nf
