// A stage animation halted at the health bar's value: rises and falls
// followed or not, reversed, and nothing outside a playing match.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "gameplay/GameController.h"
#include "gameplay/HealthBar.h"
#include "gameplay/HealthBarAnimation.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

class HealthBarAnimationTest : public test::EngineTest {
 protected:
  // A failed ASSERT in SetUp makes gtest skip the test body, so the tests never run with a null
  // animator or follower.
  void SetUp() override {
    EngineTest::SetUp();
    gc = SceneObject::Create("GameController")->AddComponent<GameController>();
    gc->SetEnabled(false);  // a stand-in: only its fields are read
    bar = SceneObject::Create("HealthBar")->AddComponent<HealthBar>();
    // The bar is disabled too, so that the slider value comes from the test and not from the bar's
    // own tweens.
    bar->SetEnabled(false);
    gc->healthBar = bar;
    gc->gameState = GameState::PLAYING;
    auto controller = AnimatorController::Parse(
        R"({"clips": {"fill": {"frames": [], "fps": 10, "loop": false}}, "states": [{"name": "fill", "clip": "fill"}]})");
    ASSERT_TRUE(controller);
    SceneObject* o = SceneObject::Create("stageProp");
    animator = o->AddComponent<Animator>();
    animator->SetController(controller);
    follower = o->AddComponent<HealthBarAnimation>();
    follower->animator = animator;
    follower->animationName = "fill";
  }
  // The bar moves through `values`; the animation's time after each.
  std::vector<float> Follow(const std::vector<float>& values) {
    // Each value gets one frame, so the follower must react within that single step.
    std::vector<float> out;
    for (float v : values) {
      bar->iconSlider.value = v;
      Step();
      out.push_back(animator->normalizedTime());
    }
    return out;
  }
  GameController* gc = nullptr;
  HealthBar* bar = nullptr;
  Animator* animator = nullptr;
  HealthBarAnimation* follower = nullptr;
};

// Rises and falls are measured from the last value that was followed, not from the bar's previous
// value. In the row that follows only rises, 0.2 is ignored and 0.6 is still below 0.7, so the
// animation stays at 0.7 although the bar has just risen. Reversed, the time is one minus the
// value: 0.7 gives 0.3.
TEST_F(HealthBarAnimationTest, TheAnimationStandsWhereTheFollowedBarStands) {
  struct Case {
    bool up, down, reverse;
    std::vector<float> want;
  } cases[] = {
      {true, true, false, {0.5f, 0.7f, 0.2f, 0.6f}},
      {true, false, false, {0.5f, 0.7f, 0.7f, 0.7f}},  // never goes back
      {false, true, false, {0.5f, 0.5f, 0.2f, 0.2f}},
      {true, true, true, {0.5f, 0.3f, 0.8f, 0.4f}},
  };
  for (const Case& c : cases) {
    follower->runWhenIncrease = c.up;
    follower->runWhenDescrease = c.down;
    follower->isReverse = c.reverse;
    // With -1 the next value counts as the first one and is taken whatever the flags say: the row
    // with rises off still starts at 0.5. Without this reset a row would be compared with the end
    // of the row before.
    follower->lastValue = -1;
    std::vector<float> got = Follow({0.5f, 0.7f, 0.2f, 0.6f});
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.want[i], 1e-4) << "step " << i;
    EXPECT_EQ(animator->speed, 0) << "halted on that frame";
  }
}

TEST_F(HealthBarAnimationTest, NothingMovesOutsideAPlayingMatch) {
  gc->gameState = GameState::PREPARING;
  Follow({0.8f});
  EXPECT_EQ(follower->lastValue, -1);
  // Playing again, so that the missing bar is the only thing left to stop the follower.
  gc->gameState = GameState::PLAYING;
  gc->healthBar = nullptr;
  Follow({0.8f});
  EXPECT_EQ(follower->lastValue, -1);
}

}  // namespace
}  // namespace nf
