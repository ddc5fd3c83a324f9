/*
 * Tests the health bar's whole-number arithmetic and what it draws from it. The fixture builds a
 * stage with two singers whose normal and defeated faces differ in name and shape, and counts the
 * bar's onDie calls. Most tests begin with Reset, which takes the maximum from the stage and
 * starts at half of it, then change the health and read back the number, the faces or the tweened
 * shares.
 */
#include <gtest/gtest.h>

#include "StageFixtures.h"
#include "engine/render/Sprite.h"
#include "foundation/GameConst.h"
#include "gameplay/HealthBar.h"
#include "gameplay/MapData.h"
#include "support/LevelFixtures.h"
#include "support/SongFixtures.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

std::shared_ptr<Sprite> Face(const char* name, float w, float h) {
  auto s = std::make_shared<Sprite>();
  s->name = name;
  s->rect = {0, 0, w, h};
  return s;
}

class HealthBarTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto* stage = SceneObject::Create("stage");
    map = stage->AddComponent<MapData>();
    me = test::MakeSinger("me", {}, stage);
    op = test::MakeSinger("op", {}, stage);
    me->icon = Face("me", 100, 100);
    me->iconDie = Face("me-die", 100, 50);
    op->icon = Face("op", 100, 100);
    op->iconDie = Face("op-die", 100, 200);
    map->myPlayer.Reset(me);
    map->opPlayer.Reset(op);
    bar = SceneObject::Create("bar")->AddComponent<HealthBar>();
    bar->onDie.Add([this] { ++deaths; });
  }
  MapData* map = nullptr;
  Character *me = nullptr, *op = nullptr;
  HealthBar* bar = nullptr;
  int deaths = 0;
};

// Half the maximum is rounded down, so 61 starts at 30. The boost doubles the stage's 40 to 80,
// which starts at 40. A default of 0 is raised to a maximum of 1, whose half is 0.
TEST_F(HealthBarTest, ResetUsesTheStageMaximumOrTheDefaultTimesTheBoost) {
  struct Case {
    int stageMax;
    bool boost;
    int defaultMax;
    int max, health;
  };
  const Case cases[] = {
      {0, false, 30, 30, 15}, {-3, false, 30, 30, 15}, {61, false, 30, 61, 30},
      {40, true, 30, 80, 40}, {0, false, 0, 1, 0},  // a remote maximum of 0 must not divide by zero
  };
  // The default is a global that other tests share. The checks in the loop are all EXPECTs, which
  // do not leave the test, so the restore below is reached even after a failure.
  int saved = GameConst::DefaultMaxHealth;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stageMax);
    GameConst::DefaultMaxHealth = c.defaultMax;
    MatchChoice chosen;
    chosen.boostHealth = c.boost;
    map->maxHealth = c.stageMax;
    bar->Reset(map, chosen.BoostHealthRate());
    EXPECT_EQ(bar->maxHealth, c.max);
    EXPECT_EQ(bar->currentHealth, c.health);
  }
  GameConst::DefaultMaxHealth = saved;
}

// One unit of change is worth 2 health, and the fraction is dropped after the scaling: 0.6 becomes
// 1.2 and takes 1.
TEST_F(HealthBarTest, ChangesAreStepScaledTruncatedAndClamped) {
  bar->Reset(map);      // 15 of 30
  bar->Decrease(0.6f);  // 1.2 -> 1
  EXPECT_EQ(bar->currentHealth, 14);
  bar->Decrease(-1.5f);  // heals 3
  EXPECT_EQ(bar->currentHealth, 17);
  bar->Increase(100);
  EXPECT_EQ(bar->currentHealth, 30);
  bar->Increase(1);
  EXPECT_EQ(bar->currentHealth, 30);
  EXPECT_EQ(bar->txtHealth, "30");
  bar->Decrease(1e30f);  // saturates instead of overflowing
  EXPECT_EQ(bar->currentHealth, 0);
  bar->RefillFull();
  EXPECT_EQ(bar->currentHealth, 30);
  EXPECT_EQ(deaths, 1);
}

// Reaching zero is not remembered: a further Decrease at zero raises onDie again, while
// Increase(0) there does not. Listeners must therefore cope with repeated calls.
TEST_F(HealthBarTest, DieIsRaisedOnEveryDecreaseThatEndsAtZero) {
  bar->Reset(map);
  bar->Decrease(7.9f);  // 15.8 -> 15
  EXPECT_EQ(bar->currentHealth, 0);
  EXPECT_EQ(deaths, 1);
  bar->Increase(0);
  EXPECT_EQ(deaths, 1);
  bar->Decrease(1);
  EXPECT_EQ(deaths, 2);
}

// Of 30, a quarter is 7.5 and three quarters 22.5. The player's face changes at 7 but not at 8,
// and the opponent's already at 22, so the upper bound behaves as 22, rounded down.
TEST_F(HealthBarTest, FacesFollowTheQuarters) {
  bar->Reset(map);
  struct Case {
    int health;
    const char* mine;
    const char* theirs;
  };
  const Case cases[] = {{0, "me-die", "op"}, {7, "me-die", "op"},  {8, "me", "op"},
                        {21, "me", "op"},    {22, "me", "op-die"}, {30, "me", "op-die"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.health);
    bar->currentHealth = c.health;
    bar->UpdateBar();
    EXPECT_EQ(bar->myIcon.sprite->name, c.mine);
    EXPECT_EQ(bar->opIcon.sprite->name, c.theirs);
  }
  // Health 3 selects the 100 by 50 face, so a width of 120 gives a height of 120 * 50 / 100 = 60.
  bar->myIcon.size = {120, 0};
  bar->currentHealth = 3;
  bar->UpdateBar();
  EXPECT_FLOAT_EQ(bar->myIcon.size.y, 60);  // keeps the picture's proportions
}

// The two shares run in opposite directions: the fill shows the health lost, 25 of 30, and the
// slider the health left, 5 of 30.
TEST_F(HealthBarTest, FillAndSliderTweenToTheShares) {
  bar->Reset(map);
  bar->Decrease(5);  // 5 of 30
  Step(40);          // past the half-second tweens
  EXPECT_NEAR(bar->fillImage.fillAmount, 25.f / 30.f, 1e-4);
  EXPECT_NEAR(bar->iconSlider.value, 5.f / 30.f, 1e-4);
}

// The handles are emptied before Reset, so Reset, Decrease and the frames after them all run with
// no singer to take a face from.
TEST_F(HealthBarTest, AStageWithoutSingersStillDraws) {
  map->myPlayer.Reset();
  map->opPlayer.Reset();
  bar->Reset(map);
  EXPECT_EQ(bar->myIcon.sprite, nullptr);
  bar->Decrease(1);
  Step(2);
}

}  // namespace
}  // namespace nf
