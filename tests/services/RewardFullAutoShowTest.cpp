/*
 * Checks that opening the rewarded-ad offer screen leads to exactly one ending, onAutoRun for an
 * earned reward or onSkip for the rest. Each test first sets the simulated ad outcome, then calls
 * Make(), builds the inactive screen and activates it. Activation either skips at once, when no ad
 * is ready, or starts a countdown that requests the ad when it ends. Simulated time then runs on,
 * so that a second ending would show in the counters.
 */
#include <gtest/gtest.h>

#include "services/AdsTestSupport.h"
#include "services/RewardFullAutoShow.h"
#include "ui/SceneLoading.h"

namespace nf {
namespace {

class RewardFullAutoShowTest : public test::AdsTest {
 protected:
  /// The offer screen, made inactive so that each test decides when it opens.
  RewardFullAutoShow* MakeScreen() {
    SceneObject* o = SceneObject::Create("RevivalAuto");
    o->SetActive(false);
    auto* screen = o->AddComponent<RewardFullAutoShow>();
    screen->txtCountDown = SceneObject::Create("count", o)->AddComponent<TimeCountDown>();
    screen->onAutoRun.Add([this] { ++autoRuns; });
    screen->onSkip.Add([this] { ++skips; });
    return screen;
  }
  int autoRuns = 0, skips = 0;
};

TEST_F(RewardFullAutoShowTest, NothingReadyClosesAtOnceWithSkip) {
  primarySettings[AdKind::RewardedInterstitial] = SimAdOutcome::None;
  Make();
  RewardFullAutoShow* screen = MakeScreen();
  screen->gameObject().SetActive(true);
  EXPECT_EQ(skips, 1);
  EXPECT_FALSE(screen->gameObject().activeSelf());
  EXPECT_FALSE(screen->txtCountDown->isRunning);
  // Runs on for longer than the countdown would take, to show that neither ending fires late.
  StepSeconds(5);
  EXPECT_EQ(skips, 1);
  EXPECT_EQ(autoRuns, 0);
  EXPECT_EQ(primary->shownCount(AdKind::RewardedInterstitial), 0);
}

struct AutoCase {
  const char* name;
  SimAdOutcome outcome;
  bool closeEarly;
  bool watchNow;  // the player presses "watch now" before the countdown ends
  int autoRuns, skips;
};

class AutoShowOutcomeTest : public RewardFullAutoShowTest, public ::testing::WithParamInterface<AutoCase> {};

TEST_P(AutoShowOutcomeTest, OneEndingPerShowing) {
  const AutoCase& c = GetParam();
  primarySettings[AdKind::RewardedInterstitial] = c.outcome;
  Make();
  RewardFullAutoShow* screen = MakeScreen();
  screen->gameObject().SetActive(true);
  StepSeconds(1);
  // The press asks before the countdown ends. The time stepped next passes that end, so a second
  // request would raise the shown count to 2.
  if (c.watchNow) screen->ShowAdsReward();
  StepSeconds(2.5);  // the countdown has ended and asked (or would have)
  EXPECT_FALSE(screen->gameObject().activeSelf());
  // Closes the running ad before its reward is earned, which turns an Earn outcome into a skip.
  if (c.closeEarly) primary->PressClose();
  StepSeconds(3);
  EXPECT_EQ(primary->shownCount(AdKind::RewardedInterstitial), c.outcome == SimAdOutcome::Fail ? 0 : 1);
  EXPECT_EQ(autoRuns, c.autoRuns);
  EXPECT_EQ(skips, c.skips);
  EXPECT_EQ(AlphaLoading::Current(), nullptr) << "the overlay is ended in every branch";
}

// In each row the two expected counts add up to 1. The last argument names the tests after the
// row; googletest needs those names to be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Outcomes, AutoShowOutcomeTest,
                         ::testing::Values(AutoCase{"Earned", SimAdOutcome::Earn, false, false, 1, 0},
                                           AutoCase{"ClosedEarly", SimAdOutcome::Earn, true, false, 0, 1},
                                           AutoCase{"Skipped", SimAdOutcome::Skip, false, false, 0, 1},
                                           AutoCase{"FailsToShow", SimAdOutcome::Fail, false, false, 0, 1},
                                           AutoCase{"WatchNowThenCountdownEnds", SimAdOutcome::Earn, false, true, 1,
                                                    0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nf
