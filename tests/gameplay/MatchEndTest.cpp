// Win, loss, revival and the level changes that follow.
#include "MatchEndFixture.h"

#include "audio/MusicPlayer.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/GameStatic.h"
#include "gameplay/MusicTimeBar.h"
#include "gameplay/harness/MatchJob.h"
#include "support/DiskWriteStop.h"
#include "support/SongFixtures.h"
#include "ui/CommonUtils.h"

namespace nf::test {
namespace {

TEST_F(MatchEndTest, WinShowsResultAndSavesTheBestScoreOnce) {
  GameController& gc = Load(true);
  int results = 0;
  gc.gameUI->onResult.Add([&] { ++results; }, this);
  ASSERT_TRUE(StepUntil([&] { return gc.isFinished(); }));
  EXPECT_TRUE(gc.isWon());
  EXPECT_EQ(results, 1);
  ASSERT_GT(gc.score(), 0);
  EXPECT_EQ(lc->currentScore, gc.score());
  EXPECT_EQ(GameStatic::getHighScore("testsong"), gc.score());
  // Next pressed twice from the result screen: the score is not added again.
  gc.NextLevel();
  gc.NextLevel();
  EXPECT_EQ(lc->currentScore, gc.score());
  EXPECT_NE(gc.nextSceneLoad(), nullptr);  // the next match was loaded ahead
}

TEST_F(MatchEndTest, EveryMatchStartCountsOneSongPlay) {
  int before = Prefs::GetInt("number_time_play_song", 0);
  Load();
  Step(5);
  EXPECT_EQ(Prefs::GetInt("number_time_play_song", 0), before + 1);
}

// A stage without an opening: the lane targets stay hidden through the
// count-down and come in from below when play starts, landing on the line.
TEST_F(MatchEndTest, TheTapAreaBouncesInWhenTheCountDownEnds) {
  GameController& gc = Load();
  ASSERT_TRUE(StepUntil([&] { return gc.tTapArea != nullptr && gc.gameUI->countDowns > 0; }));
  SceneObject& tap = gc.tTapArea->gameObject();
  EXPECT_FALSE(tap.activeSelf()) << "shown during the count-down";
  ASSERT_TRUE(StepUntil([&] { return gc.isPlaying(); }));
  Step(2);
  EXPECT_TRUE(tap.activeSelf());
  float line = gc.tTapArea->localPosition.y;
  Step(30);
  EXPECT_GT(gc.tTapArea->localPosition.y, line) << "it rises into place";
  Step(30);
  float rest = gc.tTapArea->localPosition.y;
  Step(10);
  EXPECT_FLOAT_EQ(gc.tTapArea->localPosition.y, rest) << "it comes to rest";
  EXPECT_LT(rest, 0.f);
}

// The HUD's time bar follows the song and goes with the play controls.
TEST_F(MatchEndTest, TheTimeBarFollowsTheSongAndLeavesWithTheHud) {
  GameController& gc = Load(true);
  MusicTimeBar* bar = Component::FindObjectOfType<MusicTimeBar>();
  ASSERT_NE(bar, nullptr) << "no time bar on the HUD";
  ASSERT_TRUE(bar->sliderTime && bar->txtTimeLeft);
  ASSERT_TRUE(StepUntil([&] { return gc.isPlaying() && gc.musicController->GetCurrentTimePlay() > 2; }));
  Step();
  float length = gc.musicController->musicPlayer->GetLength();
  float t = gc.musicController->GetCurrentTimePlay();
  EXPECT_EQ(bar->txtTimeLeft->text, CommonUtils::FormatClock(MusicTimeBar::SecondsLeft(t, length)));
  EXPECT_NEAR(bar->sliderTime->value(), t / length, 0.01);
  EXPECT_TRUE(bar->gameObject().activeInHierarchy());
  EXPECT_FALSE(bar->buttonSkipTime->gameObject().activeSelf()) << "the jump is a developer's aid";
  ASSERT_TRUE(StepUntil([&] { return gc.isFinished(); }));
  Step();
  EXPECT_FALSE(bar->gameObject().activeInHierarchy()) << "over the result screen";
}

// Nobody touches: health runs out. The advert's outcome decides what follows.
TEST_F(MatchEndTest, RevivalOfferOutcomes) {
  struct Case {
    AdOutcome outcome;
    bool revived;
  } cases[] = {{AdOutcome::Earn, true}, {AdOutcome::Skip, false}, {AdOutcome::Fail, false}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    offers = rewardedAsked = 0;
    outcome = c.outcome;
    chart = EndChart(30, 1.0f, 0.25f);
    songSeconds = 12;
    GameController& gc = Load();
    ASSERT_TRUE(StepUntil([&] { return offers == 1; })) << static_cast<int>(c.outcome);
    EXPECT_EQ(gc.gameState, GameState::GAME_OVER);
    EXPECT_FALSE(gc.isFinished());  // an offer is not the end yet
    gc.gameUI->ShowAdsRewardToRevival();
    EXPECT_EQ(rewardedAsked, 1);
    EXPECT_EQ(gc.revivalsUsed(), c.revived ? 1 : 0);
    EXPECT_EQ(lc->numRevival, c.revived ? 1 : 0);
    EXPECT_EQ(gc.isFinished(), !c.revived);
    if (c.revived) {
      EXPECT_EQ(gc.healthBar->currentHealth, gc.healthBar->maxHealth);
      EXPECT_FALSE(gc.scoreSubmitted());  // the score is handed over at the end only
    } else {
      EXPECT_FALSE(gc.isWon());
      EXPECT_EQ(gc.gameState, GameState::GAME_OVER);
    }
  }
}

TEST_F(MatchEndTest, RevivalResumesTheMusicWithTheNotes) {
  chart = EndChart(30, 1.0f, 0.25f);
  songSeconds = 12;
  GameController& gc = Load();
  ASSERT_TRUE(StepUntil([&] { return offers == 1; }));
  float musicAtLoss = gc.musicController->GetCurrentTimePlay();
  float containerAtLoss = gc.boxsContainer->transform().localPosition.y;
  gc.gameUI->ShowAdsRewardToRevival();
  ASSERT_TRUE(StepUntil([&] { return gc.isPlaying(); }, 600));
  // From the first frame of play on, notes and music advance together.
  Step(30);
  float musicMoved = gc.musicController->GetCurrentTimePlay() - musicAtLoss;
  float notesMoved = (containerAtLoss - gc.boxsContainer->transform().localPosition.y) / gc.boxSpeed();
  EXPECT_GT(musicMoved, 0.3f);
  EXPECT_NEAR(musicMoved, notesMoved, 3 / 60.f);
}

TEST_F(MatchEndTest, TheThirdLossIsGameOverAndTheScoreIsHandedOverOnce) {
  chart = EndChart(120, 1.0f, 0.15f);
  songSeconds = 30;
  GameController& gc = Load();
  for (int loss = 1; loss <= GameConst::MaxRevivals; ++loss) {
    ASSERT_TRUE(StepUntil([&] { return offers == loss; })) << "loss " << loss;
    gc.gameUI->ShowAdsRewardToRevival();
  }
  int over = 0;
  gc.gameUI->onGameOver.Add([&] { ++over; }, this);
  ASSERT_TRUE(StepUntil([&] { return gc.isFinished(); }));
  EXPECT_EQ(offers, GameConst::MaxRevivals);  // no third offer
  EXPECT_EQ(over, 1);
  EXPECT_EQ(gc.revivalsUsed(), GameConst::MaxRevivals);
  EXPECT_EQ(lc->currentScore, gc.score());
  EXPECT_EQ(MatchJob::Result(gc, "testsong", "normal")["revivals"], GameConst::MaxRevivals);
  // A late advert report or a repeated button cannot end the match twice.
  gc.gameOver();
  gc.Revival();
  EXPECT_EQ(over, 1);
  EXPECT_EQ(gc.revivalsUsed(), GameConst::MaxRevivals);
}

TEST_F(MatchEndTest, TheTutorialSongCannotBeLostInStoryMode) {
  chart = EndChart(30, 1.0f, 0.25f);
  RegisterWarmupStage();
  GameController& gc = Load(false, "warmup", LevelController::GameMode::StoryMode);
  ASSERT_EQ(lc->currentSongId, 0);
  gc.healthBar->Decrease(1000);
  EXPECT_NE(gc.gameState, GameState::GAME_OVER);
  EXPECT_EQ(offers, 0);
}

TEST_F(MatchEndTest, ReplayButtonPressedTwiceReplaysOnce) {
  chart = EndChart(30, 1.0f, 0.25f);
  songSeconds = 10;  // the music outlasts the chart
  outcome = AdOutcome::Fail;
  GameController& gc = Load();
  ASSERT_TRUE(StepUntil([&] { return offers == 1; }));
  gc.gameUI->ShowAdsRewardToRevival();
  ASSERT_TRUE(gc.isFinished());
  gc.gameUI->OnBtnReplayClick();
  gc.gameUI->OnBtnReplayClick();
  int scenes = 0;
  SceneManager::sceneLoaded().Add([&](const std::string&) { ++scenes; }, this);
  Step(120);
  EXPECT_EQ(scenes, 1);
  SceneManager::sceneLoaded().RemoveAll(this);
}

// The won match's save (the song's, the series' and the week's best) and the
// result screen's Next (the week it opens, the song it unlocks), each
// stopped at every disk write as a kill would: the next start finds all of
// a save or none of it.
TEST_F(MatchEndTest, AKillAtAnyWriteOfTheEndLeavesTheWholeSaveOrNone) {
  lc->songData = SongData::FromJson(R"({"listSong":[
      {"id":"testsong","songName":"Test","hasVocal":false,"week":0},
      {"id":"later","songName":"Later","hasVocal":false,"week":1}]})");
  lc->UpdateListSong();
  TempDir dir;
  const std::string file = dir / "prefs.sqlite3";
  ASSERT_TRUE(Prefs::Open(file));
  MakeSavedStateHub(lc->songData);
  GameController& gc = Load(true, "testsong", LevelController::GameMode::StoryMode);
  // The last note is played; the save comes as the song ends.
  ASSERT_TRUE(StepUntil([&] { return gc.currentTimeMusic > songSeconds - 1; }));
  ASSERT_FALSE(gc.isFinished());

