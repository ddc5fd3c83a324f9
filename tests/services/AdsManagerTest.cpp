/*
 * Drives the advert manager frame by frame against two simulated networks and checks what callers,
 * the banner, the overlay, the log and the recorded analytics get to see. A test first fills in
 * primarySettings and secondarySettings, then calls Make(), which builds the networks from them
 * and steps four frames so that adverts load. After that it asks for an advert and steps the fixed
 * 60 fps clock past the one-second show. Callbacks bump counters, so a missing ending and a
 * doubled one both fail. Parameterised suites hold the decision tables for pacing, rewards, banner
 * hiding and banner layout.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/PlayCounter.h"
#include "services/AdsManager.h"
#include "services/AdsTestSupport.h"
#include "ui/SceneLoading.h"

namespace nf {
namespace {

using test::AdsTest;
using test::Endings;

// Matches all four fields exactly and counts the hits, so a test can tell one event from a
// duplicate. value() with a default turns an event that lacks a key into a mismatch instead of an
// exception, which matters because design events sit in the same record.
int CountAdEvents(const std::string& action, const std::string& type, const std::string& network,
                  const std::string& placement) {
  int n = 0;
  for (auto& e : Analytics::Recorded())
    if (e.value("kind", "") == "ad" && e.value("action", "") == action && e.value("adType", "") == type &&
        e.value("network", "") == network && e.value("placement", "") == placement)
      ++n;
  return n;
}

int CountDesign(const std::string& id) {
  int n = 0;
  for (auto& e : Analytics::Recorded())
    if (e.value("kind", "") == "design" && e.value("eventId", "") == id) ++n;
  return n;
}

// --- pacing -----------------------------------------------------------------

struct PacingCase {
  const char* name;
  // A main break is held to sinceMain and any other break to sinceOther; a recent reward holds
  // back both kinds.
  bool isMain;
  double sinceMain, sinceOther, sinceReward;  // seconds before now of each stamp
  // Fewer plays than the minimum refuse the break: 1 of 2 is too few, 2 of 2 is enough, and a
  // minimum of 0 leaves the rule out.
  int songPlays, minSongPlays;
  bool shows;
};

class PacingTest : public AdsTest, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(PacingTest, DecidesWhetherABreakShowsAnInterstitial) {
  const PacingCase& c = GetParam();
  AdsManager* m = Make();
  StepSeconds(1);
  GameConst::MinSongPlaysForAds = c.minSongPlays;
  PlayCounter::SetSongPlayCount(c.songPlays);
  // The stamps are set relative to the present, so this soon after start-up one from 100 seconds
  // ago is negative. The manager has to treat that as an ordinary time.
  m->lastMainAdTime = Now() - c.sinceMain;
  m->lastAdTime = Now() - c.sinceOther;
  m->lastRewardTime = Now() - c.sinceReward;
  // The query must come before the break, because a break writes new stamps and would change the
  // answer.
  EXPECT_EQ(m->CanShowInterstitial(c.isMain), c.shows);
  int answers = 0;
  bool shown = false;
  m->ShowAdsAndLoading(
      c.isMain, [&](bool s) { ++answers, shown = s; }, nullptr);
  // No frame is stepped between the call and this check, so the answer has to arrive inside the
  // call, and arrive once. The null close callback must be accepted as well.
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(shown, c.shows);
}

// The rows sit just either side of each limit: 4 and 6 seconds for the main gap and for the reward
// gap, 59 and 61 for the other gap. In the refusing rows the stamps not under test are 100 seconds
// old, so a single rule does the refusing. OtherAfterMinute shows one second after a main break,
// which proves that the main stamp does not bind other breaks.
INSTANTIATE_TEST_SUITE_P(Breaks, PacingTest,
                         ::testing::Values(PacingCase{"MainAfterInterval", true, 6, 6, 100, 0, 0, true},
                                           PacingCase{"MainWithinInterval", true, 4, 100, 100, 0, 0, false},
                                           PacingCase{"MainIgnoresOtherStamp", true, 100, 1, 100, 0, 0, true},
                                           PacingCase{"OtherWithinMinute", false, 100, 59, 100, 0, 0, false},
                                           PacingCase{"OtherAfterMinute", false, 1, 61, 100, 0, 0, true},
                                           PacingCase{"RecentReward", true, 100, 100, 4, 0, 0, false},
                                           PacingCase{"RewardLongAgo", false, 100, 100, 6, 0, 0, true},
                                           PacingCase{"TooFewSongPlays", true, 100, 100, 100, 1, 2, false},
                                           PacingCase{"EnoughSongPlays", true, 100, 100, 100, 2, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, AfterStartUpOnlyMainBreaksShowWithinTheFirstMinute) {
  AdsManager* m = Make();
  StepSeconds(6);  // past the five seconds that lastRewardTime 0 holds every break back
  EXPECT_TRUE(m->CanShowInterstitial(true));
  EXPECT_FALSE(m->CanShowInterstitial(false));
  // Counting the four frames of Make(), the first check falls at about 6.1 seconds and this one at
  // about 61.1, on either side of the minute that other breaks must wait.
  StepSeconds(55);
  EXPECT_TRUE(m->CanShowInterstitial(false));
}

// --- breaks -----------------------------------------------------------------

TEST_F(AdsTest, BreakWithoutAdvertAnswersFalseNeverClosesAndStampsBothTimes) {
  // The fixture already gives the secondary network nothing to offer, so with this the break finds
  // no advert on either one.
  primarySettings[AdKind::Interstitial] = SimAdOutcome::None;
  AdsManager* m = Make();
  StepSeconds(61);
  int shownTrue = 0, shownFalse = 0, closes = 0;
  m->ShowAdsAndLoading(
      false, [&](bool s) { ++(s ? shownTrue : shownFalse); }, [&] { ++closes; });
  StepSeconds(3);
  EXPECT_EQ(shownTrue, 0);
  EXPECT_EQ(shownFalse, 1);
  EXPECT_EQ(closes, 0);
  // The wait above is 181 frames, or 3.02 seconds, hence the tolerance. A break that found no
  // advert still uses up its turn, so the next one is paced from here just as after a shown
  // advert.
  EXPECT_NEAR(m->lastAdTime, Now() - 3, 0.1);
  EXPECT_NEAR(m->lastMainAdTime, m->lastAdTime, 1e-9);
  EXPECT_EQ(CountAdEvents("FailedShow", "Interstitial", "primary", AdsManager::PrimaryUnitIds()[0]), 1);
  EXPECT_EQ(CountDesign("Ads:ShowAds:NotMain"), 1);
  EXPECT_EQ(AlphaLoading::Current(), nullptr);
}

TEST_F(AdsTest, ShownBreakHidesBannerUnderOverlayThenClosesOnce) {
  AdsManager* m = Make();
  StepSeconds(6);
  ASSERT_TRUE(m->isShowBanner);
  std::vector<std::string> order;
  m->ShowAdsAndLoading(
      true, [&](bool s) { order.push_back(s ? "shown" : "none"); }, [&] { order.push_back("closed"); });
  // The answer comes inside the call, while the close has to wait for the advert to end.
  EXPECT_EQ(order, std::vector<std::string>{"shown"});
  EXPECT_EQ(primary->showing(), AdKind::Interstitial);
  EXPECT_NE(AlphaLoading::Current(), nullptr);
  EXPECT_FALSE(m->isShowBanner);
  EXPECT_EQ(BannerArea::heightDevideWidth, 0);
  Step(2);
  EXPECT_TRUE(m->isInterstitialReady()) << "the next interstitial loads while this one shows";
  // With the two frames above this makes 75 frames, or 1.25 seconds, which is past the one-second
  // show.
  StepSeconds(1.2);
  EXPECT_EQ(order, (std::vector<std::string>{"shown", "closed"}));
  EXPECT_TRUE(m->isShowBanner);
  // Half a second of tolerance rules out a stamp left from the start of the break, 1.25 seconds
  // back. The time has to be renewed when the advert closes, so that pacing counts from its end.
  EXPECT_NEAR(m->lastMainAdTime, Now(), 0.5);
  EXPECT_EQ(CountAdEvents("Show", "Interstitial", "primary", AdsManager::PrimaryUnitIds()[0]), 1);
  EXPECT_EQ(CountDesign("Ads:ShowAds:NotMain"), 0);
  StepSeconds(1);
  // The extra second gives a repeated close the chance to show up.
  EXPECT_EQ(order.size(), 2u);
  EXPECT_EQ(AlphaLoading::Current(), nullptr) << "the overlay fades out and goes";
}

TEST_F(AdsTest, BreakFallsBackToTheSecondaryNetwork) {
  primarySettings[AdKind::Interstitial] = SimAdOutcome::None;
  secondarySettings[AdKind::Interstitial] = SimAdOutcome::Earn;
  AdsManager* m = Make();
  StepSeconds(61);
  bool shown = false;
  int closes = 0;
  m->ShowAdsAndLoading(
      false, [&](bool s) { shown = s; }, [&] { ++closes; });
  EXPECT_TRUE(shown);
  EXPECT_EQ(secondary->showing(), AdKind::Interstitial);
  // Ends the advert before its second is over; the two frames that follow let the close reach the
  // caller.
  secondary->PressClose();
  Step(2);
  EXPECT_EQ(closes, 1);
  // Secondary events carry the game id as the placement, the first entry in that network's list,
  // where the primary uses a unit id.
  EXPECT_EQ(CountAdEvents("Show", "Interstitial", "secondary", AdsManager::SecondaryGameId()), 1);
}

TEST_F(AdsTest, SecondBreakWhileOneIsOnScreenIsRefusedAndTheFirstStillCloses) {
  AdsManager* m = Make();
  StepSeconds(6);
  int firstCloses = 0;
  // Starts as true so that only a callback that really ran with false can clear it.
  bool secondShown = true;
  int secondCloses = 0;
  m->ShowAdsAndLoading(true, nullptr, [&] { ++firstCloses; });
  Step(2);
  m->lastMainAdTime = -1000;  // pacing would allow it
  m->ShowAdsAndLoading(
      true, [&](bool s) { secondShown = s; }, [&] { ++secondCloses; });
  EXPECT_FALSE(secondShown);
  StepSeconds(2);
  EXPECT_EQ(firstCloses, 1);
  EXPECT_EQ(secondCloses, 0);
}

TEST_F(AdsTest, FailedLoadsAreAskedForAgain) {
  primarySettings[AdKind::Interstitial] = SimAdOutcome::None;
  AdsManager* m = Make();
  EXPECT_FALSE(m->isInterstitialReady());
  // primarySettings was handed over when Make() built the network, so a change during the run goes
  // through the network's own settings. The wait then outlasts one retry interval.
  primary->settings[AdKind::Interstitial] = SimAdOutcome::Earn;
  StepSeconds(m->loadRetrySeconds + 1);
  EXPECT_TRUE(m->isInterstitialReady());
}

// --- rewarded ---------------------------------------------------------------

enum class Want { Success, Fail, Skip };

struct RewardCase {
  const char* name;
  // None means that nothing loads. Fail loads an advert that cannot be shown, Skip one that ends
  // without a reward, and Earn one that pays when it runs to its end.
  SimAdOutcome primaryRewarded, secondaryRewarded, primaryInterstitial, secondaryInterstitial;
  bool closeEarly;
  Want want;
  bool overlay;  // a loading overlay goes up while it shows
};

class RewardedTest : public AdsTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardedTest, ExactlyOneEndingReachesTheCallerOnTheMainThread) {
  const RewardCase& c = GetParam();
  primarySettings[AdKind::Rewarded] = c.primaryRewarded;
  primarySettings[AdKind::Interstitial] = c.primaryInterstitial;
  // The primary reports its endings from a worker thread here, so the manager has to carry them
  // over to the main thread before it calls back.
  primarySettings.reportFromWorkerThread = true;
  secondarySettings[AdKind::Rewarded] = c.secondaryRewarded;
  secondarySettings[AdKind::Interstitial] = c.secondaryInterstitial;
  AdsManager* m = Make();
  StepSeconds(6);

  Endings got;
  const auto mainThread = std::this_thread::get_id();
  bool offThread = false;
  // Runs in front of every counter and ORs its result in, so one call on a wrong thread marks the
  // whole run even if later calls are right.
  auto check = [&] { offThread |= std::this_thread::get_id() != mainThread; };
  m->ShowRewardedAd([&] { check(), ++got.success; }, [&] { check(), ++got.fail; }, [&] { check(), ++got.skip; }, true);
  EXPECT_EQ(AlphaLoading::Current() != nullptr, c.overlay);
  // Five frames are 0.08 seconds, so the advert is still up when it is closed early. Both networks
  // get the press because a row does not say which of them is showing.
  Step(5);
  if (c.closeEarly) {
    primary->PressClose();
    secondary->PressClose();
  }
  StepSeconds(3);

  EXPECT_EQ(got.total(), 1);
  EXPECT_EQ(got.success, c.want == Want::Success ? 1 : 0);
  EXPECT_EQ(got.fail, c.want == Want::Fail ? 1 : 0);
  EXPECT_EQ(got.skip, c.want == Want::Skip ? 1 : 0);
  EXPECT_FALSE(offThread);
  EXPECT_FALSE(m->rewardPending());
  EXPECT_TRUE(m->isShowBanner) << "every ending shows the banner again";
  EXPECT_EQ(AlphaLoading::Current(), nullptr) << "every ending ends the overlay";
  if (c.want == Want::Success) {
    // The reward lands about one second into the 186 frames stepped, so the stamp is some 2.1
    // seconds old, within 1.5 of the expected 3. A row closed early stamps sooner and fits as
    // well.
    EXPECT_NEAR(m->lastRewardTime, Now() - 3, 1.5);
  }
}

// The rows pin the order of choice: primary rewarded, secondary rewarded, primary interstitial,
// secondary interstitial. SecondarySkipped keeps a primary interstitial ready, so a manager that
// tried it first would end in Success instead of Skip. An advert that fails to show ends the
// request in Fail, with no move to the next choice, as PrimaryFailsToShow proves. An interstitial
// shown in place of a rewarded advert counts as Success even when closed early, while a rewarded
// advert closed early is a Skip.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, RewardedTest,
    ::testing::Values(RewardCase{"PrimaryEarned", SimAdOutcome::Earn, SimAdOutcome::None, SimAdOutcome::Earn,
                                 SimAdOutcome::None, false, Want::Success, true},
                      RewardCase{"PrimaryClosedEarly", SimAdOutcome::Earn, SimAdOutcome::None, SimAdOutcome::Earn,
                                 SimAdOutcome::None, true, Want::Skip, true},
                      RewardCase{"PrimarySkipped", SimAdOutcome::Skip, SimAdOutcome::None, SimAdOutcome::Earn,
                                 SimAdOutcome::None, false, Want::Skip, true},
                      RewardCase{"PrimaryFailsToShow", SimAdOutcome::Fail, SimAdOutcome::None, SimAdOutcome::Earn,
                                 SimAdOutcome::None, false, Want::Fail, true},
                      RewardCase{"SecondaryEarned", SimAdOutcome::None, SimAdOutcome::Earn, SimAdOutcome::Earn,
                                 SimAdOutcome::None, false, Want::Success, true},
                      RewardCase{"SecondarySkipped", SimAdOutcome::None, SimAdOutcome::Skip, SimAdOutcome::Earn,
                                 SimAdOutcome::None, false, Want::Skip, true},
                      RewardCase{"SecondaryFails", SimAdOutcome::None, SimAdOutcome::Fail, SimAdOutcome::Earn,
                                 SimAdOutcome::None, false, Want::Fail, true},
                      RewardCase{"PrimaryInterstitialInstead", SimAdOutcome::None, SimAdOutcome::None,
                                 SimAdOutcome::Earn, SimAdOutcome::None, false, Want::Success, true},
                      RewardCase{"InterstitialInsteadClosedAtOnce", SimAdOutcome::None, SimAdOutcome::None,
                                 SimAdOutcome::Earn, SimAdOutcome::None, true, Want::Success, true},
                      RewardCase{"SecondaryInterstitialInstead", SimAdOutcome::None, SimAdOutcome::None,
                                 SimAdOutcome::None, SimAdOutcome::Earn, false, Want::Success, true},
                      RewardCase{"InterstitialInsteadFailsToShow", SimAdOutcome::None, SimAdOutcome::None,
                                 SimAdOutcome::Fail, SimAdOutcome::None, false, Want::Fail, true},
                      RewardCase{"NothingAvailable", SimAdOutcome::None, SimAdOutcome::None, SimAdOutcome::None,
                                 SimAdOutcome::None, false, Want::Fail, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, NothingAvailableFailsAtOnceWithoutOverlayAndAsksForANewAdvert) {
  primarySettings[AdKind::Rewarded] = SimAdOutcome::None;
  primarySettings[AdKind::Interstitial] = SimAdOutcome::None;
  AdsManager* m = Make();
  // Read after Make(), so the loads of start-up are left out. The failed request itself must ask
  // for exactly one more, without waiting for the retry timer.
  int loadsBefore = primary->loadCount(AdKind::Rewarded);
  Endings got;
  m->ShowRewardedAd(got.Success(), got.Fail(), got.Skip(), true);
  EXPECT_EQ(got.fail, 1) << "at once, not a frame later";
  EXPECT_EQ(AlphaLoading::Current(), nullptr);
  EXPECT_TRUE(m->isShowBanner);
  EXPECT_EQ(primary->loadCount(AdKind::Rewarded), loadsBefore + 1);
  EXPECT_TRUE(Log::Contains("No video available"));
  EXPECT_EQ(CountAdEvents("FailedShow", "RewardedVideo", "primary", AdsManager::PrimaryUnitIds()[1]), 1);
}

TEST_F(AdsTest, AnEndedRequestHearsNothingMoreWhenALaterOneEnds) {
  primarySettings[AdKind::Rewarded] = SimAdOutcome::None;
  primarySettings[AdKind::Interstitial] = SimAdOutcome::None;
  AdsManager* m = Make();
  Endings first, second;
  m->ShowRewardedAd(first.Success(), first.Fail(), first.Skip(), true);
  ASSERT_EQ(first.fail, 1);
  // Later loads fail again (once kept the old fail callback, which then fired a second time).
  StepSeconds(m->loadRetrySeconds + 1);
  // The wait above runs through a retry that fails once more, with the first request already over.
  // The wait below lets a retry succeed, so that the second request has an advert to show.
  primary->settings[AdKind::Rewarded] = SimAdOutcome::Earn;
  StepSeconds(m->loadRetrySeconds + 1);
  m->ShowRewardedAd(second.Success(), second.Fail(), second.Skip(), true);
  StepSeconds(3);
  EXPECT_EQ(first.total(), 1);
  EXPECT_EQ(second.success, 1);
  EXPECT_EQ(second.total(), 1);
}

TEST_F(AdsTest, RequestWhileARewardedAdvertIsOnScreenFailsAndTheFirstEndsOnce) {
  AdsManager* m = Make();
  Endings first, second;
  m->ShowRewardedAd(first.Success(), first.Fail(), first.Skip(), true);
  Step(2);
  m->ShowRewardedAd(second.Success(), second.Fail(), second.Skip(), true);  // a double tap
  // The refusal comes inside the call. It must not replace the callbacks of the advert on screen,
  // or the first request would lose its ending.
  EXPECT_EQ(second.fail, 1);
  StepSeconds(3);
  EXPECT_EQ(first.success, 1);
  EXPECT_EQ(first.total(), 1);
  EXPECT_EQ(second.total(), 1);
}

TEST_F(AdsTest, DeliveredRewardHoldsInterstitialsBackFiveSeconds) {
  AdsManager* m = Make();
  StepSeconds(6);
  Endings got;
  m->ShowRewardedAd(got.Success(), got.Fail(), got.Skip(), true);
  StepSeconds(1.5);
  ASSERT_EQ(got.success, 1);
  // Moves the main gap out of the way, so that the reward about half a second ago is the one thing
  // left to refuse the break.
  m->lastMainAdTime = -1000;
  EXPECT_FALSE(m->CanShowInterstitial(true));
  // These 301 frames alone exceed five seconds, so the hold is over whenever within the first wait
  // the reward arrived.
  StepSeconds(5);
  EXPECT_TRUE(m->CanShowInterstitial(true));
}

// --- rewarded interstitial ----------------------------------------------------

struct RewardedInterstitialCase {
  const char* name;
  SimAdOutcome outcome;
  bool closeEarly;
  Want want;
};

class RewardedInterstitialTest : public AdsTest, public ::testing::WithParamInterface<RewardedInterstitialCase> {};

TEST_P(RewardedInterstitialTest, ExactlyOneEnding) {
  const auto& c = GetParam();
  primarySettings[AdKind::RewardedInterstitial] = c.outcome;
  primarySettings.reportFromWorkerThread = true;
  AdsManager* m = Make();
  // An advert that will fail to show still counts as ready; only None has nothing loaded.
  EXPECT_EQ(m->IsRewardedInterstitialAdReady(), c.outcome != SimAdOutcome::None);
  bool bannerBefore = m->isShowBanner;
  Endings got;
  m->ShowRewardedInterstitialAd(got.Success(), got.Fail(), got.Skip());
  if (c.outcome == SimAdOutcome::None) {
    EXPECT_EQ(got.fail, 1) << "at once";
    EXPECT_EQ(m->isShowBanner, bannerBefore) << "no banner step";
    EXPECT_TRUE(Log::Contains("No reward full video available"));
    // The event type stays RewardedVideo for this kind too, so the third unit id is what tells it
    // apart from a plain rewarded advert.
    EXPECT_EQ(CountAdEvents("FailedShow", "RewardedVideo", "primary", AdsManager::PrimaryUnitIds()[2]), 1);
  }
  // Showing uses up the loaded advert at once, and with None there was none to begin with, so
  // every row reads false here.
  EXPECT_FALSE(m->IsRewardedInterstitialAdReady());
  Step(5);
  if (c.closeEarly) primary->PressClose();
  StepSeconds(3);
  EXPECT_EQ(got.total(), 1);
  EXPECT_EQ(got.success, c.want == Want::Success ? 1 : 0);
  EXPECT_EQ(got.fail, c.want == Want::Fail ? 1 : 0);
  EXPECT_EQ(got.skip, c.want == Want::Skip ? 1 : 0);
  if (c.outcome != SimAdOutcome::None) {
    EXPECT_TRUE(m->IsRewardedInterstitialAdReady()) << "the next one loads";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, RewardedInterstitialTest,
    ::testing::Values(RewardedInterstitialCase{"Earned", SimAdOutcome::Earn, false, Want::Success},
                      RewardedInterstitialCase{"ClosedEarly", SimAdOutcome::Earn, true, Want::Skip},
                      RewardedInterstitialCase{"Skipped", SimAdOutcome::Skip, false, Want::Skip},
                      RewardedInterstitialCase{"FailsToShow", SimAdOutcome::Fail, false, Want::Fail},
                      RewardedInterstitialCase{"NoneLoaded", SimAdOutcome::None, false, Want::Fail}),
    [](const auto& info) { return std::string(info.param.name); });

// --- banner -----------------------------------------------------------------

TEST_F(AdsTest, ShownBannerStoresItsHeightRatio) {
  AdsManager* m = Make();
  ASSERT_TRUE(m->isShowBanner);
  ASSERT_TRUE(primary->bannerVisible());
  Vec2 size = primary->bannerSize();
  // Keeps the division below from running on a banner with no width.
  ASSERT_GT(size.x, 0);
  EXPECT_FLOAT_EQ(BannerArea::heightDevideWidth, size.y / size.x);
  EXPECT_TRUE(Log::Contains("Banner size "));
}

struct BannerHideCase {
  const char* name;
  bool force;
  int keepInGame, songPlays;
  bool hides;
};

class BannerHideTest : public AdsTest, public ::testing::WithParamInterface<BannerHideCase> {};

TEST_P(BannerHideTest, HideRequestsFollowTheSettings) {
  const auto& c = GetParam();
  AdsManager* m = Make();
  GameConst::KeepBannerInGame = c.keepInGame;
  PlayCounter::SetSongPlayCount(c.songPlays);
  m->hideBannerView(c.force);
  // The network's banner, the manager's flag and the shared ratio have to change together. A ratio
  // left above 0 would keep layout space for a banner that is gone.
  EXPECT_EQ(primary->bannerVisible(), !c.hides);
  EXPECT_EQ(m->isShowBanner, !c.hides);
  EXPECT_EQ(BannerArea::heightDevideWidth == 0, c.hides);
}

// force overrides KeepBannerInGame but not the play count: with one play a forced request hides
// the banner, with two it stays even when forced.
INSTANTIATE_TEST_SUITE_P(Settings, BannerHideTest,
                         ::testing::Values(BannerHideCase{"Plain", false, 0, 0, true},
                                           BannerHideCase{"KeptInGame", false, 1, 0, false},
                                           BannerHideCase{"ForcedDespiteKeep", true, 1, 0, true},
                                           BannerHideCase{"OneSongPlayed", true, 0, 1, true},
                                           BannerHideCase{"EnoughPlaysForcedStays", true, 0, 2, false},
                                           BannerHideCase{"EnoughPlaysStays", false, 0, 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StripCase {
  float ratio, anchoredY, height;
};

class BannerAreaTest : public AdsTest, public ::testing::WithParamInterface<StripCase> {};

TEST_P(BannerAreaTest, StripFollowsTheRatio) {
  const auto& c = GetParam();
  // A canvas 1080 units wide, whatever the test screen's size.
  SceneObject* root = SceneObject::Create("Canvas");
  // The canvas is as wide as the screen divided by this factor: a 540 pixel screen gives 0.5 and
  // so 1080 units. The expected heights rest on that width.
  root->AddComponent<Canvas>()->scaleFactor = static_cast<float>(Screen::width()) / 1080.f;
  ASSERT_FLOAT_EQ(root->GetComponent<Canvas>()->size().x, 1080);
  auto* area = CreateUiObject("BannerArea", root)->AddComponent<BannerArea>();
  RectTransform* follower = &RectOf(*CreateUiObject("Menu", root));
  follower->Stretch();
  follower->SetOffsetMin({7, 0});
  RectTransform& areaRect = RectOf(area->gameObject());
  areaRect.anchoredPosition = {0, c.anchoredY};
  area->listReposition.push_back(follower);
  BannerArea::heightDevideWidth = c.ratio;
  Step(1);
  EXPECT_EQ(BannerArea::ins, area);
  // The strip's own height leaves out what its anchored position already adds, while followers are
  // moved up by the full height. Their horizontal offset must survive.
  EXPECT_FLOAT_EQ(areaRect.sizeDelta.y, c.height - c.anchoredY);
  EXPECT_FLOAT_EQ(follower->offsetMin().y, c.height);
  EXPECT_FLOAT_EQ(follower->offsetMin().x, 7);
}

// The height is ratio times canvas width plus 10: 0.1 * 1080 + 10 = 118, and 10 alone when the
// ratio is 0. Raised by 8, the strip itself is 110 high while the follower still starts at 118.
INSTANTIATE_TEST_SUITE_P(Ratios, BannerAreaTest,
                         ::testing::Values(StripCase{0.1f, 0, 118}, StripCase{0, 0, 10}, StripCase{0.1f, 8, 118}));

// An area made before its canvas still takes the ratio once it is on one.
TEST_F(AdsTest, BannerAreaOutsideACanvasWaitsForOne) {
  SceneObject* o = CreateUiObject("BannerArea", nullptr);
  auto* area = o->AddComponent<BannerArea>();
  BannerArea::heightDevideWidth = 0.1f;
  // This frame runs with no canvas to measure. The ratio must not count as applied here, or the
  // frame after SetParent would see no change and leave the height as it was.
  Step(1);
  SceneObject* root = SceneObject::Create("Canvas");
  root->AddComponent<Canvas>()->scaleFactor = static_cast<float>(Screen::width()) / 1080.f;
  o->transform().SetParent(&root->transform());
  Step(1);
  EXPECT_FLOAT_EQ(RectOf(area->gameObject()).sizeDelta.y, 118);
}

// --- set-up -----------------------------------------------------------------

TEST_F(AdsTest, SecondManagerDestroysItselfAndTestModeReachesTheSecondaryNetwork) {
  // Has to be set before Make(), since the networks are started there.
  GameConst::DebugMode = true;
  AdsManager* m = Make();
  SceneObject::Create("Another")->AddComponent<AdsManager>();
  // Gives the second manager time to remove itself; the first must remain the shared instance.
  Step(2);
  EXPECT_EQ(AdsManager::ins, m);
  EXPECT_EQ(Component::FindObjectsOfType<AdsManager>().size(), 1u);
  EXPECT_TRUE(secondary->testMode());
  EXPECT_FALSE(primary->testMode());
}

TEST(SimAdSettingsTest, EnvironmentOverridesDefaults) {
  setenv("NFTEST_ADS_REWARDED", "skip", 1);
  // In capitals on purpose: the words are matched whatever their case.
  setenv("NFTEST_ADS_BANNER", "NONE", 1);
  setenv("NFTEST_ADS_INTERSTITIAL", "bogus", 1);
  setenv("NFTEST_ADS_SECONDS", "-4", 1);
  SimAdSettings s = SimAdSettings::Read("NFTEST_ADS", "nftest_", SimAdSettings{});
  EXPECT_EQ(s[AdKind::Rewarded], SimAdOutcome::Skip);
  EXPECT_EQ(s[AdKind::Banner], SimAdOutcome::None);
  EXPECT_EQ(s[AdKind::Interstitial], SimAdOutcome::Earn) << "an unknown word keeps the default";
  EXPECT_EQ(s.showSeconds, 3) << "a negative time is refused";
  // The environment belongs to the whole process, so values left behind would reach later tests.
  // The checks above are EXPECTs, which do not return early, so these calls run even after a
  // mismatch.
  unsetenv("NFTEST_ADS_REWARDED");
  unsetenv("NFTEST_ADS_BANNER");
  unsetenv("NFTEST_ADS_INTERSTITIAL");
  unsetenv("NFTEST_ADS_SECONDS");
}

}  // namespace
}  // namespace nf
