// Home and mode select: where the start button leads, week starts and their
// locks, free play pressed twice, the advert-tried week, and starts that fail.
#include "engine/core/Scene.h"
#include "engine/store/Prefs.h"
#include "foundation/PlayCounter.h"
#include "menus/HomeController.h"
#include "menus/MenusFixture.h"
#include "menus/ModeSelectController.h"
#include "menus/SelectMode.h"
#include "ui/SceneLoading.h"

namespace nf::test {
namespace {

// Runs the real home and mode select scenes, while the free-play and game scenes are replaced by
// counters. A test sets the saved progress and current week, opens a scene, presses a button, lets
// time pass with Settle, then checks which scene is active or how often a counter rose.
class HomeModeTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    // Weeks 0 to 3 have songs. Week 9, used below, has none and stands for a page with nothing to
    // play.
    MakeWorld({{"w0a", 0}, {"w0b", 0}, {"w1a", 1}, {"w2a", 2}, {"w3a", 3}});
    Make();
    SceneManager::Register(SceneController::SCENE_HOME, HomeController::BuildScene);
    SceneManager::Register(SceneController::SCENE_MODE_SELECT, ModeSelectController::BuildScene);
    SceneManager::Register(SceneController::SCENE_LEVEL_SELECT, [this] { ++freePlayOpened; });
    SceneManager::Register(SceneController::SCENE_GAME, [this] { ++gameOpened; });
  }
  void TearDown() override {
    // The registered scene builders hold a pointer to this fixture, so they are removed before it
    // is torn down.
    SceneManager::ClearRegistry();
    MenusTest::TearDown();
  }
  // Loads the scene directly, without the loading screen, and gives it two frames to start. The
  // result is null if the scene has no such component.
  template <class T>
  T* Open(const std::string& scene) {
    SceneManager::LoadScene(scene);
    Step(2);
    return Component::FindObjectOfType<T>();
  }
  std::string Active() { return SceneManager::GetActiveSceneName(); }
  void Settle(double seconds = 4) { StepSeconds(seconds); }
  int freePlayOpened = 0, gameOpened = 0;
};

