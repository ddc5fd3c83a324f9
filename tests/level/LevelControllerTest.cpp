/*
 * Runs the level controller on small made-up catalogues and checks the song order it builds, how a
 * match is started, replayed and followed by another, and which best scores are saved. Tests write
 * the controller's public fields to place it at a song or week, make a call, then read back its
 * fields, the preferences or the captured log. Preferences, GameConst and the controller instance
 * are shared state, so loops that depend on them reset them or destroy the controller before the
 * next round. The last test feeds the list from a remote configuration.
 */
#include <gtest/gtest.h>

#include <functional>

#include "audio/RhythmData.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "foundation/GameConst.h"
#include "foundation/GameStatic.h"
#include "services/AssetDeliveryDownload.h"
#include "services/RemoteConfig.h"
#include "support/LevelFixtures.h"
#include "support/SongFixtures.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

using test::Ids;
using test::MakeCatalogue;
using test::MakeLevelController;
using test::Weeks;
using Mode = LevelController::GameMode;

using LevelControllerTest = test::SavedStateTest;

TEST_F(LevelControllerTest, WeekOrderBuildsStableRenumberedList) {
  // The catalogue's weeks 0, 1, 3 and 12 have gaps and come out as 0, 1, 2 and 3. Songs a and b
  // share a week and must keep their catalogue order.
  auto catalogue = MakeCatalogue({{"a", 1}, {"b", 1}, {"c", 0}, {"d", 3}, {"e", 12}});
  auto* lc = MakeLevelController(catalogue);
  EXPECT_EQ(Ids(lc->listSong), (std::vector<std::string>{"c", "a", "b", "d", "e"}));
  EXPECT_EQ(Weeks(lc->listSong), (std::vector<int>{0, 1, 1, 2, 3}));

  // Each digit of the order, read from the left, names the catalogue week one below it: 21 places
  // week 1 (a, b), then week 0 (c). Weeks not named follow in catalogue order, so 4 puts d of week
  // 3 first and then a, b, c, e. A digit with no such week, like the 3 in 1123, places nothing.
  struct Case {
    int order;
    std::vector<std::string> ids;
  } cases[] = {
      {21, {"a", "b", "c", "d", "e"}},
      {1123, {"c", "a", "b", "d", "e"}},  // a repeated digit places its week once
      {4, {"d", "a", "b", "c", "e"}},
  };
  for (const auto& c : cases) {
    GameConst::WeekOrder = c.order;
    // Rebuilt twice: the second build must not read the first one's numbers.
    lc->UpdateListSong();
    lc->UpdateListSong();
    EXPECT_EQ(Ids(lc->listSong), c.ids) << c.order;
  }
}

TEST_F(LevelControllerTest, EmptyCatalogueLeavesQueriesSafe) {
  auto* lc = MakeLevelController(std::make_shared<SongData>());
  EXPECT_TRUE(lc->listSong.empty());
  EXPECT_EQ(lc->GetCurrentSong(), nullptr);
  EXPECT_EQ(lc->SetRandomSong(), nullptr);
  EXPECT_EQ(lc->GetMaxWeekLocal(), 0);
  EXPECT_EQ(lc->ReplaySong(), nullptr);
  // These calls return nothing to compare; the test passes if they get through with no song to
  // work on.
  lc->AddScore(10);
  lc->StartGame(Mode::StoryMode, "", false);
  EXPECT_EQ(lc->NextSong(), nullptr);
  lc->LoadMapData();
}

