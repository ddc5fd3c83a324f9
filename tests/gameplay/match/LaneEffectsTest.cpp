// The lane receptors' dip on a tap and on a hold.
#include <gtest/gtest.h>

#include "PartFixture.h"
#include "gameplay/match/LaneEffects.h"

namespace nf {
namespace {

class LaneEffectsTest : public test::MatchPartTest {
 protected:
  void SetUp() override {
    MatchPartTest::SetUp();
    receptor = SceneObject::Create("receptor0");
    fx.listTouchEffect.emplace_back(receptor);
  }
  float Y() const { return receptor->transform().localPosition.y; }
  SceneObject* receptor = nullptr;
  LaneEffects fx{scene, sink};
};

TEST_F(LaneEffectsTest, ATapDipsAndReturnsAHoldStaysDownUntilReleased) {
  fx.Press(0);
  Step(6);
  EXPECT_LT(Y(), 0);
  Step(12);
  EXPECT_FLOAT_EQ(Y(), 0);
  fx.StartHold(0);
  Step(30);
  EXPECT_LT(Y(), -0.1f);
  fx.StopHold(0);
  Step(12);
  EXPECT_FLOAT_EQ(Y(), 0);
  for (int lane : {-1, 1, 7}) {  // no receptor there: nothing moves
    fx.Press(lane);
    fx.StartHold(lane);
    fx.StopHold(lane);
  }
  Step(12);
  EXPECT_FLOAT_EQ(Y(), 0);
}

}  // namespace
}  // namespace nf
