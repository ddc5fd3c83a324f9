// One note box against a bare match controller: presses, holds and the hold
// cap, without a chart or music.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "foundation/GameConst.h"
#include "gameplay/BoxBase.h"
#include "gameplay/Character.h"
#include "gameplay/GameController.h"
#include "gameplay/MapData.h"
#include "gameplay/TextScoreBonusEffect.h"
#include "gameplay/match/MatchParts.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

// A singer that only writes down what it was asked, in order.
class RecordingSinger : public Character {
 public:
  std::vector<std::string> calls;
  void Sing(int pose) override { calls.push_back("sing" + std::to_string(pose)); }
  void SingLongStart(int pose) override { calls.push_back("start" + std::to_string(pose)); }
  void SingLongEnd(int pose) override { calls.push_back("end" + std::to_string(pose)); }
};

class NoteBoxTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    SceneObject* o = SceneObject::Create("match");
    gc = o->AddComponent<GameController>();
    MapData* md = SceneObject::Create("stage")->AddComponent<MapData>();
    singer = SceneObject::Create("me", &md->gameObject())->AddComponent<RecordingSinger>();
    md->myPlayer = singer;
    gc->mapData = md;
  }
  // A note with a held body and its cap, `sizeY` long, its foot `belowLine`
  // under the tap line.
  BoxBase& Box(float sizeY, float belowLine) {
    SceneObject* o = SceneObject::Create("box");
    BoxBase* b = o->AddComponent<BoxBase>();
    SceneObject* body = SceneObject::Create("line", o);
    b->lineObj = body;
    SceneObject* clone = SceneObject::Create("lineClone", o);
    b->cloneLineObj = clone;
    b->lineCloneEnd = SceneObject::Create("cap", clone)->AddComponent<SpriteRenderer>();
    b->setInfo(gc, nullptr);
    b->initBox(1, 1, 0, 0, {0, gc->TapLineY() - belowLine, 0}, 0, 0, false, true, "");
    b->setScaleBox(sizeY, 1);
    return *b;
  }
  GameController* gc = nullptr;
  RecordingSinger* singer = nullptr;
};

TEST_F(NoteBoxTest, PressInTheSpawnFrameCountsOnce) {
  BoxBase& b = Box(GameConst::DefaultBoxSize, 0);
  ASSERT_TRUE(b.touchedBox(0, 0));
  Step(4);  // past the first physics step after the spawn
  EXPECT_TRUE(b.isTouched);
  EXPECT_FALSE(b.touchedBox(0, 0));
  EXPECT_EQ(singer->calls, std::vector<std::string>{"sing0"});
  EXPECT_EQ(gc->perfectCount(), 1);
}

TEST_F(NoteBoxTest, HoldPressedPastItsEndStartsThenEnds) {
  BoxBase& b = Box(4, 5);  // its top is already a unit under the line
  ASSERT_TRUE(b.IsLongNote());
  ASSERT_TRUE(b.isHoldFinished());
  ASSERT_TRUE(b.touchedBox(0, 0));
  EXPECT_EQ(singer->calls, (std::vector<std::string>{"start0", "end0"}));
  EXPECT_TRUE(b.isTouchEnded);
}

TEST_F(NoteBoxTest, HoldCapHidesInsteadOfSpikingAndComesBackOnReuse) {
  struct Case {
    float progress;
    bool capShown;
  } cases[] = {{1.0f, true}, {2.9f, true}, {2.99f, false}, {3.5f, false}};
  for (const Case& c : cases) {
    BoxBase& b = Box(4, 1);
    ASSERT_FALSE(b.isHoldFinished());
    b.longTouchedBox(c.progress);
    SpriteRenderer* cap = b.lineCloneEnd.get();
    EXPECT_EQ(cap->enabled(), c.capShown) << c.progress;
    EXPECT_LE(std::fabs(cap->transform().localScale.y), 1 / BoxBase::MIN_CAP_BODY) << c.progress;
    b.initBox(2, 1, 0, 0, {0, 0, 0}, 0, 0, false, true, "");
    EXPECT_TRUE(cap->enabled()) << "a reused note shows its cap again";
  }
}

TEST_F(NoteBoxTest, TouchTakesTheLowestNoteAndTheWideRangeOnlyWhenNothingElse) {
  TouchJudge& judge = gc->parts().judge;
  gc->tTapArea = &SceneObject::Create("tapLine")->transform();
  gc->ChangeSpeed(8);
  int id = 0;
  auto note = [&](float x, float y, bool opponent = false) -> BoxBase* {
    BoxBase* b = gc->GetBoxObject(1, GameConst::DefaultBoxSize, 0, "", !opponent)->GetComponent<BoxBase>();
    b->initBox(++id, 1, 0, 0, {x, y, 0}, 0, 0, opponent, true, "");
    b->setScaleBox(GameConst::DefaultBoxSize, 1);
    return b;
  };
  using List = std::vector<BoxBase*>;
  BoxBase* high = note(0, 0.5f);
  BoxBase* low = note(0, -0.3f);
  note(0, -0.1f, true);  // the opponent's notes are never the player's to press
  EXPECT_EQ(judge.BoxesAt(0, false, false), (List{low, high}));
  low->isTouched = true;
  EXPECT_EQ(judge.BoxesAt(0, false, false), (List{high}));
  gc->ResetBoxes();
  Step();
  // Beside the lane or above the usual reach: found only by the wide range...
  BoxBase* beside = note(0.9f, 0);
  BoxBase* above = note(0, 1.2f);
  EXPECT_EQ(judge.BoxesAt(0.05f, false, false), (List{beside, above}));
  // ...which is not used while a note lies in the usual range.
  BoxBase* inLane = note(0, 0.5f);
  EXPECT_EQ(judge.BoxesAt(0.05f, false, false), (List{inLane}));
}

TEST_F(NoteBoxTest, PerfectStreakSuffixFromTheThirdAndAMissBreaksIt) {
  TextScoreBonusEffect* fx = gc->mapData->gameObject().AddComponent<TextScoreBonusEffect>();
  fx->mainText.Reset(SceneObject::Create("text", &fx->gameObject())->AddComponent<TextMesh>());
  gc->mapData->textScoreBonusEffect = fx;
  std::vector<std::string> texts;
  auto press = [&] {
    Box(GameConst::DefaultBoxSize, 0).touchedBox(0, 0);
    texts.push_back(fx->mainText->text);
  };
  press();
  press();
  press();
  gc->MissNote(1);
  press();
  EXPECT_EQ(texts, (std::vector<std::string>{"", " x2", " x3", ""}));
  EXPECT_EQ(gc->perfectStreak(), 1);
}

}  // namespace
}  // namespace nf
