// The shipped stage with a show: in a real match its disco ball sparkles on
// the beat and when tapped, its spotlight sweeps and shines with the
// player's health, and at the show's time confetti bursts.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "gameplay/GameController.h"
#include "gameplay/HealthBar.h"
#include "gameplay/MapData.h"
#include "gameplay/MusicController.h"
#include "gameplay/ShippedCatalogueFixture.h"
#include "gameplay/TimeMusicTrigger.h"
#include "gameplay/ZelSpriteConverter.h"
#include "ui/OnTapSprite.h"

namespace nf {
namespace {

constexpr const char* kSong = "juno_sugar-rush";

class StageShowTest : public test::ShippedCatalogueTest {
 protected:
  void SetUp() override {
    ShippedCatalogueTest::SetUp();
    if (IsSkipped()) return;
    if (!Templates::Exists(std::string("maps/") + kSong)) GTEST_SKIP() << "no packaged stage " << kSong;
  }
  static SceneObject* Part(MapData& md, const std::string& name) {
    Transform* t = md.transform().Find(name);
    return t ? &t->gameObject() : nullptr;
  }
};

TEST_F(StageShowTest, TheBallSparklesTheSpotlightSweepsAndConfettiBurstsOnTime) {
  ASSERT_GT(StartAutoplayMatch(kSong), 0);
  GameController* gc = GameController::THIS;
  MapData* md = gc->mapData;
  ASSERT_NE(md, nullptr);
  SceneObject* ball = Part(*md, "discoBall");
  SceneObject* beam = Part(*md, "spotlight");
  SceneObject* confetti = Part(*md, "confetti");
  SceneObject* cue = Part(*md, "showCue");
  ASSERT_TRUE(ball && beam && confetti && cue) << "the stage has no show";
  Animator* ballAnim = ball->GetComponent<Animator>();

  // Every beat of the music sparkles the ball.
  int sparkles = 0;
  float firstX = beam->transform().position().x, minX = firstX, maxX = firstX;
  for (int i = 0; i < 60 * 8; ++i) {
    std::string before = ballAnim->currentState();
    Step();
    if (before != "sparkle" && ballAnim->currentState() == "sparkle") ++sparkles;
    minX = std::min(minX, beam->transform().position().x);
    maxX = std::max(maxX, beam->transform().position().x);
  }
  EXPECT_GE(sparkles, 8) << "the ball does not hear the beat";
  EXPECT_GT(maxX - minX, 0.5f) << "the spotlight stands still";

  // The spotlight shows the frame of the player's health.
  Animator* beamAnim = beam->GetComponent<Animator>();
  EXPECT_EQ(beamAnim->currentState(), "glow");
  EXPECT_NEAR(beamAnim->normalizedTime(), gc->healthBar->iconSlider.value, 0.05);

  // A tap on the ball sparkles it (and blocks no note: it hangs above the field).
  for (int i = 0; i < 30 && ballAnim->currentState() == "sparkle"; ++i) Step();
  Camera* cam = Camera::main();
  Vec3 screen = cam->WorldToScreenPoint(ball->transform().position() + Vec3{0, 0.4f, 0});
  ScriptedInput in(ScriptedInput::Timing::Frame);
  in.Tap(0, 0, {screen.x, screen.y}, 1);
  ScriptedInput::Play(std::move(in));
  bool sparkled = false;
  for (int i = 0; i < 3; ++i) {
    Step();
    sparkled = sparkled || ballAnim->currentState() == "sparkle";
  }
  EXPECT_TRUE(sparkled) << "a tap on the ball does nothing";

  // Confetti at the show's time, once.
  float at = cue->GetComponent<TimeMusicTrigger>()->timeTrigger;
  ASSERT_GT(at, 0.f);
  EXPECT_FALSE(confetti->activeSelf());
  while (gc->musicController->GetCurrentTimePlay() < at + 0.2f && !gc->isFinished()) Step();
  EXPECT_TRUE(confetti->activeSelf());
  EXPECT_GT(confetti->GetComponent<ParticleSystem>()->particleCount(), 20);
  // And a ring bursts at the ball, cut from its sheet and played once.
  Transform* ring = ball->transform().Find("cueRing");
  ASSERT_NE(ring, nullptr);
  auto* sheet = ring->gameObject().GetComponent<ZelSpriteConverter>();
  Step(10);
  EXPECT_GT(sheet->framesShown(), 1);
  Step(40);
  EXPECT_FALSE(ring->gameObject().activeSelf()) << "the ring's last frame stays by the ball";
}

}  // namespace
}  // namespace nf
