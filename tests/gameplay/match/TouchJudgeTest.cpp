// The judgement windows and the lane lookup of the touch judge.
#include <gtest/gtest.h>

#include "PartFixture.h"
#include "gameplay/BoxBase.h"
#include "gameplay/match/TouchJudge.h"

namespace nf {
namespace {

TEST(TouchJudge, BandsAreInclusiveAndWidenWithSpeedUpToTheCap) {
  GameConst::ResetToDefaults();
  // The unit is the speed over 8, and the bands end at 0.5, 0.75 and 0.9 of it. At speed 16 that
  // is 1.0, 1.5 and 1.8, so 1.8 is still cool and 1.81 is bad. At 40 an uncapped unit of 5 would
  // call 2.4 perfect; the cap keeps the perfect edge where it is at 16.
  struct Case {
    float speed, offset;
    JudgeType want;
  } cases[] = {
      {8, 0.5f, JudgeType::PERFECT}, {8, -0.5f, JudgeType::PERFECT}, {8, 0.7f, JudgeType::GOOD},
      {8, -0.75f, JudgeType::GOOD},  {8, 0.78f, JudgeType::COOL},    {8, 0.9f, JudgeType::COOL},
      {8, -1.2f, JudgeType::BAD},    {16, 1.0f, JudgeType::PERFECT}, {16, -1.5f, JudgeType::GOOD},
      {16, 1.8f, JudgeType::COOL},   {16, -1.81f, JudgeType::BAD},   {40, 1.0f, JudgeType::PERFECT},
      {40, -1.01f, JudgeType::GOOD}, {40, 2.4f, JudgeType::BAD},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TouchJudge::JudgeOffset(c.offset, TouchJudge::TouchUnit(c.speed)), c.want)
        << "speed " << c.speed << " offset " << c.offset;
  EXPECT_FLOAT_EQ(TouchJudge::TouchUnit(4), 0.5f) << "slow notes narrow the windows";
  EXPECT_FLOAT_EQ(TouchJudge::TouchUnit(1000), GameConst::MaxTouchToleranceScale);
}

class TouchJudgeMatchTest : public test::MatchPartTest {
 protected:
  void SetUp() override {
    MatchPartTest::SetUp();
    AddLanes(4);
  }
  TouchJudge judge{scene, field, speed, sink};
};

TEST_F(TouchJudgeMatchTest, TheLineIsTheTapAreasOrTheDefaultAndTouchesFindTheNearestLane) {
  EXPECT_FLOAT_EQ(judge.TapLineY(), GameConst::TapLineY) << "no tap area yet";
  SceneObject* tap = SceneObject::Create("tap");
  tap->transform().localPosition = {0, -2, 0};
  scene.tTapArea = &tap->transform();
  EXPECT_FLOAT_EQ(judge.TapLineY(), -2);
  // With lanes at -1.5, -0.5, 0.5 and 1.5, a touch at -1 is equally far from the first two and
  // goes to the lower index. Touches far outside still get the outermost lane.
  struct Case {
    float x;
    int lane;
  } cases[] = {{-9, 0}, {-1, 0}, {-0.9f, 1}, {0.1f, 2}, {1.2f, 3}, {9, 3}};
  for (const Case& c : cases) EXPECT_EQ(judge.LaneAt(c.x), c.lane) << c.x;
  scene.defaulBoxPos.clear();
  EXPECT_EQ(judge.LaneAt(0), -1) << "no lanes, no lane";
}

TEST_F(TouchJudgeMatchTest, ANoteIsJudgedByItsDistanceToTheLineAtTheMatchSpeed) {
  SceneObject* tap = SceneObject::Create("tap");
  scene.tTapArea = &tap->transform();  // the line at y 0
  speed.Change(16);
  BoxBase* box = SceneObject::Create("box")->AddComponent<BoxBase>();
  // Speed 16 doubles the windows to 1.0, 1.5 and 1.8. At the unit of speed 8 even the 0.9 of the
  // first row would be only cool, so these rows fail if the match speed is not used.
  struct Case {
    float y;
    JudgeType want;
  } cases[] = {{0.9f, JudgeType::PERFECT}, {-1.4f, JudgeType::GOOD}, {1.75f, JudgeType::COOL}, {-2, JudgeType::BAD}};
  for (const Case& c : cases) {
    box->transform().localPosition = {0, c.y, 0};
    EXPECT_EQ(judge.Judge(*box), c.want) << c.y;
    // Notes fall towards lower y, so a note is over the line once its y is at or below 0.
    EXPECT_EQ(judge.IsOverLine(*box, 0), c.y <= 0) << c.y;
  }
}

}  // namespace
}  // namespace nf
