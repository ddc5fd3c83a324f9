// Stage animation events reaching a real match: its stage slots, health bar,
// camera focus, the second gauge, the word game and the level control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageFixtures.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "foundation/GameConst.h"
#include "gameplay/GameController.h"
#include "gameplay/HealthBar.h"
#include "gameplay/MapData.h"
#include "gameplay/MatchAnimationToolHost.h"
#include "gameplay/PlayerHealth2.h"
#include "gameplay/TextGameController.h"
#include "support/LevelFixtures.h"
#include "support/SongFixtures.h"
#include "support/TestEngine.h"
#include "ui/AnimationTool.h"

namespace nf {
namespace {

using test::MakeSinger;

// Records each call as text in order, so a test can check which operation was reached and with
// what amount.
struct FakeGauge : PlayerHealth2 {
  std::vector<std::string> calls;
  void Change(int amount) override { calls.push_back("Change " + std::to_string(amount)); }
  void SetHP(int value) override { calls.push_back("SetHP " + std::to_string(value)); }
};

// Keeps only the time passed to each Play, without starting a game.
struct FakeWordGame : TextGameController {
  std::vector<int> plays;
  void Play(int maxTime) override { plays.push_back(maxTime); }
};

// A match as the game scene makes it, with a stage of three singers and a
// spare singer "alt" standing on the stage. The controller is never stepped:
// the operations under test act at once.
class AnimationToolHostTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Routes AnimationTool calls to the running match; TearDown clears the host again so that it
    // does not leak into other tests.
    MatchAnimationToolHost::Install();
    // Songs a and b belong to week w1 and c to w2, which the story list test relies on.
    level = test::MakeLevelController(test::MakeCatalogue({{"a", 1, "w1"}, {"b", 1, "w1"}, {"c", 2, "w2"}}));
    stage = SceneObject::Create("stage");
    map = stage->AddComponent<MapData>();
    me = MakeSinger("me", {}, stage);
    op = MakeSinger("op", {}, stage);
    partner = MakeSinger("partner", {}, stage);
    alt = MakeSinger("alt", {}, stage);
    // A stage object without a Character, for the case where a name is found but cannot fill a
    // slot.
    SceneObject::Create("prop", stage);
    // Each singer under test gets its own sprite object, so the bar's faces can be told apart by
    // pointer.
    me->icon = Icon("me");
    op->icon = Icon("op");
    alt->icon = Icon("alt");
    map->myPlayer = Handle<Character>(me);
    map->opPlayer = Handle<Character>(op);
    map->partnerPlayer = Handle<Character>(partner);

    SceneObject* root = SceneObject::Create("GameController");
    gc = root->AddComponent<GameController>();
    gc->mapData = map;
    bar = SceneObject::Create("HealthBar")->AddComponent<HealthBar>();
    // The bar is reset only after the slots and icons are set, so it starts from the finished
    // stage.
    bar->Reset(map);
    gc->healthBar = bar;
    tool = SceneObject::Create("anim")->AddComponent<AnimationTool>();
  }
  void TearDown() override {
    // These statics outlive a test. The gauge and word game point at locals of a test body that
    // has already returned, so they must be cleared before the engine is torn down.
    PlayerHealth2::ins = nullptr;
    TextGameController::ins = nullptr;
    AnimationTool::host = nullptr;
    EngineTest::TearDown();
  }
  static std::shared_ptr<Sprite> Icon(const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    return s;
  }

  // Plain pointers to objects held by the scene: they dangle once their object is destroyed, as gc
  // does in the test that removes the match.
  LevelController* level = nullptr;
  SceneObject* stage = nullptr;
  MapData* map = nullptr;
  Character *me = nullptr, *op = nullptr, *partner = nullptr, *alt = nullptr;
  GameController* gc = nullptr;
  HealthBar* bar = nullptr;
  AnimationTool* tool = nullptr;
};

TEST_F(AnimationToolHostTest, SlotChangesFollowTheSideAndRedrawTheBar) {
  struct Case {
    const char* what;
    bool swapped, mySide;
    // Pointer to the MapData member that should receive "alt", which lets one loop check either
    // slot.
    Handle<Character> MapData::*slot;
  };
  // Swapping exchanges the sides: when the match sings the opponent's part, "my" player is the
  // singer in opPlayer, and the opponent is the one in myPlayer.
  const Case cases[] = {
      {"my side, plain", false, true, &MapData::myPlayer},
      {"opponent side, plain", false, false, &MapData::opPlayer},
      {"my side, swapped", true, true, &MapData::opPlayer},
      {"opponent side, swapped", true, false, &MapData::myPlayer},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous row left "alt" in one of the slots, so both are restored before each row.
    map->myPlayer = Handle<Character>(me);
    map->opPlayer = Handle<Character>(op);
    gc->choice.swap = c.swapped;  // the side the match sings
    if (c.mySide)
      tool->ChangeMyPlayerInMap("alt");
    else
      tool->ChangeOpPlayerInMap("alt");
    EXPECT_EQ((map->*c.slot).get(), alt);
    // The bar shows the new singer's face on the side it now stands.
    bool altIsMine = c.slot == &MapData::myPlayer;
    EXPECT_EQ((altIsMine ? bar->myIcon : bar->opIcon).sprite, alt->icon);
  }
}

