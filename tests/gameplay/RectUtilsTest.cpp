#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "gameplay/RectUtils.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

TEST(RectUtils, FitHeightKeepsWidth) {
  struct Case {
    Vec2 size, sprite, expect;
  } cases[] = {
      {{300, 50}, {200, 100}, {300, 150}},
      {{300, 50}, {0, 100}, {300, 50}},   // zero width: unchanged
      {{300, 50}, {200, 0}, {300, 0}},    // zero height: flat
      {{300, 50}, {0, 0}, {300, 50}},     // no sprite size at all
      {{300, 50}, {-200, 100}, {300, 50}},  // a negative width is no width either
      {{300, 50}, {200, std::nanf("")}, {300, 50}},
  };
  for (const auto& c : cases) EXPECT_EQ(RectUtils::FitHeightToSprite(c.size, c.sprite), c.expect);
}

using RectUtilsSceneTest = test::EngineTest;

TEST_F(RectUtilsSceneTest, PlaceUnderSetsLocalValues) {
  SceneObject* parent = SceneObject::Create("parent");
  parent->transform().localPosition = {10, 0, 0};
  SceneObject* child = SceneObject::Create("child");
  RectUtils::PlaceUnder(child, {1, 2, 0}, {2, 2, 1}, &parent->transform(), false);
  EXPECT_EQ(child->parentObject(), parent);
  EXPECT_EQ(child->transform().localPosition, Vec3(1, 2, 0));
  EXPECT_EQ(child->transform().localScale, Vec3(2, 2, 1));
  EXPECT_EQ(child->transform().position(), Vec3(11, 2, 0));

  Templates::Register("fx/spark", [](SceneObject&) {});
  SceneObject* made = RectUtils::CreateUnder("fx/spark", {3, 0, 0}, Vec3::one(), &parent->transform(), false);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->parentObject(), parent);
  EXPECT_EQ(made->transform().position(), Vec3(13, 0, 0));
  EXPECT_EQ(RectUtils::CreateUnder("fx/none", {}, Vec3::one(), nullptr, false), nullptr);
}

}  // namespace
}  // namespace nf
