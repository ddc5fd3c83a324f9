// Which singer the stage shows: the pan, the lock and the timed alternation.
#include <gtest/gtest.h>

#include "PartFixture.h"
#include "gameplay/Character.h"
#include "gameplay/MapData.h"
#include "gameplay/match/CameraFocus.h"

namespace nf {
namespace {

// The characters stand under the stage and the stage under the background, so moving the
// background carries both singers. The tests read its x to see where the focus went.
class CameraFocusTest : public test::MatchPartTest {
 protected:
  void SetUp() override {
    MatchPartTest::SetUp();
    scene.background = SceneObject::Create("background");
    MapData* md = SceneObject::Create("stage", scene.background)->AddComponent<MapData>();
    me = SceneObject::Create("me", &md->gameObject())->AddComponent<Character>();
    op = SceneObject::Create("op", &md->gameObject())->AddComponent<Character>();
    me->transform().localPosition = {-2, 0, 0};
    op->transform().localPosition = {2, 0, 0};
    md->myPlayer = me;
    md->opPlayer = op;
    scene.mapData = md;
  }
  float StageX() {
    Step(40);  // the pan takes half a second
    return scene.background->transform().position().x;
  }
  CameraFocus focus{scene};
  Character* me = nullptr;
  Character* op = nullptr;
};

TEST_F(CameraFocusTest, ThePanBringsTheSingerInAndALockCentresTheStage) {
  focus.Focus(op);
  EXPECT_EQ(focus.focusedCharacter, op);
  // The stage moves against the singer: with op at x 2 it goes left by 2 less the offset, and for
  // me at -2 it goes right by the same rule.
  EXPECT_NEAR(StageX(), -(2 - op->offsetShowCam), 1e-3f) << "the right singer's inner edge comes to the middle";
  focus.Focus(me);
  EXPECT_NEAR(StageX(), 2 - me->offsetShowCam, 1e-3f);
  focus.Lock();
  EXPECT_NEAR(StageX(), 0, 1e-3f);
  focus.Focus(op);
  EXPECT_NEAR(StageX(), 0, 1e-3f) << "a locked focus stays centred";
  focus.Unlock();
  // Focus is called again after Unlock, because the call made under the lock did not move the
  // stage.
  focus.Focus(op);
  EXPECT_LT(StageX(), 0);
}

TEST_F(CameraFocusTest, TheFocusAlternatesOnlyOnceTheIntervalHasRun) {
  focus.focusChangeInterval = 2;
  focus.Focus(me);
  // The timer is written by hand, so no frames need to pass: 1.5 is short of the interval of 2,
  // and 2.5 is beyond it.
  focus.focusTimer = 1.5f;
  focus.AlternateIfDue();
  EXPECT_EQ(focus.focusedCharacter, me);
  focus.focusTimer = 2.5f;
  focus.AlternateIfDue();
  EXPECT_EQ(focus.focusedCharacter, op);
  EXPECT_EQ(focus.focusTimer, 0) << "a change starts the interval again";
  focus.focusTimer = 3;
  focus.AlternateIfDue();
  EXPECT_EQ(focus.focusedCharacter, me);
  // The timer is past due again, so only the missing stage can stop the change.
  scene.mapData = nullptr;
  focus.focusTimer = 3;
  focus.AlternateIfDue();
  EXPECT_EQ(focus.focusedCharacter, me) << "no stage, nothing to alternate";
}

}  // namespace
}  // namespace nf