  StoppedChange won{[] {
                      Prefs::DeleteAll();
                      for (const char* key : {"high_score_testsong", "high_score_mode-story", "high_score_week-0"})
                        Prefs::SetInt(key, 1);
                    },
                    [&] { StepUntil([&] { return gc.isFinished(); }); },
                    [] {
                      return SavedState{std::to_string(GameStatic::getHighScore("testsong")),
                                        std::to_string(GameStatic::getHighScore("mode-story")),
                                        std::to_string(GameStatic::getHighScore("week-0"))};
                    },
                    nullptr};
  EXPECT_GT(CheckStoppedAtEveryWrite(file, won), 1);

  Prefs::Open(file);
  ASSERT_TRUE(StepUntil([&] { return gc.isFinished(); }));
  ASSERT_TRUE(gc.isWon());
  Prefs::Close();
  StoppedChange next{[] {
                       Prefs::DeleteAll();
                       Prefs::SetInt("current-week-unlock", 0);
                     },
                     [&] { gc.NextLevel(); },
                     [] {
                       return SavedState{std::to_string(Prefs::GetInt("current-week-unlock")),
                                         std::to_string(Prefs::GetInt("unlock_song_later"))};
                     },
                     nullptr};
  EXPECT_GT(CheckStoppedAtEveryWrite(file, next), 1);
  Prefs::UseMemoryOnly();
}

}  // namespace
}  // namespace nf::test
