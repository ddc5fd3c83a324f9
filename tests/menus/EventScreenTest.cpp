// Events: the reward record, the event screen's list, claiming a finished
// week's rewards before the next week, wrapping past the last week, quitting.
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/EventData.h"
#include "menus/EventController.h"
#include "menus/MenusFixture.h"
#include "menus/WeekEventItem.h"

namespace nf::test {
namespace {

// Types 1, 2 and 3 each have their own prefix. The values 7 and -1 lie outside the tested kinds
// and must give the same result as type 0, so an unknown number in the data still unlocks
// something.
TEST(EventDataTest, RewardTypesUnlockUnderTheirSelectorsPrefix) {
  // This test has no fixture, so it switches the preferences to memory itself before the first
  // write.
  Prefs::UseMemoryOnly();
  EventData data;
  data.eventId = "fest";
  const std::vector<std::pair<int, std::string>> table = {{0, ""},      {1, "PT-"}, {2, "OP-"},
                                                          {3, "NOTE-"}, {7, ""},    {-1, ""}};
  for (const auto& [type, prefix] : table) {
    SCOPED_TRACE(type);
    EXPECT_EQ(EventData::RewardPrefix(static_cast<RewardType>(type)), prefix);
    // Wiping the keys on each row stops an unlock or claim from an earlier row from satisfying
    // this one.
    Prefs::DeleteAll();
    data.ClaimReward(Reward(4, static_cast<RewardType>(type), "x"));
    EXPECT_EQ(Prefs::GetInt(prefix + "UnlockCharacterx"), 1);
    EXPECT_EQ(Prefs::GetInt("fest_reward_4"), 1);
    // A claim is recorded per event and week, not per reward. Claiming "x" in week 4 writes
    // "fest_reward_4", so another reward of week 4 counts as received while one of week 3 does
    // not.
    EXPECT_TRUE(Reward(4, RewardType::Partner, "other").IsReceived("fest"));
    EXPECT_FALSE(Reward(3, RewardType::Partner, "other").IsReceived("fest"));
  }
}

// Week 1 has two settings and the lookup gives the first, "Two"; a week without a setting gives
// null. Rewards are filtered without sorting, so week 1 yields "a" then "c", skipping "b" of week
// 0.
TEST(EventDataTest, WeekLookupsTakeTheFirstMatchAndKeepListOrder) {
  EventData data;
  data.listWeekSetting = {{0, "One", 0}, {1, "Two", 2}, {1, "Shadow", 0}};
  data.listEventReward = {Reward(1, RewardType::Partner, "a"), Reward(0, RewardType::MyCharacter, "b"),
                          Reward(1, RewardType::ArrowTheme, "c")};
  ASSERT_TRUE(data.GetWeekSetting(1));
  EXPECT_EQ(data.GetWeekSetting(1)->weekName, "Two");
  EXPECT_EQ(data.GetWeekSetting(5), nullptr);
  auto week1 = data.GetWeekReward(1);
  ASSERT_EQ(week1.size(), 2u);
  EXPECT_EQ(week1[0].rewardId, "a");
  EXPECT_EQ(week1[1].rewardId, "c");
  EXPECT_TRUE(data.GetWeekReward(2).empty());
}

// The position is the first number divided by the second, kept at or below 1: 1 of 2 gives 0.5,
// and 3 of 2 would be 1.5 but gives 1. A second number of 0 gives 0, since 0 / 0 would otherwise
// be NaN and spoil the scroll position.
TEST(EventScrollTest, TheListPositionStaysInsideTheScrollRange) {
  EXPECT_FLOAT_EQ(EventController::ScrollTarget(0, 0), 0.f);  // a one-week event
  EXPECT_FLOAT_EQ(EventController::ScrollTarget(1, 0), 0.f);
  EXPECT_FLOAT_EQ(EventController::ScrollTarget(1, 2), 0.5f);
  EXPECT_FLOAT_EQ(EventController::ScrollTarget(3, 2), 1.f);  // every week done
  EXPECT_FALSE(std::isnan(EventController::ScrollTarget(0, 0)));
}

// Sets up a three-week event called "fest" and opens its screen at a chosen progress. The event
// data goes in through the level controller, the rows come from templates registered by name, and
// the tests read the rows back from the list holder.
class EventScreenTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    MakeWorld(Plain(2));
    Make();
    // Week 0 has two songs and the other weeks one each, so a week row with three track labels
    // always has at least one to hide.
    events = MakeCatalogue({{"e0", 0}, {"e0b", 0}, {"e1", 1}, {"e2", 2}});
    events->eventData.eventId = "fest";
    events->eventData.eventName = "Lantern Fest";
    events->eventData.listWeekSetting = {{0, "Opening", 0}, {1, "Middle", 1}, {2, "Finale", 2}};
    // Week 0 has one reward, week 1 none and week 2 two. Rewards of one week share a row, which
    // makes three week rows plus two reward rows, five in all.
    events->eventData.listEventReward = {Reward(0, RewardType::Partner, "pt-x"),
                                         Reward(2, RewardType::MyCharacter, "pl-y"),
                                         Reward(2, RewardType::ArrowTheme, "note-z")};
    lc->eventSongData = events;
    for (std::string kind : {"week", "reward"}) {
      // The kind is captured by value because the template runs later, after the loop variable is
      // gone.
      Templates::Register("event/" + kind, [kind](SceneObject& root) {
        auto* item = root.AddComponent<WeekEventItem>();
        item->type = kind == "week" ? WeekEventItem::ItemType::week : WeekEventItem::ItemType::reward;
        item->txtName = SceneObject::Create("name", &root)->AddComponent<Text>();
        item->txtHardMode = SceneObject::Create("mode", &root)->AddComponent<Text>();
        item->gGlow = SceneObject::Create("glow", &root);
        item->gFinished = SceneObject::Create("done", &root);
        item->gNext = SceneObject::Create("next", &root);
        for (int k = 0; k < 3; ++k)
          item->listTxtTrackName.emplace_back(SceneObject::Create("track", &root)->AddComponent<Text>());
        item->tRewardHolder = SceneObject::Create("rewards", &root);
        item->gPrefabRewardItem = "event/icon";
      });
    }
    Templates::Register("event/icon", [](SceneObject& root) {
      root.AddComponent<Image>();
      SceneObject::Create("label", &root)->AddComponent<Text>();
    });
  }

