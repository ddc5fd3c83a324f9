/*
 * Checks how AnimationTool turns animation events into calls on its host. The fixture installs a
 * FakeHost through the static AnimationTool::host; the tests call the tool directly and compare
 * what the fake recorded. The fake's flags script the answers the tool gets, such as whether a
 * match exists, whether the sides are swapped and whether a song list is accepted. A null host is
 * covered too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "support/TestEngine.h"
#include "ui/AnimationTool.h"

namespace nf {
namespace {

// Records what the animation events reach.
struct FakeHost : AnimationToolHost {
  // The defaults describe an unswapped match in story mode, so a test sets only what it varies.
  bool match = true, swapped = false, story = true, listOk = true;
  std::vector<StageSlot> animatorSlots, focused, characterSlots;
  std::vector<float> decreases;
  int healthBarUpdates = 0, stopBgm = 0, needUpdates = 0;
  std::vector<std::string> lists;

  bool matchExists() const override { return match; }
  bool isSwapCharacter() const override { return swapped; }
  void ChangeAnimator(StageSlot s, std::shared_ptr<AnimatorController>) override { animatorSlots.push_back(s); }
  bool SetSlotCharacter(StageSlot s, SceneObject* o) override {
    // Refusing by name lets a test reach the tool's failure path without building a real
    // character.
    if (o->name == "prop") return false;  // carries no character
    characterSlots.push_back(s);
    return true;
  }
  SceneObject* stageObject() override { return stage; }
  void UpdateHealthBar() override { ++healthBarUpdates; }
  void DecreaseMainHealth(float amount) override { decreases.push_back(amount); }
  void FocusCharacter(StageSlot s) override { focused.push_back(s); }
  void StopBGM() override { ++stopBgm; }
  bool levelControllerExists() const override { return true; }
  bool isStoryMode() const override { return story; }
  bool ChangeListSongWeek(const std::string& text) override {
    // The text is recorded even when it is refused, so a test can tell a refused list from a call
    // never made.
    lists.push_back(text);
    return listOk;
  }
  void SetNeedUpdateListSong() override { ++needUpdates; }
  SceneObject* stage = nullptr;
};

class AnimationToolTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AnimationTool::host = &host;
    tool = SceneObject::Create("anim")->AddComponent<AnimationTool>();
  }
  void TearDown() override {
    // host is static and points into this fixture, so it must not outlive it. Clearing it first
    // also keeps the engine's teardown away from the fake.
    AnimationTool::host = nullptr;
    EngineTest::TearDown();
  }
  FakeHost host;
  AnimationTool* tool = nullptr;
};

struct FocusCase {
  int who;
  bool swapped;
  StageSlot slot;
};

class FocusTest : public AnimationToolTest, public ::testing::WithParamInterface<FocusCase> {};

// 0 is the partner, 1 the player, and the other numbers tried (2, 5, -1) the opponent. Swapping
// exchanges the last two roles only: 1 gives OpPlayer, 2 gives MyPlayer and 0 stays PartnerPlayer.
TEST_P(FocusTest, WhoPicksPartnerPlayerOrOpponentBySide) {
  host.swapped = GetParam().swapped;
  tool->FocusCharacter(GetParam().who);
  // Ends the test on an empty list, since the next line indexes it.
  ASSERT_EQ(host.focused.size(), 1u);
  EXPECT_EQ(host.focused[0], GetParam().slot);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FocusTest,
    ::testing::Values(FocusCase{0, false, StageSlot::PartnerPlayer}, FocusCase{1, false, StageSlot::MyPlayer},
                      FocusCase{2, false, StageSlot::OpPlayer}, FocusCase{5, false, StageSlot::OpPlayer},
                      FocusCase{-1, false, StageSlot::OpPlayer}, FocusCase{0, true, StageSlot::PartnerPlayer},
                      FocusCase{1, true, StageSlot::OpPlayer}, FocusCase{2, true, StageSlot::MyPlayer}));

TEST_F(AnimationToolTest, SwappedSingersChangeTheOtherSlot) {
  host.swapped = true;
  tool->ChangeMyPlayer(nullptr);
  tool->ChangeOpponentPlayer(nullptr);
  tool->ChangePartnerPlayer(nullptr);
  EXPECT_EQ(host.animatorSlots,
            (std::vector<StageSlot>{StageSlot::OpPlayer, StageSlot::MyPlayer, StageSlot::PartnerPlayer}));
  SceneObject* singer = SceneObject::Create("singer");
  tool->ChangeMyPlayerInMap(singer);
  tool->ChangeOpPlayerInMap(singer);
  EXPECT_EQ(host.characterSlots, (std::vector<StageSlot>{StageSlot::OpPlayer, StageSlot::MyPlayer}));
  // One for each in-map change; the three animator changes before them add none.
  EXPECT_EQ(host.healthBarUpdates, 2);
  EXPECT_TRUE(Log::Contains("ChangeMyPlayerInMap singer"));
}

TEST_F(AnimationToolTest, SlotChangeByStagePathAndWithoutCharacter) {
  host.stage = SceneObject::Create("stage");
  SceneObject* group = SceneObject::Create("group", host.stage);
  SceneObject::Create("boss", group);
  SceneObject::Create("prop", host.stage);
  // The path starts below the stage object, so the stage's own name is left out.
  tool->ChangeOpPlayerInMap("group/boss");
  EXPECT_EQ(host.characterSlots, std::vector<StageSlot>{StageSlot::OpPlayer});
  tool->ChangeMyPlayerInMap("missing");
  EXPECT_EQ(host.characterSlots.size(), 1u);
  tool->ChangeMyPlayerInMap("prop");
  EXPECT_EQ(host.characterSlots.size(), 1u);
  // Only the boss change succeeded; the missing path and the refused prop leave the bar alone.
  EXPECT_EQ(host.healthBarUpdates, 1);
  EXPECT_TRUE(Log::Contains("Doi nhan vat khong thanh cong - kiem tra lai - null", LogLevel::Warning));
}

TEST_F(AnimationToolTest, OutsideAMatchOnlyTheMessageIsWritten) {
  host.match = false;
  tool->ChangeMyPlayer(nullptr);
  tool->FocusCharacter(1);
  tool->ChangeMainPlayerHealth(5);
  EXPECT_TRUE(Log::Contains("Change my player"));
  EXPECT_TRUE(host.animatorSlots.empty());
  EXPECT_TRUE(host.focused.empty());
  EXPECT_TRUE(host.decreases.empty());
  AnimationTool::host = nullptr;
  tool->ChangeListSongWeekStoryMode("all:a");  // no host at all: still nothing
  tool->PlayBGMusic(nullptr);
  EXPECT_EQ(host.stopBgm, 0);
}

TEST_F(AnimationToolTest, HealthAmountIsNegatedForTheSharedBar) {
  tool->ChangeMainPlayerHealth(5);
  tool->ChangeMainPlayerHealth(-5);
  // An amount of 5 arrives as DecreaseMainHealth(-5), and -5 arrives as a decrease of 5.
  EXPECT_EQ(host.decreases, (std::vector<float>{-5, 5}));
}

TEST_F(AnimationToolTest, SongListChangesOnlyInStoryModeAndOnlyWhenTheTextIsUsable) {
  host.story = false;
  tool->ChangeListSongWeekStoryMode("all:a,b");
  // Outside story mode the host is not even asked.
  EXPECT_TRUE(host.lists.empty());
  EXPECT_EQ(host.needUpdates, 0);
  host.story = true;
  tool->ChangeListSongWeekStoryMode("all:a,b");
  EXPECT_EQ(host.needUpdates, 1);
  // The fake's answer, not the text, decides here; the count stays at the 1 from the accepted
  // list.
  host.listOk = false;
  tool->ChangeListSongWeekStoryMode("no colon here");
  EXPECT_EQ(host.needUpdates, 1);
}

TEST_F(AnimationToolTest, MusicWithoutClipStopsTheBackgroundMusic) {
  tool->PlayBGMusic(nullptr);
  EXPECT_EQ(host.stopBgm, 1);
}

}  // namespace
}  // namespace nf
