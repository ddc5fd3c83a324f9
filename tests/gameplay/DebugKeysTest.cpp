// The match's developer keys: pause, end, opponent look, singer swap, level
// changes and reload; and the lane arrows, which keep playing in developer runs.
#include <gtest/gtest.h>

#include "gameplay/MatchEndFixture.h"
#include "gameplay/harness/MatchJob.h"

namespace nf {
namespace {

// Presses keys from inside a frame, before the match reads them (keys fed
// between frames are aged at the frame's start like a platform's would be).
struct KeyPresser : Component {
  std::vector<std::pair<KeyCode, bool>> next;
  void Update() override {
    for (auto [k, down] : next) Input::SimulateKey(k, down);
    next.clear();
  }
};

class DebugKeysTest : public test::MatchEndTest {
 protected:
  void SetUp() override {
    MatchEndTest::SetUp();
    GameController::debugKeys = true;
    SceneObject* o = SceneObject::Create("presser");
    Object::DontDestroyOnLoad(o);
    presser = o->AddComponent<KeyPresser>();
  }
  void TearDown() override {
    GameController::debugKeys = false;
    MatchEndTest::TearDown();
  }
  void Press(KeyCode key, bool shift = false) {
    if (shift) presser->next.push_back({KeyCode::LeftShift, true});
    presser->next.push_back({key, true});
    Step();
    presser->next.push_back({key, false});
    if (shift) presser->next.push_back({KeyCode::LeftShift, false});
    Step();
  }
  KeyPresser* presser = nullptr;
  GameController& Playing() {
    GameController& gc = Load();
    EXPECT_TRUE(StepUntil([&] { return gc.isPlaying(); }));
    return gc;
  }
};

TEST_F(DebugKeysTest, PauseEndAndTheOpponentsLook) {
  GameController& gc = Playing();
  Press(KeyCode::P);
  EXPECT_EQ(gc.gameState, GameState::PAUSE);
  Press(KeyCode::P);
  EXPECT_NE(gc.gameState, GameState::PAUSE);
  EXPECT_TRUE(StepUntil([&] { return gc.isPlaying(); }, 600)) << "resumed (after its count-down)";
  bool look = gc.isOpNoteSameWithPlayer;
  Press(KeyCode::D);
  EXPECT_NE(gc.isOpNoteSameWithPlayer, look);
  Press(KeyCode::E);
  EXPECT_TRUE(StepUntil([&] { return gc.isFinished(); }, 600));
}

TEST_F(DebugKeysTest, SSwapsTheSingers) {
  GameController& gc = Playing();
  Character* me = gc.mapData->myPlayer;
  Character* op = gc.mapData->opPlayer;
  Vec3 mine = me->transform().position();
  Press(KeyCode::S);
  EXPECT_TRUE(lc->isSwapCharacter);
  EXPECT_NEAR(op->transform().position().x, mine.x, 1e-4) << "the opponent stands where the player stood";
  Press(KeyCode::S);
  EXPECT_FALSE(lc->isSwapCharacter);
}

TEST_F(DebugKeysTest, LevelKeysChangeTheSongAndArrowsAloneStayLanes) {
  struct Case {
    const char* what;
    KeyCode key;
    bool shift;
    bool changes;
  } cases[] = {
      {"N", KeyCode::N, false, true},
      {"Shift+Right", KeyCode::RightArrow, true, true},
      {"Shift+Left", KeyCode::LeftArrow, true, true},
      {"R", KeyCode::R, false, true},
      {"Right alone", KeyCode::RightArrow, false, false},
      {"Left alone", KeyCode::LeftArrow, false, false},
  };
  for (const Case& c : cases) {
    GameController& gc = Playing();
    Press(c.key, c.shift);
    Step(3);
    bool changed = GameController::THIS != &gc || gc.nextSceneLoad() != nullptr || !GameController::THIS;
    EXPECT_EQ(changed, c.changes) << c.what;
    Step(120);  // let a reload or a level change settle
  }
}

TEST_F(DebugKeysTest, TheLaneArrowsTouchTheirLanesInDeveloperRuns) {
  presser->gameObject().AddComponent<LaneKeys>();
  GameController& gc = Playing();
  int touches = 0;
  gc.onTouchBox.Add([&](BoxBase*) { ++touches; }, this);
  int misses = 0;
  gc.onMissOrWrongTapBox.Add([&](BoxBase*) { ++misses; }, this);
  // A lane press with no note there is a wrong tap: the key reached the match.
  for (KeyCode k : {KeyCode::LeftArrow, KeyCode::RightArrow}) Press(k);
  EXPECT_GE(touches + misses, 2);
}

}  // namespace
}  // namespace nf