  /// The event screen on the saved progress `week`.
  EventController* Open(int week) {
    // The two literals join into the single key "festcurrent-week-unlock", the event id followed
    // directly by the setting's name. It is written before the screen exists, so the screen starts
    // on this progress.
    Prefs::SetInt(
        "fest"
        "current-week-unlock",
        week);
    SceneObject* o = SceneObject::Create("EventScreen");
    // The screen stays off until its holder, buttons and popup are in place; switching it on below
    // is what starts it.
    o->SetActive(false);
    auto* ec = o->AddComponent<EventController>();
    ec->tListHolder = SceneObject::Create("list", o);
    ec->gWeekItem = "event/week";
    ec->gRewardItem = "event/reward";
    ec->txtName = SceneObject::Create("title", o)->AddComponent<Text>();
    ec->btnNext = SceneObject::Create("next", o)->AddComponent<Button>();
    ec->btnQuit = SceneObject::Create("quit", o)->AddComponent<Button>();
    // The popup is built from the same template as a reward row, then hidden so that it shows only
    // when rewards are claimed.
    SceneObject* popup = Templates::Instantiate("event/reward", o);
    ec->gRewardReceive = popup->GetComponent<WeekEventItem>();
    popup->SetActive(false);
    o->SetActive(true);
    Step(2);
    return ec;
  }
  // Collects the rows as they stand now. Fetch them again after the list reloads, because the old
  // pointers may belong to removed rows.
  std::vector<WeekEventItem*> Entries(EventController* ec) {
    std::vector<WeekEventItem*> out;
    Transform& t = ec->tListHolder->transform();
    for (int i = 0; i < t.childCount(); ++i) out.push_back(t.GetChild(i)->gameObject().GetComponent<WeekEventItem>());
    return out;
  }
  static bool On(const Handle<SceneObject>& h) { return h && h->activeSelf(); }

  SongDataPtr events;
};

TEST_F(EventScreenTest, AFreshEventListsItsWeeksAndRewardsOnWeekZero) {
  EventController* ec = Open(0);
  EXPECT_EQ(lc->gameMode, LevelController::GameMode::EventMode);
  EXPECT_EQ(lc->eventId, "fest");
  EXPECT_EQ(ec->txtName->text, "LANTERN FEST");
  auto list = Entries(ec);
  // week 0, its reward, week 1, week 2, its reward
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0]->txtName->text, "OPENING");
  EXPECT_EQ(list[0]->txtHardMode->text, "EASY");
  EXPECT_TRUE(On(list[0]->gGlow));
  EXPECT_FALSE(On(list[0]->gFinished));
  // Week 0 fills labels 0 and 1 with its two songs, and the third label is hidden.
  EXPECT_TRUE(list[0]->listTxtTrackName[1]->gameObject().activeSelf());
  EXPECT_FALSE(list[0]->listTxtTrackName[2]->gameObject().activeSelf());
  EXPECT_EQ(list[1]->type, WeekEventItem::ItemType::reward);
  EXPECT_FALSE(On(list[1]->gGlow));
  EXPECT_TRUE(On(list[1]->gNext));
  EXPECT_FALSE(On(list[4]->gNext));  // the last week's rewards end the list
  EXPECT_EQ(list[4]->tRewardHolder->transform().childCount(), 2);
  EXPECT_EQ(list[4]->tRewardHolder->transform().GetChild(1)->gameObject().GetComponentInChildren<Text>()->text,
            "ARROW");
  for (auto* e : {list[2], list[3]}) EXPECT_FALSE(On(e->gGlow));
}

