/*
 * Runs show animations frame by frame and checks where position, scale, rotation and image alpha
 * end up. Make builds an object that is still inactive, so a test can choose the kind and delay
 * before the first activation, then activate it, step frames and read the result through Pos and
 * Scale. Expected values are derived from the resting values set in Make, so both must change
 * together.
 */
#include <gtest/gtest.h>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/TestEngine.h"
#include "ui/ShowAnimation.h"
#include "ui/ShowAnimationTranform.h"

namespace nf {
namespace {

class ShowAnimationTest : public test::EngineTest {
 protected:
  // The resting values differ from 0 and 1 on purpose: an animation that ended at a fixed origin
  // or scale, not at the object's own, would fail.
  ShowAnimation* Make(ShowAnimKind kind, float delay = 0) {
    SceneObject* o = CreateUiObject("panel", nullptr);
    o->SetActive(false);
    RectOf(*o).anchoredPosition = {20, 30};
    o->transform().localScale = {2, 2, 1};
    o->AddComponent<Image>();
    auto* a = o->AddComponent<ShowAnimation>();
    a->showAnimType = kind;
    a->delayTime = delay;
    return a;
  }
  static Vec2 Pos(Component* c) { return RectOf(c->gameObject()).anchoredPosition; }
  static float Scale(Component* c) { return c->transform().localScale.x; }
};

TEST_F(ShowAnimationTest, EntrancesEndInPlaceAndHidingRestoresTheStart) {
  // Moves start 3000 units from rest on one axis, as in 30 - 3000 = -2970. Zooms start at an
  // absolute scale of 10 or 0, not a multiple of the resting 2.
  struct Case {
    ShowAnimKind kind;
    Vec2 startPos;
    float startScale;
  } cases[] = {
      {ShowAnimKind::ZOOM_IN, {20, 30}, 10},
      {ShowAnimKind::ZOOM_OUT, {20, 30}, 0},
      {ShowAnimKind::MOVE_FROM_BOTTOM, {20, -2970}, 2},
      {ShowAnimKind::MOVE_FROM_TOP, {20, 3030}, 2},
      {ShowAnimKind::MOVE_FROM_LEFT, {-2980, 30}, 2},
      {ShowAnimKind::MOVE_FROM_RIGHT, {3020, 30}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    ShowAnimation* a = Make(c.kind);
    // Created hidden: in its start state.
    a->gameObject().SetActive(true);
    Step(2);
    // At rest the sum is 20 + 30 + 2 = 52. A kind changes one of the three terms, so nothing can
    // cancel out.
    EXPECT_NE(Pos(a).y + Pos(a).x + Scale(a), 50.f + 2.f);  // under way
    Step(35);
    EXPECT_FLOAT_EQ(Pos(a).x, 20);
    EXPECT_FLOAT_EQ(Pos(a).y, 30);
    EXPECT_FLOAT_EQ(Scale(a), 2);
    a->gameObject().SetActive(false);
    // No frame is stepped after hiding, so the start state must be written during the deactivation
    // itself.
    EXPECT_FLOAT_EQ(Pos(a).x, c.startPos.x);
    EXPECT_FLOAT_EQ(Pos(a).y, c.startPos.y);
    EXPECT_FLOAT_EQ(Scale(a), c.startScale);
  }
}

TEST_F(ShowAnimationTest, FastHideAndShowEndsInItsOwnPlace) {
  for (ShowAnimKind kind : {ShowAnimKind::ZOOM_OUT, ShowAnimKind::MOVE_FROM_BOTTOM, ShowAnimKind::SHAKE}) {
    SCOPED_TRACE(static_cast<int>(kind));
    ShowAnimation* a = Make(kind);
    SceneObject& o = a->gameObject();
    o.SetActive(true);
    Step(5);
    o.SetActive(false);  // mid-entrance
    Step();
    o.SetActive(true);
    Step(3);
    // Hide and show without a frame between them. Taking the current, half-moved place as the
    // resting place here would shift the end position.
    o.SetActive(false);
    o.SetActive(true);
    Step(40);
    EXPECT_FLOAT_EQ(Pos(a).y, 30);
    EXPECT_FLOAT_EQ(Scale(a), 2);
    EXPECT_NEAR(o.transform().localRotation, 0, 1e-3);
    o.SetActive(false);
    EXPECT_FLOAT_EQ(Pos(a).y, kind == ShowAnimKind::MOVE_FROM_BOTTOM ? -2970 : 30);
    EXPECT_NEAR(o.transform().localRotation, 0, 1e-3);
  }
}

TEST_F(ShowAnimationTest, DelayHoldsTheEntranceButNotTheExit) {
  ShowAnimation* a = Make(ShowAnimKind::ZOOM_OUT, 1);
  a->gameObject().SetActive(true);
  // At 60 frames a second, 55 frames stay inside the one-second delay.
  Step(55);
  EXPECT_FLOAT_EQ(Scale(a), 0);
  Step(40);
  EXPECT_FLOAT_EQ(Scale(a), 2);
  a->HideAnimation();
  Step(2);
  EXPECT_LT(Scale(a), 2);
  Step(35);
  EXPECT_FLOAT_EQ(Scale(a), 0);
  // HideAnimation plays the exit but leaves the object active.
  EXPECT_TRUE(a->gameObject().activeSelf());
}

TEST_F(ShowAnimationTest, FadeNeedsAnImage) {
  ShowAnimation* a = Make(ShowAnimKind::FADE);
  Image* image = a->GetComponent<Image>();
  a->gameObject().SetActive(true);
  Step();
  EXPECT_LT(image->color.a, 0.5f);  // from transparent
  Step(40);
  EXPECT_FLOAT_EQ(image->color.a, 1);
  a->HideAnimation();
  Step(40);
  EXPECT_FLOAT_EQ(image->color.a, 0);
  // Without an image, and without a rectangle, nothing happens at all.
  SceneObject* bare = CreateUiObject("bare", nullptr);
  // No assertion covers this object; the check is that 40 frames run without failing.
  bare->AddComponent<ShowAnimation>()->showAnimType = ShowAnimKind::FADE;
  SceneObject* plain = SceneObject::Create("plain");
  plain->transform().localScale = {3, 3, 1};
  plain->AddComponent<ShowAnimation>();
  Step(40);
  EXPECT_FLOAT_EQ(plain->transform().localScale.x, 3);
}

TEST_F(ShowAnimationTest, TransformFormMovesLocalX) {
  SceneObject* o = SceneObject::Create("prop");
  o->SetActive(false);
  o->transform().localPosition = {1, 2, 0};
  auto* a = o->AddComponent<ShowAnimationTranform>();
  a->showAnimType = ShowAnimKind::MOVE_FROM_LEFT;
  a->maxWidth = 10;
  o->SetActive(true);
  // Read before any step: 1 - maxWidth = -9 is applied on activation.
  EXPECT_FLOAT_EQ(o->transform().localPosition.x, -9);
  Step(40);
  EXPECT_FLOAT_EQ(o->transform().localPosition.x, 1);
  EXPECT_FLOAT_EQ(o->transform().localPosition.y, 2);
}

}  // namespace
}  // namespace nf
