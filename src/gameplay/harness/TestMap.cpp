#include "gameplay/harness/TestMap.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"
#include "foundation/Song.h"
#include "gameplay/GameScene.h"
#include "level/LevelController.h"
#include "services/AssetDeliveryDownload.h"

namespace nf {

TestMap* TestMap::Current() { return Component::FindObjectOfType<TestMap>(); }

void TestMap::Start() {
  if (mapData.empty() || !LevelController::ins) return;
  StartCoroutine(Begin());
}

Task TestMap::Begin() {
  LevelController& lc = *LevelController::ins;
  // A song of a downloaded week plays on its pack's stage: fetch the pack
  // first, as the menus do. A failed fetch still opens the match, whose stage
  // load then reports the missing pack and ends the run.
  if (SongPtr song = lc.GetSong(mapData); song && !song->isIncludeInBuild) {
    AssetDeliveryDownload* packs = AssetDeliveryDownload::Instance();
    if (packs) {
      packs->LoadPack(*song);
      while (!packs->isDone) co_await NextFrame();
      if (!packs->currentAsset) Log::Error("Load asset fail for week " + song->weekId + " of song " + song->id);
    }
  }
  // The first song of the story teaches the game, and its lessons and
  // dialogue only run in story mode: start it as the story's first song.
  std::vector<SongPtr> firstWeek = lc.GetWeekSong(0);
  if (!firstWeek.empty() && firstWeek.front() && firstWeek.front()->id == mapData && !lc.listSong.empty() &&
      lc.listSong.front() == firstWeek.front()) {
    lc.currentWeek = 0;
    lc.StartGame(LevelController::GameMode::StoryMode, mapData, false);
  } else {
    lc.StartGame(LevelController::GameMode::FreePlay, mapData, false);
  }
  if (loadsScene) SceneManager::LoadScene(GameScene::SCENE_GAME);
}

}  // namespace nf
