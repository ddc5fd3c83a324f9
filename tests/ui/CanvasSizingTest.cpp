/*
 * Checks how canvas scaling and safe-area anchors follow the screen. The classes under test read
 * the screen through static hooks, which the fixture points at its own ScreenState; a test changes
 * that state and steps the engine so the components notice. The hooks and listeners are static, so
 * they are set before a canvas is made and cleared after each test.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/TestEngine.h"
#include "ui/CanvasHelper.h"
#include "ui/CanvasScaleMatchModifier.h"

namespace nf {
namespace {

class CanvasSizingTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    CanvasHelper::ResetScreenState();
    CanvasHelper::mobilePlatform = false;
    CanvasScaleMatchModifier::screenSize = [this] { return screen.size; };
    CanvasHelper::screenSource = [this] { return screen; };
  }
  void TearDown() override {
    CanvasScaleMatchModifier::screenSize = nullptr;
    CanvasHelper::screenSource = nullptr;
    // Listeners added by a test capture its locals by reference, so they must not outlive it.
    CanvasHelper::onOrientationChange.Clear();
    CanvasHelper::onResolutionChange.Clear();
    EngineTest::TearDown();
  }
  void SetScreen(float w, float h, float notchTop = 0) {
    screen.size = {w, h};
    // The rectangle starts at the bottom, so a notch at the top only shortens it: 2340 with a
    // notch of 100 leaves 2240.
    screen.safeArea = {0, 0, w, h - notchTop};
  }
  CanvasScaler* MakeScaled() {
    SceneObject* o = SceneObject::Create("Canvas");
    o->SetActive(false);
    o->AddComponent<Canvas>();
    auto* scaler = o->AddComponent<CanvasScaler>();
    // No case expects 0.5, so a 0 or 1 found later was written by the modifier.
    scaler->matchWidthOrHeight = 0.5f;
    o->AddComponent<CanvasScaleMatchModifier>();
    o->SetActive(true);
    return scaler;
  }
  CanvasHelper* MakeHelper(bool withSafeArea) {
    SceneObject* o = SceneObject::Create("Canvas");
    o->AddComponent<Canvas>();
    o->SetActive(false);
    // Added while the canvas is inactive, so the child is in place when the helper wakes.
    if (withSafeArea) RectOf(*CreateUiObject("SafeArea", o)).Stretch();
    auto* h = o->AddComponent<CanvasHelper>();
    o->SetActive(true);
    return h;
  }
  RectTransform& Safe(CanvasHelper* h) { return *h->safeAreaTransform; }
  ScreenState screen;
};

TEST_F(CanvasSizingTest, MatchFollowsTheScreenShapeAndItsResizes) {
  struct Case {
    float w, h, match;
  } cases[] = {{1080, 1920, 0}, {1080, 2340, 0}, {1536, 2048, 1}, {1920, 1080, 1}, {640, 1137.7778f, 0}};
  SetScreen(1080, 1920);
  CanvasScaler* scaler = MakeScaled();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    SetScreen(c.w, c.h);
    Step();  // a desktop window resize is taken in on the next frame
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.match);
  }
  // A minimised window keeps the last decision and divides by nothing.
  SetScreen(0, 0);
  Step();
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0);
  // A zero height beside a real width would look infinitely wide and give 1, so 0 shows that it is
  // ignored.
  SetScreen(1536, 0);
  Step();
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0);
}

TEST_F(CanvasSizingTest, SafeAreaAnchorsFollowNotchesAndResizes) {
  SetScreen(1080, 2340);
  CanvasHelper* first = MakeHelper(true);
  CanvasHelper* second = MakeHelper(true);
  CanvasHelper* plain = MakeHelper(false);
  Step();
  EXPECT_FLOAT_EQ(Safe(first).anchorMin.y, 0);
  EXPECT_FLOAT_EQ(Safe(first).anchorMax.x, 1);
  EXPECT_FLOAT_EQ(Safe(first).anchorMax.y, 1);
  EXPECT_EQ(plain->safeAreaTransform.get(), nullptr);
  SetScreen(1080, 2340, 100);  // the notch of --notch 100,0
  Step();
  EXPECT_FLOAT_EQ(Safe(first).anchorMax.y, 2240.0f / 2340.0f);
  EXPECT_FLOAT_EQ(Safe(second).anchorMax.y, 2240.0f / 2340.0f);
  // A 0-size window leaves the anchors as they were.
  screen.size = {0, 0};
  screen.safeArea = {0, 0, 0, 0};
  Step();
  EXPECT_FLOAT_EQ(Safe(first).anchorMax.y, 2240.0f / 2340.0f);
  // Dividing 0 by 0 would have left NaN here.
  EXPECT_FALSE(std::isnan(Safe(first).anchorMin.x));
}

TEST_F(CanvasSizingTest, OnlyTheFirstHelperWatchesAndResizesFireOnce) {
  SetScreen(1080, 1920);
  CanvasHelper* first = MakeHelper(true);
  MakeHelper(true);
  int resolution = 0, orientation = 0;
  CanvasHelper::onResolutionChange.Add([&] { ++resolution; });
  CanvasHelper::onOrientationChange.Add([&] { ++orientation; });
  Step(3);
  // The first reading of the screen does not count as a change.
  EXPECT_EQ(resolution, 0);
  EXPECT_FALSE(CanvasHelper::isLandscape());
  SetScreen(1920, 1080);
  // Several frames are stepped so that an event fired again on a later frame would show in the
  // count.
  Step(3);
  EXPECT_EQ(resolution, 1);  // once, though two helpers are alive
  EXPECT_TRUE(CanvasHelper::isLandscape());
  Object::DestroyImmediate(&first->gameObject());
  SetScreen(1080, 1920);
  Step(2);
  EXPECT_EQ(resolution, 2);  // the next helper took over
  EXPECT_FALSE(CanvasHelper::isLandscape());

  // Phones report orientation instead.
  CanvasHelper::mobilePlatform = true;
  // The size stays 1080x1920, so landscape can only come from the orientation here.
  screen.orientation = ScreenOrientation::LandscapeLeft;
  Step(2);
  EXPECT_EQ(orientation, 1);
  EXPECT_TRUE(CanvasHelper::isLandscape());
  CanvasHelper::mobilePlatform = false;
}

TEST_F(CanvasSizingTest, StartingInLandscapeReadsPortraitUntilAChange) {
  SetScreen(1920, 1080);
  MakeHelper(true);
  Step(2);
  // The same size reads as landscape in the test above, where a resize led to it.
  EXPECT_FALSE(CanvasHelper::isLandscape());
}

}  // namespace
}  // namespace nf
