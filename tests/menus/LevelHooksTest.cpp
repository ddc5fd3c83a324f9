/*
 * Checks the two callbacks that MenuScenes::ConnectLevelHooks puts on LevelController: one plays a
 * stage's instrumental while week select is shown, the other reloads the match scene. The tests
 * call them directly and read the outcome from the background clip of AudioManager2. The callbacks
 * are static, so TearDown resets them.
 */
#include <gtest/gtest.h>

#include "audio/AudioManager2.h"
#include "engine/audio/AudioClip.h"
#include "gameplay/templates/StageTemplates.h"
#include "menus/MenuScenes.h"
#include "level/LevelController.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

class LevelHooksTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    StageTemplates::EnsureRegistered();
    MenuScenes::ConnectLevelHooks();
  }
  void TearDown() override {
    MenuScenes::weekSelectShown = nullptr;
    LevelController::playPreloadedStageMusic = nullptr;
    LevelController::reloadMatchScene = nullptr;
    EngineTest::TearDown();
  }
};

TEST_F(LevelHooksTest, PreloadedStageMusicPlaysOnlyWhileWeekSelectShows) {
  std::shared_ptr<AudioClip> clip = MenuScenes::StageInstrumental("maps/linh_mua-dem-ha-noi");
  ASSERT_TRUE(clip);
  AudioManager2* audio = AudioManager2::Instance();
  bool shown = false;
  // Captures the local by reference, so setting `shown` later changes the answer without
  // connecting again. TearDown has to drop the lambda before it can be called with a dead local.
  MenuScenes::weekSelectShown = [&shown] { return shown; };
  LevelController::playPreloadedStageMusic("maps/linh_mua-dem-ha-noi");
  Step(30);
  EXPECT_NE(audio->GetBgmClip(), clip);
  shown = true;
  LevelController::playPreloadedStageMusic("maps/linh_mua-dem-ha-noi");
  Step(60);  // through the fade
  ASSERT_TRUE(audio->GetBgmClip());
  EXPECT_EQ(audio->GetBgmClip()->name, clip->name);
  // An unknown stage gives a null clip, and the hook must then leave the current music playing
  // instead of stopping it.
  EXPECT_EQ(MenuScenes::StageInstrumental("maps/no-such-stage"), nullptr);
  LevelController::playPreloadedStageMusic("maps/no-such-stage");  // no stage: nothing changes
  Step(30);
  EXPECT_EQ(audio->GetBgmClip()->name, clip->name);
}

TEST_F(LevelHooksTest, LevelJumpOutsideAMatchReloadsNothing) {
  ASSERT_TRUE(LevelController::reloadMatchScene);
  LevelController::reloadMatchScene();  // no running match: no crash, no scene change
  Step();
}

}  // namespace
}  // namespace nf