TEST_F(LevelControllerTest, NextSongAcrossModes) {
  struct Case {
    const char* name;
    Mode mode;
    bool tryWeek;
    int startAt;  // index in the list
    // The unlocked week stored before the call; expectUnlock is what must be stored after it.
    int unlockedWeek;
    std::string packLoaded;
    const char* expectId;  // "" = none
    std::string unlockKey;
    // Songs a and b are week 0, c and d week 1. Finishing d, the last song, raises the unlock from
    // 1 to 2, one past the last week. On trial, b is followed by nothing and unlocks nothing. Free
    // play goes on from b to c but leaves the story unlock at 0. The song d needs pack1 loaded, so
    // after c the answer is none while another pack is loaded.
    int expectUnlock;
  } cases[] = {
      {"story, end of week 0 enters week 1", Mode::StoryMode, false, 1, 0, "", "c", "current-week-unlock", 1},
      {"story, inside a week keeps the unlock", Mode::StoryMode, false, 0, 0, "", "b", "current-week-unlock", 0},
      {"story, end of the list still unlocks", Mode::StoryMode, false, 3, 1, "", "", "current-week-unlock", 2},
      {"story on trial stops at the week", Mode::StoryMode, true, 1, 0, "", "", "current-week-unlock", 0},
      {"event stops at the week, unlocks under its id", Mode::EventMode, false, 1, 0, "", "", "evcurrent-week-unlock",
       1},
      {"free play runs on, story key rises", Mode::FreePlay, false, 1, 0, "", "c", "current-week-unlock", 0},
      {"pack song without its pack", Mode::FreePlay, false, 2, 5, "other", "", "current-week-unlock", 5},
      {"pack song with its pack", Mode::FreePlay, false, 2, 5, "pack1", "d", "current-week-unlock", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs::DeleteAll();
    // The same catalogue is passed as the event's too, so one set of indices serves every mode.
    auto songs = MakeCatalogue({{"a", 0}, {"b", 0}, {"c", 1}, {"d", 1, "pack1", false}});
    auto* lc = MakeLevelController(songs, songs);
    lc->gameMode = c.mode;
    lc->eventId = c.mode == Mode::EventMode ? "ev" : "";
    lc->isTryWeek = c.tryWeek;
    lc->currentSongId = c.startAt;
    // Writing the song index does not move the week along, so the two are matched by hand; the end
    // of a week is judged from them.
    lc->currentWeek = lc->listSong[static_cast<size_t>(c.startAt)]->week;
    Prefs::SetInt(c.unlockKey, c.unlockedWeek);
    // The download service is reached through one instance that outlasts the row, so its pack is
    // set every time, even to nothing.
    AssetDeliveryDownload::Instance()->weekId = c.packLoaded;
    SongPtr next = lc->NextSong();
    EXPECT_EQ(next ? next->id : "", c.expectId);
    EXPECT_EQ(Prefs::GetInt(c.unlockKey, -1), c.expectUnlock);
    // Even when there is no next song the index must stay inside the list, since other calls look
    // songs up by it.
    EXPECT_LT(lc->currentSongId, static_cast<int>(lc->listSong.size()));
    // The controller has to be gone at once: a second one created beside it would give way to it
    // and leave the next row without its own.
    Object::DestroyImmediate(&lc->gameObject());
  }
}

TEST_F(LevelControllerTest, ReplayRestartsWeekOutsideFreePlay) {
  auto* lc = MakeLevelController(MakeCatalogue({{"a", 0}, {"b", 0}, {"c", 1}, {"d", 1}}));
  lc->currentWeek = 1;
  // With no song id, story mode starts at the first song of the current week, which is c for week
  // 1.
  lc->StartGame(Mode::StoryMode, "", false);
  EXPECT_EQ(lc->GetCurrentSong()->id, "c");
  lc->NextSong();
  // Made-up scores, there only to show that a replay clears them. A weekScoreWeek of -1 means no
  // week's total is being kept.
  lc->currentScore = 70;
  lc->weekScore = 30;
  EXPECT_EQ(lc->ReplaySong()->id, "c");
  EXPECT_EQ(lc->currentScore, 0);
  EXPECT_EQ(lc->weekScoreWeek, -1);

  lc->StartGame(Mode::FreePlay, "d", false);
  EXPECT_EQ(lc->currentWeek, 1);
  // In free play the replay is the same song d, not c, the first of its week.
  EXPECT_EQ(lc->ReplaySong()->id, "d");
}

TEST_F(LevelControllerTest, AddScoreKeepsWeekAndSeriesBests) {
  auto* lc = MakeLevelController(MakeCatalogue({{"a", 0}, {"b", 0}, {"c", 1}}));
  lc->StartGame(Mode::FreePlay, "a", false);
  lc->AddScore(100);
  // The index is moved by hand so that both scores fall in one run: 100 + 50 makes 150 for week 0
  // and for the series.
  lc->currentSongId = 1;
  lc->AddScore(50);
  EXPECT_EQ(GameStatic::getHighScore("week-0"), 150);
  EXPECT_EQ(GameStatic::getHighScore("mode-story"), 150);
  lc->currentSongId = 2;
  lc->AddScore(30);
  // The week's total starts afresh with c while the series runs on: 30 for week 1, and 150 + 30 =
  // 180 for the series.
  EXPECT_EQ(GameStatic::getHighScore("week-1"), 30);
  EXPECT_EQ(GameStatic::getHighScore("mode-story"), 180);
  EXPECT_EQ(GameStatic::getHighScore("a"), 100);
  // A lower series total never lowers a best.
  lc->StartGame(Mode::FreePlay, "a", false);
  lc->AddScore(5);
  EXPECT_EQ(GameStatic::getHighScore("a"), 100);
  EXPECT_EQ(GameStatic::getHighScore("mode-story"), 180);
}

TEST_F(LevelControllerTest, ACustomSongSavesNoBestOfTheStagesSong) {
  auto* lc = MakeLevelController(MakeCatalogue({{"a", 0}, {"b", 0}}));
  lc->StartGame(Mode::FreePlay, "a", false);
  lc->AddScore(40);
  lc->customAudioClip = AudioClip::Create("my-song", PcmData(96, 0.f));
  lc->customSongData = std::make_shared<BeatSift::RhythmData>();
  // The controller still stands at song a, so a saved 900 would replace the best of the song, its
  // week and the series, all of them 40.
  lc->AddScore(900);
  EXPECT_EQ(GameStatic::getHighScore("a"), 40) << "the stage's song keeps its own best";
  EXPECT_EQ(GameStatic::getHighScore("week-0"), 40);
  EXPECT_EQ(GameStatic::getHighScore("mode-story"), 40);
  lc->ResetCustomSong();
  lc->AddScore(50);
  EXPECT_EQ(GameStatic::getHighScore("a"), 50) << "the song's own match saves again";
}

TEST_F(LevelControllerTest, StartGameFallsBackToFirstSong) {
  auto* lc = MakeLevelController(MakeCatalogue({{"a", 0}, {"b", 1}}));
  lc->StartGame(Mode::FreePlay, "nope", false);
  EXPECT_TRUE(Log::Contains("Can not find level id nope", LogLevel::Error));
  EXPECT_EQ(lc->currentSongId, 0);
  // A week beyond the list (the unlock runs one past the end) does not crash.
  lc->currentWeek = 9;
  lc->StartGame(Mode::StoryMode, "", false);
  // Week 9 has no first song to start from, so the choice falls back to index 0.
  EXPECT_EQ(lc->currentSongId, 0);
}

TEST_F(LevelControllerTest, LevelJumpsOutsideTheListAreRefused) {
  auto* lc = MakeLevelController(MakeCatalogue({{"a", 0}, {"b", 0}, {"c", 1}}));
  struct Case {
    const char* what;
    std::function<void()> jump;
    // Refused jumps set out from 1 or 2 because a refusal puts the index at 0 rather than leaving
    // it; starting at 0 would hide that.
    int from;
    int songId;  // after the jump
    bool jumped;
    const char* error;
  } cases[] = {
      {"an index past the end", [] { LevelController::ChangeLevel(9999); }, 1, 0, false,
       "Can not find level index 9999"},
      {"a negative index", [] { LevelController::ChangeLevel(-1); }, 1, 0, false, "Can not find level index -1"},
      {"the next level after the last", [] { LevelController::NextLevel(); }, 2, 0, false,
       "Can not find level index 3"},
      {"an unknown id", [] { LevelController::ChangeLevelId("nope"); }, 1, 0, false, "Can not find level id nope"},
      {"the last index", [] { LevelController::ChangeLevel(2); }, 0, 2, true, nullptr},
      {"the next level", [] { LevelController::NextLevel(); }, 0, 1, true, nullptr},
  };
  for (const Case& c : cases) {
    lc->currentSongId = c.from;
    // The flag and the log are cleared for each row, or an earlier jump or error could satisfy a
    // later check.
    lc->levelJumped = false;
    Log::ClearCaptured();
    c.jump();
    EXPECT_EQ(lc->currentSongId, c.songId) << c.what;
    EXPECT_EQ(lc->levelJumped, c.jumped) << c.what;
    if (c.error) {
      EXPECT_TRUE(Log::Contains(c.error, LogLevel::Error)) << c.what;
    }
  }
}

TEST_F(LevelControllerTest, ACustomSongIsShownByItsFilesTags) {
  auto* lc = MakeLevelController(MakeCatalogue({{"a", 0}}));
  EXPECT_EQ(lc->CurrentSongShown().singer, "Singer a");
  EXPECT_EQ(lc->CurrentSongShown().name, "Song a");
  std::string seventy, sixty;
  // The first 60 characters go to one string and the last 10 to the other, which the next line
  // joins into 70. Each takes two bytes in UTF-8, so a cut by bytes instead of characters would
  // keep only 30.
  for (int i = 0; i < 70; ++i) (i < 60 ? sixty : seventy) += "\xC4\x91";  // "đ"
  seventy = sixty + seventy;
  // Line breaks, tabs and control characters are removed without a space in their place, so
  // "Two\nLines" becomes "TwoLines"; spaces at the ends go too. Only a missing title falls back to
  // the file's name, while a missing artist leaves the singer empty.
  struct Case {
    const char* what;
    std::string title, artist;
    std::string singer, name;
  } cases[] = {
      {"title and artist", "Đêm Trăng", "Linh", "Linh", "Đêm Trăng"},
      {"no tags: the file's name", "", "", "", "my-song"},
      {"a tag on one line", "  Two\nLines\t ",
       "A\x01"
       "B",
       "AB", "TwoLines"},
      {"a long title cut at 60 characters", seventy, "", "", sixty},
  };
  for (const Case& c : cases) {
    auto clip = AudioClip::Create("my-song", PcmData(96, 0.f));
    clip->title = c.title;
    clip->artist = c.artist;
    lc->customAudioClip = clip;
    lc->customSongData = std::make_shared<BeatSift::RhythmData>();
    EXPECT_EQ(lc->CurrentSongShown().singer, c.singer) << c.what;
    EXPECT_EQ(lc->CurrentSongShown().name, c.name) << c.what;
  }
  lc->ResetCustomSong();
  EXPECT_EQ(lc->CurrentSongShown().name, "Song a") << "the catalogue song again once the custom one is gone";
}

TEST_F(LevelControllerTest, BoostRates) {
  auto* lc = MakeLevelController(MakeCatalogue({{"a", 0}}));
  EXPECT_FLOAT_EQ(lc->GetBoostSpeedRate(), 1.0f);
  // The two speed boosts can be on together, and the rate is then 1.6. Resetting must bring the
  // rate back to 1, which means no boost.
  lc->isBoostSpeedDown = lc->isBoostSpeedUp = lc->isBoostHealth = true;
  EXPECT_FLOAT_EQ(lc->GetBoostSpeedRate(), 1.6f);
  EXPECT_FLOAT_EQ(lc->GetBoostHealthRate(), 2.0f);
  lc->ResetBoostEffect();
  EXPECT_FLOAT_EQ(lc->GetBoostHealthRate(), 1.0f);
}

TEST_F(LevelControllerTest, ReshapeWeekPack) {
  auto* lc =
      MakeLevelController(MakeCatalogue({{"a", 0}, {"p1", 1, "pk"}, {"p2", 1, "pk"}, {"z", 2}, {"x", 1, "other"}}));
  ASSERT_EQ(Ids(lc->listSong), (std::vector<std::string>{"a", "p1", "p2", "x", "z"}));
  // The part before the colon names a pack, whose songs are replaced in place by the ids listed.
  // The unknown id is skipped, p1 drops out, and x is added without leaving its old place, so it
  // appears twice.
  lc->ChangeListSongWeek("pk:p2,missing,x");
  EXPECT_EQ(Ids(lc->listSong), (std::vector<std::string>{"a", "p2", "x", "x", "z"}));
  auto before = Ids(lc->listSong);
  // Text without a colon and a pack no song belongs to must both leave the list as it was.
  lc->ChangeListSongWeek("no colon here");
  lc->ChangeListSongWeek("absent:a");
  EXPECT_EQ(Ids(lc->listSong), before);
  // The word all replaces the whole list, in the order given, so b songs of other packs vanish and
  // z comes before a.
  lc->ChangeListSongWeek("all:z,a");
  EXPECT_EQ(Ids(lc->listSong), (std::vector<std::string>{"z", "a"}));
}

TEST_F(LevelControllerTest, SecondControllerHandsOverEventsAndLeaves) {
  auto* lc = MakeLevelController(MakeCatalogue({{"a", 0}}));
  auto events = MakeCatalogue({{"e1", 0}});
  events->eventData.eventId = "halloween";
  // The second controller brings its own songs and an event catalogue. Only the events pass to the
  // first; song b never enters its list.
  auto* dup = MakeLevelController(MakeCatalogue({{"b", 0}}), events);
  EXPECT_TRUE(dup->gameObject().IsDestroying());
  EXPECT_EQ(LevelController::ins, lc);
  EXPECT_EQ(lc->eventSongData, events);
  // Destruction completes during the step, and the leaving duplicate must not take away the list
  // that the first controller lent out.
  Step();
  EXPECT_EQ(GameStatic::playingOrder, &lc->listSong) << "the saved state walks the one instance's list";
  lc->EnterEventMode();
  EXPECT_EQ(lc->eventId, "halloween");
  EXPECT_EQ(Ids(lc->listSong), (std::vector<std::string>{"e1"}));
  lc->QuitEventMode();
  EXPECT_EQ(Ids(lc->listSong), (std::vector<std::string>{"a"}));
  Object::Destroy(&lc->gameObject());
  Step();
  // The order is lent as a plain pointer into the controller, so it would dangle if the controller
  // did not clear it on its way out.
  EXPECT_EQ(GameStatic::playingOrder, nullptr) << "no list is lent once the controller is gone";
}

TEST_F(LevelControllerTest, WeekQueries) {
  // The catalogue has four weeks, but the limit of 2 holds both the week count and the list of
  // names to the first two.
  GameConst::MaxWeek = 2;
  auto* lc = MakeLevelController(MakeCatalogue({{"a", 0}, {"b", 1}, {"c", 2}, {"d", 3}}));
  EXPECT_EQ(lc->GetMaxWeekLocal(), 2);
  EXPECT_EQ(lc->GetListWeekName(), (std::vector<std::string>{"Singer a", "Singer b"}));
  lc->currentWeek = 3;
  // Week 3 lies past the two weeks allowed, yet its banner index still falls within 0 and 1.
  EXPECT_EQ(lc->GetWeekBannerIndex(), 1);
}

}  // namespace
}  // namespace nf

