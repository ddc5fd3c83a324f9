// The match's links to what surrounds it at the end: the second health gauge
// on a revival, the saved state's view of the match, the update check after
// the next song, and panels over the field taking the touches.
#include <gtest/gtest.h>

#include "MatchEndFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/GameStatic.h"
#include "gameplay/PlayerHealth2.h"
#include "gameplay/harness/MatchJob.h"
#include "support/SongFixtures.h"
#include "ui/DoTrigger.h"

namespace nf::test {
namespace {

struct CountingTrigger : DoTrigger {
  int fired = 0;
  void Trigger() override { ++fired; }
};

struct UpdateCheckMarker : Component {};

class MatchEndHooksTest : public MatchEndTest {
 protected:
  // A second gauge on the stage with three ranges: low, mid and one that
  // overlaps both at 5.
  void AddGauge() {
    stageExtras = [this](SceneObject& root, MapData&) {
      gauge = SceneObject::Create("gauge", &root)->AddComponent<PlayerHealth2>();
      gauge->maxHealth = 10;
      gauge->currentHealth = 10;
      for (auto [lo, hi] : {std::pair{0, 5}, std::pair{6, 10}, std::pair{5, 5}}) {
        auto* t = root.AddComponent<CountingTrigger>();
        triggers.push_back(t);
        gauge->listHealthChangeTrigger.push_back({lo, hi, Handle<DoTrigger>(t)});
      }
    };
  }
  std::vector<int> Fired() const {
    std::vector<int> out;
    for (CountingTrigger* t : triggers) out.push_back(t->fired);
    return out;
  }
  void ClearFired() {
    for (CountingTrigger* t : triggers) t->fired = 0;
  }
  PlayerHealth2* gauge = nullptr;
  std::vector<CountingTrigger*> triggers;
};

TEST_F(MatchEndHooksTest, SecondGaugeFollowsThePlayStateAndEndsTheMatchAtZero) {
  AddGauge();
  chart = EndChart(30, 1.0f, 0.25f);
  songSeconds = 10;               // the music outlasts the chart
  GameController::notDie = true;  // only the gauge may end this match
  GameController& gc = Load(true);
  ASSERT_EQ(PlayerHealth2::ins, gauge);
  EXPECT_EQ(Fired(), (std::vector<int>{0, 1, 0}));  // fired once as it started, at 10

  ClearFired();
  gauge->Change(-4);  // not playing yet: ignored
  gauge->SetHP(1);
  EXPECT_EQ(gauge->currentHealth, 10);
  EXPECT_EQ(Fired(), (std::vector<int>{0, 0, 0}));

  ASSERT_TRUE(StepUntil([&] { return gc.isPlaying(); }));
  struct Case {
    const char* what;
    bool set;
    int value;
    int health;
    std::vector<int> fired;
  };
  for (const Case& c :
       {Case{"down to an overlap", false, -5, 5, {1, 0, 1}}, Case{"above the maximum", true, 99, 10, {0, 1, 0}},
        Case{"a huge rise clamps", false, 2147483647, 10, {0, 1, 0}}}) {
    ClearFired();
    c.set ? gauge->SetHP(c.value) : gauge->Change(c.value);
    EXPECT_EQ(gauge->currentHealth, c.health) << c.what;
    EXPECT_EQ(Fired(), c.fired) << c.what;
  }
  EXPECT_TRUE(gc.isPlaying());

  ClearFired();
  gauge->SetHP(3);
  gauge->Change(-5);  // 3 - 5 stops at 0: the low range fires, then the loss
  EXPECT_EQ(gauge->currentHealth, 0);
  EXPECT_EQ(Fired(), (std::vector<int>{2, 0, 0}));
  EXPECT_EQ(gc.gameState, GameState::GAME_OVER);
}

TEST_F(MatchEndHooksTest, RevivalRefillsBothGauges) {
  AddGauge();
  chart = EndChart(30, 1.0f, 0.25f);
  songSeconds = 10;  // the music outlasts the chart
  GameController& gc = Load();
  ASSERT_TRUE(StepUntil([&] { return offers == 1; }));
  gauge->currentHealth = 2;
  ClearFired();
  gc.gameUI->ShowAdsRewardToRevival();
  EXPECT_EQ(gauge->currentHealth, gauge->maxHealth);
  EXPECT_EQ(gc.healthBar->currentHealth, gc.healthBar->maxHealth);
  EXPECT_EQ(Fired(), (std::vector<int>{0, 1, 0}));
}

TEST_F(MatchEndHooksTest, SavedStateHoldsTheRunningMatchOnly) {
  GameStatic* state = MakeSavedStateHub();
  GameController& gc = Load();
  EXPECT_EQ(state->gameController.get(), &gc);
  SceneManager::Register("Elsewhere", [] {});
  SceneManager::LoadScene("Elsewhere");
  Step(2);
  EXPECT_EQ(state->gameController.get(), nullptr);
}

TEST_F(MatchEndHooksTest, NextSongStartsAnUpdateCheckWhetherOrNotThereIsOne) {
  Templates::Register("FrcUpdt", [](SceneObject& root) { root.AddComponent<UpdateCheckMarker>(); });
  RegisterWarmupStage(songSeconds);
  for (bool last : {false, true}) {
    GameController& gc = Load(!last, last ? "testsong" : "warmup");  // the autoplay stays
    ASSERT_TRUE(StepUntil([&] { return gc.isFinished(); })) << last;
    EXPECT_EQ(Component::FindObjectsOfType<UpdateCheckMarker>().size(), 0u);
    gc.NextLevel();
    EXPECT_EQ(Component::FindObjectsOfType<UpdateCheckMarker>().size(), 1u) << (last ? "to the menus" : "next song");
    for (UpdateCheckMarker* m : Component::FindObjectsOfType<UpdateCheckMarker>())
      Object::DestroyImmediate(&m->gameObject());
  }
}

TEST_F(MatchEndHooksTest, APanelOverTheFieldTakesTheTouches) {
  for (bool covered : {false, true}) {
    SceneObject* panel = nullptr;
    if (covered) {
      // Like the simulated advert: a full-screen picture on its own canvas.
      panel = SceneObject::Create("Panel");
      Object::DontDestroyOnLoad(panel);
      panel->AddComponent<Canvas>()->scaleFactor = 1;
      SceneObject* bg = CreateUiObject("background", panel);
      RectOf(*bg).Stretch();
      bg->AddComponent<Image>()->color = {0, 0, 0, 0.8f};
    }
    GameController::notDie = true;
    GameController& gc = Load(!covered);  // the autoplay stays
    ASSERT_TRUE(StepUntil([&] { return gc.isFinished(); })) << covered;
    if (covered) {
      EXPECT_EQ(gc.perfectCount() + gc.goodCount() + gc.coolCount() + gc.badCount(), 0);
      EXPECT_GT(gc.missCount(), 0);
      Object::DestroyImmediate(panel);
    } else {
      EXPECT_EQ(gc.missCount(), 0);
      EXPECT_GT(gc.perfectCount(), 0);
    }
  }
}

}  // namespace
}  // namespace nf::test
