/*
 * Runs small scene components frame by frame and checks the transforms, tweens and active flags
 * they leave behind. Sixty steps make one second, so expected positions and angles follow from the
 * number of steps. Components that read their fields on waking are added to an inactive object,
 * set up, and then activated.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/video/VideoPlayer.h"
#include "support/TestEngine.h"
#include "ui/AutoSetMainCamera.h"
#include "ui/HideOnDisable.h"
#include "ui/MovingLoop.h"
#include "ui/RotationLoop.h"
#include "ui/ShakeRandom.h"

namespace nf {
namespace {

class LoopingMotionTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Phases and shakes draw on the random generator, so a fixed seed makes each run repeat the
    // same values.
    Random::Seed(3);
  }
};

TEST_F(LoopingMotionTest, DriftsAroundZeroWithItsOwnPhase) {
  SceneObject* a = SceneObject::Create("a");
  a->transform().localPosition = {10, 4, 0};
  SceneObject* b = SceneObject::Create("b");
  auto* la = a->AddComponent<MovingLoop>();
  auto* lb = b->AddComponent<MovingLoop>();
  EXPECT_FLOAT_EQ(std::fabs(la->speed), 2);
  EXPECT_NE(la->phase, lb->phase);
  Step();
  // The loop swings x around zero with an amplitude of 3 and drops the starting x of 10, while y
  // keeps its 4. The small excess allows for float rounding.
  EXPECT_LE(std::fabs(a->transform().position().x), 3.0001f);
  EXPECT_FLOAT_EQ(a->transform().position().y, 4);
  double maxX = 0;
  // 200 frames are about 3.33 s, a little more than the period of 2π / 2 = 3.14 s, so the peak is
  // met whatever the phase.
  for (int i = 0; i < 200; ++i) {
    Step();
    maxX = std::max(maxX, static_cast<double>(std::fabs(a->transform().position().x)));
    EXPECT_LE(maxX, 3.0001);
  }
  EXPECT_GT(maxX, 2.9);  // the whole swing within a period of pi seconds
  // A still loop stays finite.
  SceneObject* c = SceneObject::Create("c");
  // The object is inactive while the speed is set, so the loop first wakes with speed 0. A period
  // computed by dividing by that speed must not leave NaN or infinity in the position.
  c->SetActive(false);
  c->AddComponent<MovingLoop>()->speed = 0;
  c->SetActive(true);
  Step();
  EXPECT_TRUE(std::isfinite(c->transform().position().x));
}

TEST_F(LoopingMotionTest, SpinsAtConstantSpeed) {
  SceneObject* o = SceneObject::Create("spinner");
  o->AddComponent<RotationLoop>()->timePerLoop = 2;
  Step(1);  // starts
  float start = o->transform().localRotation;
  Step(60);
  // One turn in 2 s is 3 degrees a frame, so 60 frames give 180. The tolerance of 4 allows one
  // frame of difference.
  EXPECT_NEAR(o->transform().localRotation - start, 180, 4);
  Step(30);
  EXPECT_NEAR(o->transform().localRotation - start, 270, 4);
}

TEST_F(LoopingMotionTest, ShakeWaitsItsIntervalAndStopsWhenDestroyed) {
  SceneObject* o = SceneObject::Create("shaker");
  auto* s = o->AddComponent<ShakeRandom>();
  // Equal bounds pin the random interval to a known 0.5 s.
  s->minTime = s->maxTime = 0.5f;
  Step(2);
  EXPECT_FLOAT_EQ(s->interval, 0.5f);
  EXPECT_FLOAT_EQ(o->transform().localRotation, 0);
  // 42 frames in all are 0.7 s, which is past the 0.5 s wait.
  Step(40);  // inside the first shake
  EXPECT_NE(o->transform().localRotation, 0);
  EXPECT_TRUE(Tweens::IsTweening(s));
  // The shake tween is tied to the component. If it outlived the component, it would go on running
  // for a destroyed target.
  Object::DestroyImmediate(s);
  EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(LoopingMotionTest, HiddenObjectStaysHiddenWhenItsParentShowsAgain) {
  SceneObject* parent = SceneObject::Create("parent");
  SceneObject* child = SceneObject::Create("child", parent);
  child->AddComponent<HideOnDisable>();
  // Hiding the parent disables the child, which then switches off its own flag. Showing the parent
  // again therefore does not bring it back, and only an explicit SetActive does.
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_FALSE(child->activeSelf());
  child->SetActive(true);
  EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(LoopingMotionTest, VideoPlayerIsBoundToTheMainCamera) {
  SceneObject* cam = SceneObject::Create("Main Camera");
  cam->tag = "MainCamera";
  Camera* camera = cam->AddComponent<Camera>();
  auto* video = SceneObject::Create("video")->AddComponent<VideoPlayer>();
  video->playOnAwake = false;
  SceneObject* o = SceneObject::Create("binder");
  // The player has to be assigned before the binder wakes, so the object stays inactive until
  // then.
  o->SetActive(false);
  o->AddComponent<AutoSetMainCamera>()->videoPlayer = video;
  o->SetActive(true);
  EXPECT_EQ(video->targetCamera.get(), camera);
  SceneObject::Create("empty")->AddComponent<AutoSetMainCamera>();  // no player: nothing
}

}  // namespace
}  // namespace nf
