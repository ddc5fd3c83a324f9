// A stepped engine with the packaged catalogue and stages and a level
// controller on it, for tests that play the songs that ship. Skips when the
// content is not packaged.
#pragma once
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/store/Prefs.h"
#include "foundation/GameConst.h"
#include "foundation/SongData.h"
#include "gameplay/GameScene.h"
#include "gameplay/templates/StageTemplates.h"
#include "songs/LevelController.h"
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
  SongDataPtr catalogue;
  LevelController* lc = nullptr;
};

}  // namespace nf::test