TEST_F(EventScreenTest, NextClaimsAFinishedWeeksRewardsOnceThenReloadsAndPlaysTheNextWeek) {
  // Progress 1 means week 0 is finished and its reward is waiting to be claimed.
  EventController* ec = Open(1);
  auto list = Entries(ec);
  EXPECT_TRUE(On(list[0]->gFinished));
  EXPECT_TRUE(On(list[1]->gGlow));  // week 0's reward is ready
  ec->OnNextClick();
  ec->OnNextClick();  // a second press during the popup
  // The reward row's own button is a second way to claim, so it is pressed during the popup too.
  // The counts of 1 below show that neither extra press claims again.
  list[1]->GetComponent<Button>()->onClick.Invoke();
  EXPECT_TRUE(ec->gRewardReceive->gameObject().activeSelf());
  EXPECT_FALSE(On(ec->gRewardReceive->gNext));
  EXPECT_EQ(ec->gRewardReceive->tRewardHolder->transform().childCount(), 1);
  EXPECT_EQ(Prefs::GetInt("PT-UnlockCharacterpt-x"), 1);
  EXPECT_EQ(Prefs::GetInt("fest_reward_0"), 1);
  EXPECT_EQ(Designed("Event:fest:receive_reward_week_0"), 1);
  // The first press only claims; week 1 must not start behind the popup.
  EXPECT_EQ(Designed("Event:fest:play_week_1"), 0);
  // The popup is still up after 2.5 seconds and gone one second later, so its display time has to
  // stay between 2.5 and 3.5 seconds.
  StepSeconds(2.5);
  EXPECT_TRUE(ec->gRewardReceive->gameObject().activeSelf());
  EXPECT_TRUE(ec->isReceiving());
  StepSeconds(1);
  // The list shows the claim: week 0's rewards are done and no longer ready.
  EXPECT_FALSE(ec->gRewardReceive->gameObject().activeSelf());
  EXPECT_FALSE(ec->isReceiving());
  list = Entries(ec);
  ASSERT_EQ(list.size(), 5u);
  EXPECT_TRUE(On(list[1]->gFinished));
  EXPECT_FALSE(On(list[1]->gGlow));
  // With the reward claimed, the same button now starts week 1, whose setting of 1 gives normal
  // difficulty.
  ec->OnNextClick();
  EXPECT_EQ(Designed("Event:fest:play_week_1"), 1);
  EXPECT_EQ(lc->gameDifficultMode, LevelController::DifficultMode::normal);
}

TEST_F(EventScreenTest, PastTheLastWeekNextStartsTheEventAgainFromWeekZero) {
  // The last week's reward is marked as claimed, so Next has no popup to show for it and goes
  // straight on.
  Prefs::SetInt("fest_reward_2", 1);
  // The weeks are 0 to 2, so progress 3 means that all of them are finished. Next writes the
  // progress back to 0 and plays week 0 on easy.
  EventController* ec = Open(3);
  ec->OnNextClick();
  EXPECT_EQ(Prefs::GetInt("festcurrent-week-unlock"), 0);
  EXPECT_EQ(lc->currentWeek, 0);
  EXPECT_EQ(Designed("Event:fest:play_week_0"), 1);
  EXPECT_EQ(lc->gameDifficultMode, LevelController::DifficultMode::easy);
}

// Leaving has to undo what opening the screen set on the level controller, or story mode would
// carry on with the event's id and week.
TEST_F(EventScreenTest, QuitGoesBackToStoryModeOnWeekZero) {
  EventController* ec = Open(2);
  ec->OnQuitClick();
  EXPECT_EQ(lc->gameMode, LevelController::GameMode::StoryMode);
  EXPECT_EQ(lc->currentWeek, 0);
  EXPECT_TRUE(lc->eventId.empty());
}

TEST_F(EventScreenTest, WithoutEventDataTheScreenGoesBack) {
  // The data is removed after the fixture has set it and before the screen opens, so the screen's
  // own start has to cope with null.
  lc->eventSongData = nullptr;
  Open(0);
  EXPECT_TRUE(Logged("Event data null error"));
}

}  // namespace
}  // namespace nf::test