TEST_F(AnimationToolHostTest, AnObjectWithoutSingerLeavesTheSlotsAlone) {
  // "prop" exists but has no singer, and "nowhere" does not exist at all; both must leave the
  // slots as they were.
  tool->ChangeMyPlayerInMap("prop");
  tool->ChangeOpPlayerInMap("nowhere");
  EXPECT_EQ(map->myPlayer.get(), me);
  EXPECT_EQ(map->opPlayer.get(), op);
  EXPECT_TRUE(Log::Contains("Doi nhan vat khong thanh cong - kiem tra lai - null", LogLevel::Warning));
}

TEST_F(AnimationToolHostTest, ControllersGoToTheSingerOfTheSide) {
  auto controller = test::Controller({"marker"});
  // With swap on, my side is sung by op, so the new controller goes there and me keeps its own.
  // The partner is not affected by the swap.
  gc->choice.swap = true;
  tool->ChangeMyPlayer(controller);
  EXPECT_EQ(op->animator->controller(), controller);
  EXPECT_NE(me->animator->controller(), controller);
  tool->ChangePartnerPlayer(controller);
  EXPECT_EQ(partner->animator->controller(), controller);
  gc->choice.swap = false;
  tool->ChangeOpponentPlayer(controller);
  EXPECT_EQ(op->animator->controller(), controller);
  EXPECT_NE(me->animator->controller(), controller);
}

