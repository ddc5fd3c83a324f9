#include "gameplay/harness/TestMap.h"

#include "engine/core/Scene.h"
#include "gameplay/GameScene.h"
#include "songs/LevelController.h"
#include "foundation/Song.h"

namespace nf {

TestMap* TestMap::Current() { return Component::FindObjectOfType<TestMap>(); }

void TestMap::Start() {
  if (mapData.empty() || !LevelController::ins) return;
  LevelController& lc = *LevelController::ins;
  // The first song of the story teaches the game, and its lessons and
  // dialogue only run in story mode: start it as the story's first song.
  std::vector<SongPtr> firstWeek = lc.GetWeekSong(0);
  if (!firstWeek.empty() && firstWeek.front() && firstWeek.front()->id == mapData &&
      !lc.listSong.empty() && lc.listSong.front() == firstWeek.front()) {
    lc.currentWeek = 0;
    lc.StartGame(LevelController::GameMode::StoryMode, mapData, false);
  } else {
    lc.StartGame(LevelController::GameMode::FreePlay, mapData, false);
  }
  SceneManager::LoadScene(GameScene::SCENE_GAME);
}

}  // namespace nf