namespace nf {
namespace {

// A source that is ready at once and answers two keys: one becomes the week order, the other the
// hard difficulty. Other keys get the caller's default.
struct FixedSource : RemoteConfigSource {
  bool IsReady() const override { return true; }
  std::string GetValue(const std::string& key, const std::string& def) const override {
    if (key == "SDWEEKSRT") return "21";
    if (key == "DGDMODE") return "2";
    return def;
  }
};

// The remote values reach the list and the difficulty whether the remote
// configuration starts before or after the level controller.
TEST_F(LevelControllerTest, RemoteConfigurationReshapesTheList) {
  for (bool configFirst : {true, false}) {
    SCOPED_TRACE(configFirst ? "configuration first" : "controller first");
    // Without these resets the order left by the first round would make the second pass even if no
    // remote value arrived.
    GameConst::ResetToDefaults();
    Prefs::DeleteAll();
    // The factory must be in place before the configuration component is added, whichever of the
    // two starts first.
    RemoteConfig::sourceFactory = [] { return std::make_unique<FixedSource>(); };
    if (configFirst) SceneObject::Create("rc")->AddComponent<RemoteConfig>();
    auto* lc = MakeLevelController(MakeCatalogue({{"a", 0}, {"b", 1}}));
    if (!configFirst) SceneObject::Create("rc")->AddComponent<RemoteConfig>();
    Step(3);
    EXPECT_EQ(GameConst::WeekOrder, 21);
    // The order 21 places week 1 before week 0, so b comes ahead of a.
    EXPECT_EQ(Ids(lc->listSong), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(lc->gameDifficultMode, LevelController::DifficultMode::hard);
    Object::DestroyImmediate(&lc->gameObject());
    // Both objects go, so that the next round really starts from nothing, and the factory is
    // cleared so that later tests do not get this source.
    Object::DestroyImmediate(&RemoteConfig::ins->gameObject());
    RemoteConfig::sourceFactory = nullptr;
  }
}

}  // namespace
}  // namespace nf
