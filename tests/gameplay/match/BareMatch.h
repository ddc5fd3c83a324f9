// A match controller on its own, for driving one of its parts: no scene, no
// stage, no music; `AddLanes` gives it the four lane anchors.
#pragma once
#include <gtest/gtest.h>

#include "foundation/GameConst.h"
#include "gameplay/GameController.h"
#include "support/TestEngine.h"

namespace nf::test {

class BareMatchTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameConst::ResetToDefaults();
    gc = SceneObject::Create("match")->AddComponent<GameController>();
  }
  /// Lanes at x -1.5, -0.5, 0.5 and 1.5, `y` up the field.
  void AddLanes(float y) {
    for (float x : {-1.5f, -0.5f, 0.5f, 1.5f}) {
      SceneObject* lane = SceneObject::Create("lane");
      lane->transform().localPosition = {x, y, 0};
      gc->defaulBoxPos.push_back(&lane->transform());
    }
  }
  GameController* gc = nullptr;
};

}  // namespace nf::test
