// The song's time bar and the parallax layer, over a match that is not
// stepped itself.
#include <gtest/gtest.h>

#include "audio/MusicPlayer.h"
#include "engine/audio/AudioClip.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/Song.h"
#include "gameplay/GameController.h"
#include "gameplay/MusicController.h"
#include "gameplay/MusicTimeBar.h"
#include "gameplay/ParallaxBackground.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

// Time left is rounded up and never below 0: 130 - 65.2 = 64.8 shows as 65, and 131 of 130 gives
// 0. Elapsed time is cut to tenths and a zero tenth is dropped, so 12.37 reads 12.3 and 0.05 reads
// 0.
TEST(MusicTimeBarText, TimeLeftRoundsUpAndElapsedTruncates) {
  EXPECT_EQ(MusicTimeBar::SecondsLeft(65.2f, 130), 65);
  EXPECT_EQ(MusicTimeBar::SecondsLeft(130, 130), 0);
  EXPECT_EQ(MusicTimeBar::SecondsLeft(131, 130), 0);
  EXPECT_EQ(MusicTimeBar::SecondsLeft(0, 0.2f), 1);
  EXPECT_EQ(MusicTimeBar::ElapsedText(12.37f), "12.3");
  EXPECT_EQ(MusicTimeBar::ElapsedText(12.0f), "12");
  EXPECT_EQ(MusicTimeBar::ElapsedText(0.05f), "0");
}

class MatchReadersTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneObject* root = SceneObject::Create("GameController");
    gc = root->AddComponent<GameController>();
    gc->SetEnabled(false);  // a stand-in: only its fields are read
    clock = SceneObject::Create("music")->AddComponent<MusicController>();
    clock->SetEnabled(false);
    player = clock->gameObject().AddComponent<MusicPlayer>();
    // 130 seconds of silence, with two samples for each step of the rate. The time bar test
    // divides by this length.
    player->LoadSongAudio(&song, AudioClip::Create("song", PcmData(130 * AudioClip::kRate * 2, 0.f)));
    clock->musicPlayer = player;
    gc->musicController = clock;
  }
  GameController* gc = nullptr;
  MusicController* clock = nullptr;
  MusicPlayer* player = nullptr;
  Song song{"s", "", "S", "x", true, false, true, false};
};

TEST_F(MatchReadersTest, TheTimeBarShowsTheSongsProgressWhilePlaying) {
  SceneObject* o = SceneObject::Create("timeBar");
  auto* bar = o->AddComponent<MusicTimeBar>();
  bar->sliderTime = SceneObject::Create("slider", o)->AddComponent<Slider>();
  bar->txtTimeLeft = SceneObject::Create("left", o)->AddComponent<Text>();
  bar->txtTime = SceneObject::Create("time", o)->AddComponent<Text>();
  bar->buttonSkipTime = SceneObject::Create("skip", o)->AddComponent<Button>();
  Step();
  EXPECT_EQ(bar->txtTimeLeft->text, "00:00");
  EXPECT_FALSE(bar->buttonSkipTime->gameObject().activeSelf());
  EXPECT_FALSE(bar->txtTime->gameObject().activeSelf()) << "developer mode only";

  // The song is moved on before the match plays, so the unchanged label shows that the state
  // decides and not the position.
  player->ChangeTime(65.2f);
  gc->gameState = GameState::PREPARING;
  Step();
  EXPECT_EQ(bar->txtTimeLeft->text, "00:00") << "nothing while the match is not playing";

  gc->gameState = GameState::PLAYING;
  Step();
  // Progress is measured against the clock's own reading, which need not be exactly the 65.2 set
  // above. The label shows 64.8 seconds left rounded up to 65, which is 01:05.
  float t = clock->GetCurrentTimePlay();
  EXPECT_EQ(bar->txtTimeLeft->text, "01:05");
  EXPECT_NEAR(bar->sliderTime->value(), t / 130, 1e-4);
  // 65.2 / 130 is about 0.5015.
  EXPECT_NEAR(bar->sliderTime->value(), 0.5015, 0.002);

  bar->OnBtnSkipTimeClick();
  EXPECT_NEAR(clock->GetCurrentTimePlay(), t + 10, 0.05);
}

TEST_F(MatchReadersTest, TheParallaxLayerFollowsItsShareOfTheBackground) {
  // The background moves 4 units in all, so the layer should end at 4 times its multiplier: 0, 4
  // or 2.
  struct Case {
    float multiplier;
    float expectX;
  } cases[] = {{0, 0}, {1, 4}, {0.5f, 2}};
  for (const Case& c : cases) {
    // Cleared in each round, because the one before destroyed the background this field pointed
    // to.
    gc->background = nullptr;
    auto* layer = SceneObject::Create("layer")->AddComponent<ParallaxBackground>();
    layer->parallaxEffectMultiplier = c.multiplier;
    Step(3);  // no background yet: the layer waits
    EXPECT_FALSE(layer->target);
    SceneObject* bg = SceneObject::Create("background");
    gc->background = bg;
    // The layer must pick up its target before the background moves, or the first unit of movement
    // would not be counted.
    Step();
    EXPECT_TRUE(layer->target);
    for (int i = 0; i < 4; ++i) {
      bg->transform().localPosition.x += 1;
      Step();
    }
    // Extra frames with the background at rest let the layer settle before it is measured.
    Step(3);
    EXPECT_NEAR(layer->transform().position().x, c.expectX, 1e-3) << c.multiplier;
    // Both objects go before the next case, so that no earlier layer or background takes part in
    // it.
    Object::Destroy(&layer->gameObject());
    Object::Destroy(bg);
    Step();
  }
}

// A layer standing on the background, as stage layers do, while the
// background pans the way the camera focus moves it (tweens, one after the
// other): the layer keeps exactly its share of each pan on top of the pan.
TEST_F(MatchReadersTest, ALayerOnThePanningBackgroundKeepsItsShareOfEveryPan) {
  SceneObject* bg = SceneObject::Create("background");
  gc->background = bg;
  SceneObject* layerObj = SceneObject::Create("layer", bg);
  // A start away from the origin shows that the share is added to the layer's own place and that y
  // stays untouched.
  layerObj->transform().localPosition = {1, 2, 0};
  auto* layer = layerObj->AddComponent<ParallaxBackground>();
  layer->parallaxEffectMultiplier = 0.5f;
  Step();
  const float pans[] = {1.5f, -2.f, 0.75f, 3.f};
  float x = 0;
  for (float to : pans) {
    Tweens::Move(bg->transform(), {to, 0, 0}, 0.5f)->SetTarget(bg);
    // At 60 frames a second this is about 0.67 seconds, so each half-second pan has ended before
    // the next begins.
    Step(40);
    x = to;
  }
  EXPECT_NEAR(bg->transform().position().x, x, 1e-4);
  // The parent carries the layer by the full pan and the layer adds half of it: with the last pan
  // at 3, 1 + 3 + 1.5 = 5.5. An error that built up over the four pans would show here.
  EXPECT_NEAR(layerObj->transform().position().x, 1 + x * 1.5f, 1e-3) << "drifted off its share";
  EXPECT_NEAR(layerObj->transform().position().y, 2, 1e-4);
}

}  // namespace
}  // namespace nf
