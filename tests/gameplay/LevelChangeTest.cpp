// Leaving a match: the way home, the unlock of the next song, the boost offer
// after a replay, and the small end-of-match pieces that keep state.
#include "MatchEndFixture.h"

#include "audio/MusicPlayer.h"
#include "audio/RhythmData.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "foundation/GameStatic.h"
#include "foundation/StringUtils.h"
#include "gameplay/BoostItem.h"
#include "gameplay/GameOverController.h"
#include "gameplay/TutorialController.h"
#include "gameplay/ZELGameResult.h"
#include "gameplay/harness/TestMap.h"
#include "support/SongFixtures.h"

namespace nf::test {
namespace {

using Mode = LevelController::GameMode;

TEST_F(MatchEndTest, HomeGoesToTheSceneOfTheMode) {
  struct Case {
    Mode mode;
    std::string eventId;
    bool eventSceneExists;
    std::string expected;
  } cases[] = {
      {Mode::StoryMode, "", false, "Home"},
      {Mode::FreePlay, "", false, "LevelSelect"},
      {Mode::EventMode, "halloween", true, "halloween"},
      // A missing event scene must not leave the loading screen up.
      {Mode::EventMode, "halloween", false, "Home"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    SceneManager::Register("Home", [] {});
    SceneManager::Register("LevelSelect", [] {});
    if (c.eventSceneExists) SceneManager::Register(c.eventId, [] {});
    GameController& gc = Load(false, "testsong", c.mode);
    lc->gameMode = c.mode;
    lc->eventId = c.eventId;
    std::vector<std::string> loaded;
    SceneManager::sceneLoaded().Add([&](const std::string& s) { loaded.push_back(s); }, this);
    gc.GoToHome();
    gc.GoToHome();  // a second tap changes nothing
    Step(120);
    SceneManager::sceneLoaded().RemoveAll(this);
    EXPECT_EQ(loaded, std::vector<std::string>{c.expected}) << c.eventId << " " << static_cast<int>(c.mode);
    EXPECT_EQ(Log::Contains("Event scene not found", LogLevel::Error), !c.eventId.empty() && !c.eventSceneExists);
  }
}

// A won song loads the next match ahead and holds it. Leaving for the menus
// instead must not leave that load in the queue: the menus' own scene
// changes (START on Home, BACK on the list, QUIT on the event) wait behind
// it, and the loading screen stays at 99% for good.
TEST_F(MatchEndTest, AWonMatchLeftForTheMenusHoldsUpNoLaterSceneChange) {
  struct Case {
    Mode mode;
    std::string eventId;
    std::string menu;  // the scene the match returns to
  } cases[] = {{Mode::StoryMode, "", "Home"}, {Mode::FreePlay, "", "LevelSelect"}, {Mode::EventMode, "fest", "fest"}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    for (const char* s : {"Home", "LevelSelect", "fest", "ModeSelect2"}) SceneManager::Register(s, [] {});
    GameController& gc = Load(true);
    ASSERT_TRUE(StepUntil([&] { return gc.isFinished(); })) << c.menu;
    lc->gameMode = c.mode;  // decides where Home leads
    lc->eventId = c.eventId;
    ASSERT_TRUE(gc.isWon());
    ASSERT_NE(gc.nextSceneLoad(), nullptr) << "the next match is loaded ahead";
    gc.GoToHome();
    ASSERT_TRUE(StepUntil([&] { return SceneManager::GetActiveSceneName() == c.menu; }, 600)) << c.menu;
    // The menu's next change, as a scene controller makes it.
    auto op = SceneManager::LoadSceneAsync("ModeSelect2");
    ASSERT_NE(op, nullptr);
    op->allowSceneActivation = false;
    Step(10);
    op->allowSceneActivation = true;
    EXPECT_TRUE(StepUntil([&] { return op->isDone(); }, 60)) << "the change from " << c.menu << " never ended";
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "ModeSelect2") << c.menu;
  }
}

// The harness starts the story's first song on that song's stage; the song
// after it ("Skip tutorial", or the next of the week) brings its own stage,
// singers and count-down.
TEST_F(MatchEndTest, TheSongAfterADirectStartPlaysOnItsOwnStage) {
  RegisterWarmupStage();
  SceneObject* h = SceneObject::Create("TestMap");
  Object::DontDestroyOnLoad(h);
  h->AddComponent<TestMap>()->mapData = "warmup";
  auto on = [](const char* id) {
    GameController* gc = GameController::THIS;
    return gc && gc->songID == id && gc->mapData ? gc : nullptr;
  };
  ASSERT_TRUE(StepUntil([&] { return on("warmup") != nullptr; }, 120));
  EXPECT_EQ(lc->gameMode, Mode::StoryMode);
  EXPECT_EQ(on("warmup")->mapData->myPlayer.get(), nullptr);  // the warm-up stage has no singers
  on("warmup")->NextLevel();
  ASSERT_TRUE(StepUntil([&] { return on("testsong") != nullptr; }, 60 * 10));
  GameController& next = *on("testsong");
  ASSERT_NE(next.mapData->myPlayer.get(), nullptr) << "the next song's own stage and singers";
  EXPECT_EQ(next.mapData->myPlayer->gameObject().name, "me");
  EXPECT_TRUE(StepUntil([&] { return next.isPlaying(); })) << "its count-down runs and the song starts";
}

// A level jump of the level control reloads the running match on the song it
// jumped to (app/ hands the reload over); with no match it reloads nothing.
TEST_F(MatchEndTest, ALevelJumpReloadsTheRunningMatchOnItsSong) {
  LevelController::reloadMatchScene = &GameScene::ReloadRunningMatch;
  GameScene::ReloadRunningMatch();
  Step();
  EXPECT_EQ(GameController::THIS, nullptr) << "no match, no reload";
  MakeSavedStateHub();
  RegisterWarmupStage();
  Load(false, "testsong");
  LevelController::ChangeLevelId("warmup");
  EXPECT_TRUE(StepUntil([] { return GameController::THIS && GameController::THIS->songID == "warmup"; }, 120));
  LevelController::reloadMatchScene = nullptr;
}

TEST_F(MatchEndTest, NextSongIsUnlockedOnlyInStoryModeOutsideATrial) {
  struct Case {
    Mode mode;
    bool tryWeek;
    bool unlocked;
  } cases[] = {{Mode::StoryMode, false, true}, {Mode::StoryMode, true, false}, {Mode::FreePlay, false, false}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    GameStatic* state = MakeSavedStateHub();
    RegisterWarmupStage();
    lc->StartGame(c.mode, "warmup", c.tryWeek);
    SceneManager::LoadScene(GameScene::SCENE_GAME);
    Step(2);
    ASSERT_NE(GameController::THIS, nullptr);
    state->setSongStatus("testsong", 0);  // whatever the start-up unlocks granted
    GameController::THIS->NextLevel();
    EXPECT_EQ(state->isSongUnlock("testsong"), c.unlocked) << static_cast<int>(c.mode) << " " << c.tryWeek;
  }
}

// After the replay button the held match waits for the boost offer, unless a
// health boost is already on.
TEST_F(MatchEndTest, ReplayAfterGameOverOffersBoostsUnlessOneIsOn) {
  for (bool boosted : {false, true}) {
    TearDown();
    SetUp();
    GameController& gc = Load();
    GameOverController* over = gc.gameUI->gGameOver->GetComponent<GameOverController>();
    ASSERT_NE(over, nullptr);
    SceneObject* offer = nullptr;
    for (SceneObject* child : gc.gameUI->gGameOver->children())
      if (child->name == "ItemBoostUseAuto") offer = child;
    ASSERT_NE(offer, nullptr);
    offer->SetActive(false);
    over->isReplayPress = true;
    lc->isBoostHealth = boosted;
    gc.NextLevelCorFinish();
    EXPECT_EQ(offer->activeSelf(), !boosted) << boosted;
    ASSERT_EQ(gc.nextSceneLoad() != nullptr, boosted) << boosted;
    if (boosted) {
      EXPECT_TRUE(gc.nextSceneLoad()->allowSceneActivation);
    }
    // Taking the offer (or leaving it) lets the held match start.
    over->ContinueReplay();
    ASSERT_NE(gc.nextSceneLoad(), nullptr);
    EXPECT_TRUE(gc.nextSceneLoad()->allowSceneActivation);
  }
}

TEST_F(MatchEndTest, FailedBoostAdvertKeepsTheMarkOfAnEarlierBoost) {
  SceneObject* o = SceneObject::Create("BoostHealth");
  BoostItem* item = o->AddComponent<BoostItem>();
  item->boostType = BoostItem::BoostType::SpeedUp;
  item->gInUse = SceneObject::Create("InUse", o);
  Step();
  EXPECT_FALSE(item->gInUse->activeSelf());
  struct Press {
    AdOutcome outcome;
    bool on;
  } presses[] = {{AdOutcome::Fail, false}, {AdOutcome::Earn, true}, {AdOutcome::Fail, true}, {AdOutcome::Skip, true}};
  for (const Press& s : presses) {
    outcome = s.outcome;
    item->OnBtnClick();
    EXPECT_EQ(item->gInUse->activeSelf(), s.on) << static_cast<int>(s.outcome);
    EXPECT_EQ(lc->isBoostSpeedUp, s.on);
  }
}

TEST_F(MatchEndTest, LeavingTheTutorialEarlyShowsTheOpponentNotesAgain) {
  GameConst::TutorialOpponentNotes = 1;
  SceneObject* o = SceneObject::Create("Tutorial");
  o->AddComponent<TutorialController>();
  Step();
  EXPECT_EQ(GameConst::TutorialOpponentNotes, 0);
  Object::Destroy(o);
  Step();
  EXPECT_EQ(GameConst::TutorialOpponentNotes, 1);
}

// Cut-scene parts without timing data (no clip, a state that never moves)
// last no time instead of holding the match for ever.
TEST_F(MatchEndTest, TimelessOpeningPartsDoNotHoldTheMatch) {
  stageExtras = [&](SceneObject& root, MapData& md) {
    const char* controllers[] = {
        R"({"clips":{},"states":[]})",
        R"({"clips":{"c":{"frames":["a","b"],"fps":10,"loop":false}},"states":[{"name":"s","clip":"c","speed":0}]})",
    };
    for (const char* json : controllers) {
      SceneObject* o = SceneObject::Create("part", &root);
      o->SetActive(false);
      o->AddComponent<Animator>()->SetController(AnimatorController::Parse(json));
      md.listStartAnimation.push_back(o);
    }
  };
  GameController& gc = Load();
  Step(10);
  EXPECT_TRUE(gc.isAnimationDone());
  EXPECT_TRUE(gc.isGameStarted);
}

// A generated song's music is loaded before the match and reports at once;
// the stage's opening still runs first, and the match starts after it.
TEST_F(MatchEndTest, AGeneratedSongStartsAfterTheStagesOpening) {
  stageExtras = [&](SceneObject& root, MapData& md) {
    SceneObject* o = SceneObject::Create("opening", &root);
    o->SetActive(false);
    o->AddComponent<Animator>()->SetController(AnimatorController::Parse(
        R"({"clips":{"c":{"frames":["a","b"],"fps":2,"loop":false}},"states":[{"name":"s","clip":"c","speed":1}]})"));
    md.listStartAnimation.push_back(o);
  };
  auto rhythm = std::make_shared<BeatSift::RhythmData>();
  rhythm->AddTrack(std::vector<BeatSift::Beat>{{0, 0.5f, 120}, {0.5f, 0.5f, 120}});
  rhythm->AddTrack(std::vector<BeatSift::Onset>{{2, 1, 1}});
  lc->customSongData = rhythm;
  lc->customAudioClip = AudioClip::Create("mine", PcmData(static_cast<size_t>(songSeconds * 48000) * 2, 0.f));
  GameController& gc = Load();
  Step(30);
  EXPECT_FALSE(gc.isAnimationDone());
  EXPECT_FALSE(gc.isGameStarted) << "the match began under the opening";
  EXPECT_TRUE(StepUntil([&] { return gc.isGameStarted; }, 120));
  EXPECT_TRUE(gc.isAnimationDone());
  lc->ResetCustomSong();
}

// An event keeps its bests apart from free play; the result shows the event's.
TEST_F(MatchEndTest, ResultShowsTheBestOfTheEvent) {
  GameStatic::saveHighScore("testsong", 1);
  GameStatic::saveHighScore("halloweentestsong", 98765432);
  GameController& gc = Load(true);
  lc->eventId = "halloween";
  ASSERT_TRUE(StepUntil([&] { return gc.isFinished(); }));
  ASSERT_TRUE(gc.isWon());
  ASSERT_LT(gc.score(), 98765432);
  Step(60 * 6);
  Text* lines = gc.gameUI->gGameResult->GetComponent<ZELGameResult>()->txtResult;
  ASSERT_NE(lines, nullptr);
  EXPECT_NE(lines->text.find("High score: " + StringUtils::getNumberDot(98765432)), std::string::npos) << lines->text;
}

// A count-down started while one runs replaces it: the old one must not hide
// the figures half-way through the new one.
TEST_F(MatchEndTest, NewCountDownReplacesTheRunningOne) {
  GameController& gc = Load();
  ASSERT_TRUE(StepUntil([&] { return gc.isPlaying(); }, 600));
  ASSERT_NE(gc.gameUI->gStartGameCountDown, nullptr);
  gc.gameUI->StartGameCount();
  Step(60);
  gc.gameUI->StartGameCount();
  Step(96);  // 2.6 s after the first start, 1.6 s into the second
  EXPECT_TRUE(gc.gameUI->gStartGameCountDown->activeSelf());
  Step(60);
  EXPECT_FALSE(gc.gameUI->gStartGameCountDown->activeSelf());
}

// Two unhit notes in a row silence the vocals. Notes are pooled, so a link to
// the note before counts only while that note still links back.
TEST_F(MatchEndTest, VocalsGoQuietOnlyAfterTheRealNoteBefore) {
  GameController& gc = Load();
  ASSERT_NE(gc.musicController, nullptr);
  MusicPlayer* player = gc.musicController->musicPlayer;
  ASSERT_NE(player, nullptr);
  if (!player->audioSourceVoice) player->audioSourceVoice = SceneObject::Create("voice")->AddComponent<AudioSource>();
  struct Case {
    const char* name;
    bool linksBack;
    bool previousTouched;
    bool muted;
  } cases[] = {{"unhit pair", true, false, true},
               {"note before re-used for another note", false, false, false},
               {"note before was hit", true, true, false}};
  for (const Case& c : cases) {
    auto make = [](const char* name) {
      SceneObject* o = SceneObject::Create(name);
      o->SetActive(false);
      return o->AddComponent<BoxBase>();
    };
    BoxBase* before = make("before");
    BoxBase* note = make("note");
    BoxBase* other = make("other");
    note->previousBox = Handle<BoxBase>(before);
    before->nextBox = Handle<BoxBase>(c.linksBack ? note : other);
    before->isTouched = c.previousTouched;
    player->audioSourceVoice->volume = 1;
    gc.FocusOnCrossingNote(*note);
    EXPECT_EQ(player->audioSourceVoice->volume == 0, c.muted) << c.name;
  }
}

}  // namespace
}  // namespace nf::test
