// A stepped engine with the packaged catalogue and stages and a level
// controller on it, for tests that play the songs that ship. Skips when the
// content is not packaged.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/Scene.h"
#include "engine/store/Prefs.h"
#include "foundation/GameConst.h"
#include "foundation/SongData.h"
#include "gameplay/GameController.h"
#include "gameplay/GameScene.h"
#include "gameplay/harness/Autoplay.h"
#include "gameplay/templates/StageTemplates.h"
#include "level/LevelController.h"
#include "support/TestEngine.h"

namespace nf::test {

class ShippedCatalogueTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Prefs::UseMemoryOnly();
    GameConst::ResetToDefaults();
    catalogue = SongData::LoadResource();
    if (!catalogue || catalogue->listSong.empty()) GTEST_SKIP() << "no packaged catalogue";
    StageTemplates::RegisterAll();
    SceneObject* o = SceneObject::Create("LevelController");
    Object::DontDestroyOnLoad(o);
    o->SetActive(false);
    lc = o->AddComponent<LevelController>();
    lc->songData = catalogue;
    o->SetActive(true);
    GameScene::Register();
  }
  /// Starts `songId` in free play with autoplay and steps until it plays;
  /// the frames that took, or -1 (with a failure saying why) when its load
  /// fails or it is not playing within `maxFrames`. `realtime` sleeps a
  /// millisecond a frame, for an engine whose loads end on worker threads.
  int StartAutoplayMatch(const std::string& songId, int maxFrames = 3000, bool realtime = false) {
    SceneObject* ap = SceneObject::Create("Autoplay");
    Object::DontDestroyOnLoad(ap);
    ap->AddComponent<Autoplay>();
    lc->StartGame(LevelController::GameMode::FreePlay, songId, false);
    SceneManager::LoadScene(GameScene::SCENE_GAME);
    for (int frame = 1; frame <= maxFrames; ++frame) {
      Step();
      GameController* gc = GameController::THIS;
      if (gc && gc->isPlaying()) return frame;
      if (gc && !gc->loadError.empty()) {
        ADD_FAILURE() << gc->loadError;
        return -1;
      }
      if (realtime) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ADD_FAILURE() << songId << " was not playing after " << maxFrames << " frames";
    return -1;
  }

  SongDataPtr catalogue;
  LevelController* lc = nullptr;
};

}  // namespace nf::test