TEST_F(HomeModeTest, TheStartButtonOpensTheMatchOnlyOnTheFirstLaunch) {
  struct Case {
    int songPlays;
    const char* opens;
  };
  const Case cases[] = {{0, "Game"}, {1, "ModeSelect2"}, {2, "ModeSelect2"}, {5, "ModeSelect2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.songPlays);
    // Both counters are set before the scene opens, because opening Home already counts the visit;
    // that is why the game count reads 1 before any button is pressed.
    PlayCounter::SetSongPlayCount(c.songPlays);
    PlayCounter::SetGamePlayCount(0);
    HomeController* home = Open<HomeController>("Home");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(PlayCounter::GetGamePlayCount(), 1);  // the visit is counted
    home->EnterGame();
    Settle();
    EXPECT_EQ(Active(), c.opens);
  }
}

TEST_F(HomeModeTest, AStoryWeekStartsOnlyWhenItIsUnlockedAndHasSongs) {
  struct Case {
    int unlocked;
    int week;
    int opened;
  };
  // The saved number is the highest open week and is itself included: with 2 saved, week 3 is
  // refused and week 2 starts.
  const Case cases[] = {{2, 3, 0}, {2, 2, 1}, {0, 0, 1}, {5, 9, 0}};  // week 9 has no songs
  for (const Case& c : cases) {
    SCOPED_TRACE(c.week);
    // The counter belongs to the fixture and outlives a row, so it is reset to keep each expected
    // value at 0 or 1.
    gameOpened = 0;
    Prefs::SetInt("current-week-unlock", c.unlocked);
    lc->currentWeek = c.week;
    auto* ms = Open<ModeSelectController>("ModeSelect2");
    ms->OnClickStartStoryMode();
    Settle();
    EXPECT_EQ(gameOpened, c.opened);
    if (c.opened) {
      EXPECT_EQ(lc->gameMode, LevelController::GameMode::StoryMode);
      EXPECT_EQ(lc->GetCurrentSong()->week, c.week);
    } else {
      // A refused start has to drop the flag, or the next press would be taken for a repeat.
      EXPECT_FALSE(ms->isStarting);
    }
  }
}

TEST_F(HomeModeTest, FreePlayPressedTwiceLoadsOnceWithTheChosenDifficulty) {
  auto* ms = Open<ModeSelectController>("ModeSelect2");
  ms->selectMode->NextMode();  // normal -> hard
  // The two presses come with no frame between them, so the first must already block the second
  // before any scene has loaded.
  ms->OnClickFreePlay();
  ms->OnClickFreePlay();
  Settle();
  EXPECT_EQ(freePlayOpened, 1);
  EXPECT_EQ(lc->gameDifficultMode, LevelController::DifficultMode::hard);
}

TEST_F(HomeModeTest, ACompletedAdvertTriesALockedWeek) {
  Prefs::SetInt("current-week-unlock", 0);
  lc->currentWeek = 2;
  auto* ms = Open<ModeSelectController>("ModeSelect2");
  ms->OnClickTryWeekWithAds();
  // Six seconds cover the advert and then the loading screen, where the default of four covers
  // loading alone.
  Settle(6);
  EXPECT_EQ(gameOpened, 1);
  EXPECT_TRUE(lc->isTryWeek);
  EXPECT_EQ(Designed("WeekSelect:TryWeek:2"), 1);
}

TEST_F(HomeModeTest, AFailedOrSkippedAdvertStartsNothing) {
  struct Case {
    SimAdOutcome outcome;
    const char* toast;
  };
  const Case cases[] = {{SimAdOutcome::Fail, "No ads! Please try again later!"},
                        {SimAdOutcome::Skip, "You skip ads! Finish ads to unlock character!"}};
  lc->currentWeek = 2;
  for (const Case& c : cases) {
    // Toasts add up over the rows, so they are cleared to let the check below demand exactly one.
    toasts.clear();
    auto* ms = Open<ModeSelectController>("ModeSelect2");
    // The outcome is changed before a new advert is requested, and the three frames let that
    // advert become ready before the press.
    primary->settings[AdKind::Rewarded] = c.outcome;
    AdsManager::ins->RequestRewardedVideo();
    Step(3);
    ms->OnClickTryWeekWithAds();
    Settle(6);
    EXPECT_EQ(gameOpened, 0);
    EXPECT_FALSE(ms->isStarting);
    EXPECT_EQ(toasts, std::vector<std::string>{c.toast});
  }
}

// A promotion page (a week with no songs) has nothing to try: no advert for nothing.
TEST_F(HomeModeTest, AWeekWithoutSongsOffersNoAdvert) {
  lc->currentWeek = 9;
  auto* ms = Open<ModeSelectController>("ModeSelect2");
  ms->OnClickTryWeekWithAds();
  Settle(6);
  EXPECT_EQ(primary->shownCount(AdKind::Rewarded), 0);
  EXPECT_EQ(gameOpened, 0);
}

// The week's pack did not load: the player stays, and the screen still works.
TEST_F(HomeModeTest, AFailedPackLeavesModeSelectUsable) {
  lc->GetSong("w1a")->isIncludeInBuild = false;
  // Progress 5 leaves week 1 unlocked, so the failed pack is the only thing that can stop the
  // start.
  Prefs::SetInt("current-week-unlock", 5);
  lc->currentWeek = 1;
  auto* ms = Open<ModeSelectController>("ModeSelect2");
  ms->OnClickStartStoryMode();
  Settle();
  EXPECT_EQ(gameOpened, 0);
  EXPECT_EQ(Active(), "ModeSelect2");
  EXPECT_FALSE(ms->isStarting);
  EXPECT_FALSE(SceneLoading::Instance()->shown());
  // A second, different start has to succeed, which shows that the failed one left neither the
  // starting flag nor the loading screen in the way.
  ms->OnClickFreePlay();
  Settle();
  EXPECT_EQ(freePlayOpened, 1);
}

TEST_F(HomeModeTest, HomeFromModeSelect) {
  auto* ms = Open<ModeSelectController>("ModeSelect2");
  ms->OnClickHome();
  Settle();
  EXPECT_EQ(Active(), "Home");
}

TEST_F(HomeModeTest, BackClosesTheWeekPanelThenGoesHomeButNotUnderAnAdvert) {
  lc->currentWeek = 1;
  auto* ms = Open<ModeSelectController>("ModeSelect2");
  ms->OnClickStoryMode();
  PressBack();
  EXPECT_FALSE(ms->weekSelect->activeSelf());
  // The advert has to last long enough for Back to be pressed while it is up. The time is set both
  // in the fixture's settings and on the primary network already created.
  primarySettings.showSeconds = 3;
  primary->settings.showSeconds = 3;
  ms->OnClickTryWeekWithAds();
  Step(2);
  // Without a pending advert the next press would test nothing, so the test stops here if none is
  // running.
  ASSERT_TRUE(AdsManager::ins->rewardPending());
  PressBack();
  EXPECT_EQ(Active(), "ModeSelect2");
  StepSeconds(8);  // the tried week starts after the advert
  EXPECT_EQ(gameOpened, 1);
  // The tried week has left mode select, so the scene is opened again and the old pointer replaced
  // before Back is tested with no panel or advert in front.
  ms = Open<ModeSelectController>("ModeSelect2");
  Settle(1);  // the loading screen that brought the player here fades out
  PressBack();
  Settle();
  EXPECT_EQ(Active(), "Home");
}

}  // namespace
}  // namespace nf::test