TEST_F(AnimationToolHostTest, FocusPicksTheSingerAndLockHoldsTheCentre) {
  struct Case {
    int who;
    bool swapped;
    const char* expected;
  };
  // 0 is the partner, 1 my side and 2 the opponent. Another number acts like 2: 7 with swap on
  // picks the opponent, which is then me.
  const Case cases[] = {{0, false, "partner"}, {1, false, "me"}, {2, false, "op"}, {1, true, "op"}, {7, true, "me"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    gc->choice.swap = c.swapped;  // the side the match sings
    tool->FocusCharacter(c.who);
    ASSERT_NE(gc->focusedCharacter(), nullptr);
    EXPECT_EQ(gc->focusedCharacter()->gameObject().name, c.expected);
  }
  // Locking also drops the current focus, so no singer is followed until another focus is chosen.
  tool->LockFocusCharacter();
  EXPECT_TRUE(gc->isFocusLocked());
  EXPECT_EQ(gc->focusedCharacter(), nullptr);
  tool->UnlockFocusCharacter();
  EXPECT_FALSE(gc->isFocusLocked());
}

TEST_F(AnimationToolHostTest, MainHealthMovesByTheDecreaseStepAndClamps) {
  const int start = bar->currentHealth;
  const int step = GameConst::HealthDecreaseStep;
  struct Case {
    int amount;
    int expected;
  };
  // The rows build on each other: +3 and then -1 leave two steps above the start. The large
  // amounts then stop at maxHealth and at 0. The first row needs room for three steps below
  // maxHealth.
  const Case cases[] = {{3, start + 3 * step}, {-1, start + 2 * step}, {100000, bar->maxHealth}, {-100000, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    tool->ChangeMainPlayerHealth(c.amount);
    EXPECT_EQ(bar->currentHealth, c.expected);
  }
}

TEST_F(AnimationToolHostTest, WithoutAMatchTheStageIsLeftAlone) {
  // Destroying the controller must clear GameController::THIS at once. The bar and the stage are
  // separate objects and live on, so a change that still reached them would show. gc must not be
  // used after this line.
  Object::DestroyImmediate(&gc->gameObject());
  ASSERT_EQ(GameController::THIS, nullptr);
  const int health = bar->currentHealth;
  tool->ChangeMainPlayerHealth(5);
  tool->ChangeMyPlayerInMap("alt");
  auto controller = test::Controller({"marker"});
  tool->ChangeMyPlayer(controller);
  tool->FocusCharacter(1);
  EXPECT_EQ(bar->currentHealth, health);
  EXPECT_EQ(map->myPlayer.get(), me);
  EXPECT_NE(me->animator->controller(), controller);
}

TEST_F(AnimationToolHostTest, SecondGaugeAndWordGameOnlyWhileTheyExist) {
  tool->ChangePlayerHealth2(4);
  tool->ShowTextGameController(9);  // neither exists: nothing to reach
  // Both fakes are locals that belong to no scene object, so the static pointers are set by hand.
  FakeGauge gauge;
  FakeWordGame words;
  PlayerHealth2::ins = &gauge;
  TextGameController::ins = &words;
  // The second gauge receives the amount as given; unlike main health, it is not multiplied by
  // HealthDecreaseStep.
  tool->ChangePlayerHealth2(-3);
  tool->SetPlayerHealth2(12);
  tool->ShowTextGameController(15);
  EXPECT_EQ(gauge.calls, (std::vector<std::string>{"Change -3", "SetHP 12"}));
  EXPECT_EQ(words.plays, std::vector<int>{15});
}

TEST_F(AnimationToolHostTest, StoryWeekListIsRewrittenOnlyInStoryMode) {
  struct Case {
    const char* what;
    LevelController::GameMode mode;
    std::string text;
    std::vector<std::string> list;
    bool needUpdate;
  };
  const std::vector<std::string> original{"a", "b", "c"};
  // The text is a week, a colon and song ids separated by commas. "w1:b" replaces a and b with b
  // and keeps c from w2, giving b, c. "all:c,a" replaces the whole list in the order given. The
  // remaining rows change nothing and leave the update flag down.
  const Case cases[] = {
      {"story, one week", LevelController::GameMode::StoryMode, "w1:b", {"b", "c"}, true},
      {"story, whole list", LevelController::GameMode::StoryMode, "all:c,a", {"c", "a"}, true},
      {"story, no colon", LevelController::GameMode::StoryMode, "w1 b", original, false},
      {"story, unknown week", LevelController::GameMode::StoryMode, "w9:a", original, false},
      {"free play", LevelController::GameMode::FreePlay, "w1:b", original, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Rebuilds the full list, since an earlier row may have shortened it. The flag is lowered
    // afterwards so that only the call under test can raise it.
    level->UpdateListSong();
    ASSERT_EQ(test::Ids(level->listSong), original);
    level->needUpdateListSong = false;
    level->gameMode = c.mode;
    tool->ChangeListSongWeekStoryMode(c.text);
    EXPECT_EQ(test::Ids(level->listSong), c.list);
    EXPECT_EQ(level->needUpdateListSong, c.needUpdate);
  }
}

// The whole path: events carried by the stage animation's clip fire while it
// plays and reach the match.
TEST_F(AnimationToolHostTest, ClipEventsReachTheMatch) {
  std::string error;
  // Four frames at 4 fps make a clip of one second. The first advance of 0.5 passes the events at
  // 0.2 and 0.4, and the second passes the one at 0.6.
  auto controller = AnimatorController::Parse(R"({
    "parameters": [], "defaultState": "show",
    "clips": {"show": {"frames": ["f0", "f1", "f2", "f3"], "fps": 4, "loop": false}},
    "states": [{"name": "show", "clip": "show", "speed": 1, "events": [
      {"time": 0.2, "function": "FocusCharacter", "int": 0, "float": 0, "string": ""},
      {"time": 0.4, "function": "ChangeMainPlayerHealth", "int": 2, "float": 0, "string": ""},
      {"time": 0.6, "function": "ChangeOpPlayerInMap", "int": 0, "float": 0, "string": "alt"}]}],
    "transitions": []})",
                                              &error);
  ASSERT_TRUE(controller) << error;
  SceneObject* o = SceneObject::Create("opening", stage);
  auto* animator = o->AddComponent<Animator>();
  animator->SetController(controller);
  // The events find their functions by name on the animated object itself, so it needs its own
  // AnimationTool; the fixture's tool plays no part here.
  o->AddComponent<AnimationTool>();
  const int health = bar->currentHealth;
  animator->Advance(0.5f);  // half the clip: the first two events
  EXPECT_EQ(gc->focusedCharacter(), partner);
  EXPECT_EQ(bar->currentHealth, health + 2 * GameConst::HealthDecreaseStep);
  EXPECT_EQ(map->opPlayer.get(), op);
  animator->Advance(0.5f);
  EXPECT_EQ(map->opPlayer.get(), alt);
  EXPECT_TRUE(Log::Contains("ChangeOpPlayerInMap alt"));
}

}  // namespace
}  // namespace nf
