// Tappable sprites: presses found through the camera, events and messages,
// and the match's note lanes shut only while a low sprite is held.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "support/TestEngine.h"
#include "ui/OnTapSprite.h"

namespace nf {
namespace {

// Touches for the next frame, injected before anything else updates.
class Feed : public Component {
 public:
  // Each entry holds a finger id, a screen position and a phase. Entries wait here until the next
  // Update passes them to Input.
  std::vector<std::tuple<int, Vec2, TouchPhase>> queued;

 protected:
  void Update() override {
    for (auto& [f, at, phase] : queued) Input::SimulateTouch(f, at, phase);
    queued.clear();
  }
};

class Receiver : public Component, public ITapSpriteReceiver {
 public:
  int downs = 0, ups = 0;
  void OnTapSpriteDown(OnTapSprite&) override { ++downs; }
  void OnTapSpriteUp(OnTapSprite&) override { ++ups; }
};

// Sets up a camera, a touch feed and a message receiver, and stands in for the match through
// matchRunning and canTouchedNote. Sprites write to canTouchedNote through the pointer that the
// static hook returns.
class OnTapSpriteTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    feed = SceneObject::Create("Feed")->AddComponent<Feed>();
    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<Camera>();
    // The match's note-touch switch, as the match hands it over.
    OnTapSprite::matchNoteTouches = [this] { return matchRunning ? &canTouchedNote : nullptr; };
    receiver = SceneObject::Create("Receiver")->AddComponent<Receiver>();
  }
  // Makes a sprite one unit square and centred on the given point, with both its events and its
  // messages counted. The closing step lets it start before any touch arrives.
  OnTapSprite* Sprite(Vec3 at) {
    SceneObject* o = SceneObject::Create("Button");
    o->transform().localPosition = at;
    auto* s = o->AddComponent<OnTapSprite>();
    s->size = {1, 1};
    s->messageObject = &receiver->gameObject();
    s->onTap.Add([this] { ++taps; }, this);
    s->onTapUp.Add([this] { ++tapUps; }, this);
    Step();
    return s;
  }
  // Converts the world point to screen space, because touches arrive as screen positions and the
  // sprite has to find them through the camera. The step delivers the touch and lets the sprite
  // react.
  void Touch(int finger, Vec3 world, TouchPhase phase) {
    feed->queued.emplace_back(finger, camera->WorldToScreenPoint(world).xy(), phase);
    Step();
  }
  Feed* feed = nullptr;
  Camera* camera = nullptr;
  void TearDown() override {
    // The hook is static and its lambda captures this fixture, so it must be cleared before the
    // fixture goes away. A later test would otherwise call into a dead object.
    OnTapSprite::matchNoteTouches = nullptr;
    test::EngineTest::TearDown();
  }
  bool matchRunning = true;
  bool canTouchedNote = true;
  Receiver* receiver = nullptr;
  int taps = 0, tapUps = 0;
};

// Heights -2 and 0 count as low and shut the lanes, while 2 does not. Every case still gives one
// down and one up, whichever way the touch ends.
TEST_F(OnTapSpriteTest, LowSpriteShutsTheLanesUntilLiftedOrCancelled) {
  struct Case {
    float y;
    TouchPhase end;
    bool shutWhileHeld;
  } cases[] = {{-2, TouchPhase::Ended, true},
               {-2, TouchPhase::Canceled, true},  // a cancel must open them again
               {0, TouchPhase::Ended, true},
               {2, TouchPhase::Ended, false}};
  for (const Case& c : cases) {
    taps = tapUps = receiver->downs = receiver->ups = 0;
    OnTapSprite* s = Sprite({1, c.y, 0});
    // The touch lies 0.2 off the centre on both axes, inside the half size of 0.5.
    Touch(3, {1.2f, c.y + 0.2f, 0}, TouchPhase::Began);
    EXPECT_TRUE(s->isHeld());
    EXPECT_EQ(canTouchedNote, !c.shutWhileHeld) << c.y;
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(receiver->downs, 1);
    // A continuing touch must neither reopen the lanes nor shut them for a high sprite.
    Touch(3, {1.2f, c.y + 0.2f, 0}, TouchPhase::Stationary);
    EXPECT_EQ(canTouchedNote, !c.shutWhileHeld);
    Touch(3, {1.2f, c.y + 0.2f, 0}, c.end);
    EXPECT_FALSE(s->isHeld());
    EXPECT_TRUE(canTouchedNote) << c.y;
    EXPECT_EQ(tapUps, 1);
    EXPECT_EQ(receiver->ups, 1);
    // The next case places its own sprite, so this one goes at once and cannot answer the same
    // touches.
    Object::DestroyImmediate(&s->gameObject());
  }
}

TEST_F(OnTapSpriteTest, MissesOutsideHoldsThroughQuietFramesAndReleasesWhenHidden) {
  OnTapSprite* s = Sprite({0, -2, 0});
  Touch(1, {0.7f, -2, 0}, TouchPhase::Began);  // half a unit wide: outside
  EXPECT_FALSE(s->isHeld());
  EXPECT_TRUE(canTouchedNote);
  Touch(1, {0.7f, -2, 0}, TouchPhase::Ended);
  // A finger that stays down keeps the press through frames with no news.
  Touch(1, {0.2f, -2, 0}, TouchPhase::Began);
  // No touch is queued for these three frames, so the press has to last on the sprite's own state
  // rather than on fresh input.
  Step(3);
  EXPECT_TRUE(s->isHeld());
  EXPECT_FALSE(canTouchedNote);
  Touch(1, {0.2f, -2, 0}, TouchPhase::Ended);
  EXPECT_TRUE(canTouchedNote);
  // Hidden while held.
  Touch(2, {0, -2.3f, 0}, TouchPhase::Began);
  ASSERT_FALSE(canTouchedNote);
  // No end phase will reach a hidden sprite, so disabling it has to release the press. If it did
  // not, the lanes would stay shut for the rest of the match.
  s->gameObject().SetActive(false);
  EXPECT_TRUE(canTouchedNote);
  // One release came from the lifted finger and one from hiding. The touch that missed counted for
  // nothing.
  EXPECT_EQ(tapUps, 2);
}

TEST_F(OnTapSpriteTest, WithoutAMatchNothingIsShut) {
  // The hook now returns null, so the sprite has no switch to write to, yet its press and release
  // must work as usual.
  matchRunning = false;
  OnTapSprite* s = Sprite({0, -2, 0});
  Touch(1, {0, -2, 0}, TouchPhase::Began);
  EXPECT_TRUE(s->isHeld());
  Touch(1, {0, -2, 0}, TouchPhase::Ended);
  EXPECT_EQ(tapUps, 1);
}

}  // namespace
}  // namespace nf
