#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tween.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

using TweenRenderTest = test::EngineTest;

// Sprites and world labels take colour tweens, and a fade stops with its object.
TEST_F(TweenRenderTest, FadesSpritesAndLabelsUntilTheirObjectDies) {
  auto* sprite = SceneObject::Create("note")->AddComponent<SpriteRenderer>();
  auto* label = SceneObject::Create("label")->AddComponent<TextMesh>();
  Tweens::Fade(*sprite, 0, 1.0f)->SetEase(Ease::Linear);
  Tweens::Color(*label, Color{1, 0, 0, 1}, 1.0f)->SetEase(Ease::Linear);
  Step(30);
  EXPECT_NEAR(sprite->color.a, 0.5f, 0.05f);
  EXPECT_NEAR(label->color.g, 0.5f, 0.05f);
  Object::Destroy(&sprite->gameObject());
  Step(40);  // the tween must not touch the freed renderer
  EXPECT_NEAR(label->color.g, 0.0f, 1e-4);
}

}  // namespace
}  // namespace nf
