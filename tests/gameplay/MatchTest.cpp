// Whole matches on a tiny stage and chart, driven by scripted touches.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>

#include "audio/RhythmData.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "foundation/GameConst.h"
#include "foundation/PlayerSettings.h"
#include "gameplay/BoxBase.h"
#include "gameplay/Character.h"
#include "gameplay/GameController.h"
#include "gameplay/GameScene.h"
#include "gameplay/GameUI.h"
#include "gameplay/HealthBar.h"
#include "gameplay/MapData.h"
#include "gameplay/MusicController.h"
#include "gameplay/TouchEffect.h"
#include "gameplay/harness/Autoplay.h"
#include "gameplay/harness/MatchJob.h"
#include "gameplay/match/GeneratedChart.h"
#include "gameplay/match/MatchParts.h"
#include "level/LevelController.h"
#include "songs/NoteMappingData.h"
#include "support/TestEngine.h"
#include "ui/TimeCountDown.h"

namespace nf {
namespace {

// A chart of `count` notes, one every `gap` seconds from `first`, cycling the
// lanes; `opponentEvery` > 0 gives every n-th note to the opponent; notes are
// `length` long (only every n-th one with `longEvery` > 0) and carry `tag`.
std::string Chart(int count, float first, float gap, int opponentEvery = 0, float length = 0,
                  const std::string& tag = "", int longEvery = 0) {
  std::string groups;
  for (int i = 0; i < count; ++i) {
    bool player = opponentEvery <= 0 || (i + 1) % opponentEvery != 0;
    std::string t = std::to_string(first + gap * static_cast<float>(i));
    std::string lane = std::to_string(i % 4);
    float len = longEvery <= 0 || (i + 1) % longEvery == 0 ? length : 0.f;
    std::string tagged = tag.empty() ? "" : R"("note_tag":")" + tag + R"(",)";
    if (!groups.empty()) groups += ",";
    groups += R"([{"num":1,"note_id":)" + lane + "," + tagged + R"("mustHitSection":)" + (player ? "true" : "false") +
              R"(,"length":)" + std::to_string(len) + R"(,"size_y":1.6,"start_time":)" + t +
              R"(,"notes":[{"note_id":)" + lane + R"(,"start_time":)" + t + R"(,"vol":1,"length":0}]}])";
  }
  return R"({"songName":"Test","singer":"T","bpm":120,"speed_offset":0,"num_note":)" + std::to_string(count) +
         R"(,"min_length":0,"track_1":[{"start_time":0,"end_time":99000,"speed":1,"notes":[)" + groups + "]}]}";
}

// A singer that counts what the match asked of it.
class CountingSinger : public Character {
 public:
  int sings = 0, holdStarts = 0, holdEnds = 0, misses = 0;
  void Sing(int pose) override {
    ++sings;
    Character::Sing(pose);
  }
  void SingLongStart(int pose) override {
    ++holdStarts;
    Character::SingLongStart(pose);
  }
  void SingLongEnd(int pose) override {
    ++holdEnds;
    Character::SingLongEnd(pose);
  }
  void MissNote(int pose) override {
    ++misses;
    Character::MissNote(pose);
  }
};
CountingSinger& Counted(Character* c) { return *static_cast<CountingSinger*>(c); }

// Touches for the next frame, injected before the match controller updates
// (the object is made before the game scene).
class Fingers : public Component {
 public:
  struct Event {
    int finger;
    Vec2 at;
    TouchPhase phase;
  };
  std::vector<Event> queued;

 protected:
  void Update() override {
    for (const Event& e : queued) Input::SimulateTouch(e.finger, e.at, e.phase);
    queued.clear();
  }
};

class MatchTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    GameConst::ResetToDefaults();
    GameController::notDie = false;
    SceneObject* o = SceneObject::Create("LevelController");
    lc = o->AddComponent<LevelController>();
    lc->songData = SongData::FromJson(R"({"listSong":[
      {"id":"warmup","songName":"Warm","hasVocal":false,"week":0},
      {"id":"testsong","songName":"Test","hasVocal":false,"week":0}]})");
    lc->UpdateListSong();
    Templates::Register("maps/testsong", [this](SceneObject& root) {
      MapData* md = root.AddComponent<MapData>();
      md->noteDatas = {chart, chart, chart};
      md->musicInst = AudioClip::Create("testsong_Inst", PcmData(static_cast<size_t>(songSeconds * 48000) * 2, 0.f));
      md->myPlayer = SceneObject::Create("me", &root)->AddComponent<CountingSinger>();
      md->opPlayer = SceneObject::Create("op", &root)->AddComponent<CountingSinger>();
      md->textScoreBonusEffect = root.AddComponent<TextScoreBonusEffect>();
      md->enemyDamage = enemyDamage;
      md->noteMappingData = noteMapping;
    });
    GameScene::Register();
    SceneObject* f = SceneObject::Create("Fingers");
    Object::DontDestroyOnLoad(f);
    fingers = f->AddComponent<Fingers>();
  }
  void Touch(int finger, Vec2 at, TouchPhase phase) {
    fingers->queued.push_back({finger, at, phase});
    Step();
  }
  void TearDown() override {
    Templates::ClearRegistry();
    test::EngineTest::TearDown();
  }

  // Loads the game scene and steps until the match controller has its stage.
  GameController& Load(bool withAutoplay = false, float offsetMs = 0) {
    if (withAutoplay) {
      SceneObject* o = SceneObject::Create("Autoplay");
      Object::DontDestroyOnLoad(o);
      o->AddComponent<Autoplay>()->offsetMs = offsetMs;
    }
    lc->StartGame(LevelController::GameMode::FreePlay, "testsong", false);
    SceneManager::LoadScene(GameScene::SCENE_GAME);
    Step(2);
    EXPECT_NE(GameController::THIS, nullptr);
    return *GameController::THIS;
  }
  // Steps until the match has ended (or the frame budget runs out).
  void PlayToEnd(GameController& gc, int maxFrames = 60 * 60) {
    for (int i = 0; i < maxFrames && !gc.isFinished(); ++i) Step();
  }
  void StepUntilPlaying(GameController& gc, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !gc.isPlaying(); ++i) Step();
  }
  Vec2 LaneScreen(GameController& gc, int lane) {
    Vec3 w{gc.defaulBoxPos[static_cast<size_t>(lane)]->position().x, gc.TapLineY(), 0};
    return gc.mainCamera->WorldToScreenPoint(w).xy();
  }

  LevelController* lc = nullptr;
  Fingers* fingers = nullptr;
  std::string chart = Chart(8, 1.0f, 0.5f);
  float songSeconds = 6;
  float enemyDamage = 0;
  std::shared_ptr<NoteMappingData> noteMapping;
};

TEST_F(MatchTest, AutoplayWinsWithEveryNotePerfect) {
  GameController& gc = Load(true);
  PlayToEnd(gc);
  ASSERT_TRUE(gc.isFinished());
  EXPECT_TRUE(gc.isWon());
  EXPECT_EQ(gc.perfectCount(), 8);
  EXPECT_EQ(gc.missCount() + gc.goodCount() + gc.coolCount() + gc.badCount(), 0);
  EXPECT_FLOAT_EQ(gc.GetAccuracy(), 100.f);
  // Normal difficulty: a perfect with streak s scores (s + 2) + 1 + 1.
  int expected = 0;
  for (int s = 1; s <= 8; ++s) expected += s + 4;
  EXPECT_EQ(gc.score(), expected);
  EXPECT_EQ(gc.judgedPlayerNotes(), 8);
}

TEST_F(MatchTest, AutoplayOffsetsLandInTheirBands) {
  struct Case {
    float offsetMs;
    JudgeType want;
  } cases[] = {{30, JudgeType::PERFECT}, {-30, JudgeType::PERFECT}, {78, JudgeType::GOOD},
               {-78, JudgeType::GOOD},   {103, JudgeType::COOL},    {-103, JudgeType::COOL}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    GameController& gc = Load(true, c.offsetMs);
    PlayToEnd(gc);
    int counts[4] = {gc.perfectCount(), gc.goodCount(), gc.coolCount(), gc.badCount()};
    EXPECT_EQ(counts[static_cast<int>(c.want)], 8)
        << "offset " << c.offsetMs << " perfect " << gc.perfectCount() << " good " << gc.goodCount() << " cool "
        << gc.coolCount() << " bad " << gc.badCount() << " miss " << gc.missCount();
  }
}

TEST_F(MatchTest, NobodyTouchingLosesWhenHealthRunsOut) {
  chart = Chart(20, 1.0f, 0.25f);
  GameConst::MaxRevivals = 0;  // no revival offer: the loss ends the match
  GameController& gc = Load();
  PlayToEnd(gc);
  ASSERT_TRUE(gc.isFinished());
  EXPECT_FALSE(gc.isWon());
  EXPECT_EQ(gc.gameState, GameState::GAME_OVER);
  EXPECT_EQ(gc.healthBar->currentHealth, 0);
  // 15 health, 2 per miss: the eighth miss empties the bar.
  EXPECT_EQ(gc.missCount(), 8);
  EXPECT_EQ(gc.score(), 0);
}

TEST_F(MatchTest, NotDieKeepsHealthButCountsMisses) {
  GameController::notDie = true;
  GameController& gc = Load();
  PlayToEnd(gc);
  EXPECT_TRUE(gc.isWon());
  EXPECT_EQ(gc.missCount(), 8);
  EXPECT_EQ(gc.healthBar->currentHealth, 15);
  GameController::notDie = false;
}

TEST_F(MatchTest, CountDownThenNotesThenMusic) {
  GameController& gc = Load();
  // Wait for the audio load and the start gate.
  for (int i = 0; i < 30 && !gc.isGameStarted; ++i) Step();
  ASSERT_TRUE(gc.isGameStarted);
  float delay = std::fabs(3.f - gc.timeMoving());
  int frames = 0;
  while (!gc.isPlaying() && frames < 600) {
    Step();
    ++frames;
  }
  EXPECT_NEAR(frames / 60.f, delay, 3 / 60.f);
  EXPECT_EQ(gc.musicController->GetCurrentTimePlay(), 0.f);
  Step(static_cast<int>(gc.timeMoving() * 60) + 3);
  EXPECT_GT(gc.musicController->GetCurrentTimePlay(), 0.f);
  EXPECT_EQ(gc.gameUI->countDowns, 1);
}

TEST_F(MatchTest, StartGateWaitsForBothTheOpeningAndTheAudio) {
  GameController& gc = Load();
  for (int i = 0; i < 30 && !gc.isGameStarted; ++i) Step();
  // Replay the gate by hand in both orders on a fresh start.
  for (bool animationFirst : {true, false}) {
    gc.isGameStarted = false;
    gc.gameUI->countDowns = 0;
    Step(400);  // let the running count-down finish
    gc.gameUI->countDowns = 0;
    gc.gameState = GameState::PREPARING;
    gc.isGameStarted = false;
    gc.parts().cutScenes.isAnimationDone = false;
    gc.musicController->SetCanStartGame(false);
    if (animationFirst) {
      gc.parts().cutScenes.isAnimationDone = true;
      gc.startGame(1);
      EXPECT_FALSE(gc.isGameStarted);
      gc.musicController->SetCanStartGame(true);
      gc.startGame(1);
    } else {
      gc.musicController->SetCanStartGame(true);
      gc.startGame(1);
      EXPECT_FALSE(gc.isGameStarted);
      gc.parts().cutScenes.isAnimationDone = true;
      gc.startGame(1);
    }
    EXPECT_TRUE(gc.isGameStarted);
    gc.startGame(1);  // a late second report starts nothing more
    Step(2);
    EXPECT_EQ(gc.gameUI->countDowns, 1) << (animationFirst ? "animation first" : "audio first");
  }
}

TEST_F(MatchTest, PauseDuringCountDownAndResume) {
  GameController& gc = Load();
  for (int i = 0; i < 30 && !gc.isGameStarted; ++i) Step();
  Step(10);
  gc.PauseGame();
  EXPECT_EQ(gc.gameState, GameState::PAUSE);
  Step(400);
  EXPECT_EQ(gc.gameState, GameState::PAUSE);
  EXPECT_EQ(gc.musicController->GetCurrentTimePlay(), 0.f);
  gc.ResumeGame();
  EXPECT_EQ(gc.gameState, GameState::PREPARING);
  StepUntilPlaying(gc);
  EXPECT_TRUE(gc.isPlaying());
  // Mid-song pause keeps the music where it stopped and resumes after 3 s.
  Step(120);
  gc.PauseGame();
  float at = gc.musicController->GetCurrentTimePlay();
  Step(60);
  EXPECT_FLOAT_EQ(gc.musicController->GetCurrentTimePlay(), at);
  gc.ResumeGame();
  Step(170);
  EXPECT_FALSE(gc.isPlaying());
  Step(20);
  EXPECT_TRUE(gc.isPlaying());
}

TEST_F(MatchTest, WrongTapInEmptyLaneCostsHealthAndStreak) {
  GameController& gc = Load();
  StepUntilPlaying(gc);
  int health = gc.healthBar->currentHealth;
  Touch(5, LaneScreen(gc, 3), TouchPhase::Began);
  Touch(5, LaneScreen(gc, 3), TouchPhase::Ended);
  EXPECT_EQ(gc.missCount(), 1);
  EXPECT_EQ(gc.healthBar->currentHealth, health - 2);
  EXPECT_EQ(Counted(gc.mapData->myPlayer).misses, 1);
  // A press above the middle of the screen is no tap at all.
  Vec2 high = gc.mainCamera->WorldToScreenPoint({gc.defaulBoxPos[3]->position().x, 1.0f, 0}).xy();
  Touch(6, high, TouchPhase::Began);
  EXPECT_EQ(gc.missCount(), 1);
}

TEST_F(MatchTest, OpponentNotesSingThemselvesAndScoreNothing) {
  chart = Chart(8, 1.0f, 0.5f, 2);  // every second note is the opponent's
  enemyDamage = 1;
  GameController& gc = Load(true);
  PlayToEnd(gc);
  EXPECT_TRUE(gc.isWon());
  EXPECT_EQ(gc.perfectCount(), 4);
  EXPECT_EQ(gc.missCount(), 0);
  EXPECT_EQ(Counted(gc.mapData->opPlayer).sings, 4);
  EXPECT_EQ(Counted(gc.mapData->myPlayer).sings, 4);
  // 15 + 4 hits - 4 opponent notes x 2.
  EXPECT_EQ(gc.healthBar->currentHealth, 11);
}

TEST_F(MatchTest, HeldLongNoteScoresByLengthAndHeals) {
  chart = Chart(2, 1.0f, 1.5f, 0, 0.5f);  // 0.5 s x 8 units/s = 4 units: long notes
  GameController& gc = Load(true);
  PlayToEnd(gc);
  EXPECT_TRUE(gc.isWon());
  EXPECT_EQ(gc.perfectCount(), 2);
  EXPECT_EQ(Counted(gc.mapData->myPlayer).holdStarts, 2);
  EXPECT_EQ(Counted(gc.mapData->myPlayer).holdEnds, 2);
  // ceil(4 / 1.6) + bonus (3, then 4) + normal difficulty 1.
  EXPECT_EQ(gc.score(), (3 + 3 + 1) + (3 + 4 + 1));
  // 15 + 1 per hit + calculateLength(4) - 1 = 1 per hold.
  EXPECT_EQ(gc.healthBar->currentHealth, 19);
}

TEST_F(MatchTest, TouchEffectGoesBackToItsPoolAfterItsOwnTime) {
  for (float keep : {0.2f, 0.45f}) {
    TearDown();
    SetUp();
    Templates::Register("effects/touch", [keep](SceneObject& root) { root.AddComponent<TouchEffect>()->time = keep; });
    GameController& gc = Load(true);
    // Frames each effect object spends in use, from the first perfect on.
    int inUseFrames = 0;
    bool started = false;
    for (int i = 0; i < 60 * 20 && !gc.isFinished(); ++i) {
      Step();
      bool used = !gc.touchEffectPool().usedObjects.empty();
      if (used) started = true;
      if (started && used) ++inUseFrames;
      if (started && !used) break;
    }
    ASSERT_TRUE(started);
    EXPECT_NEAR(inUseFrames / 60.f, keep, 1.5f / 60) << keep;
    // Reused, not rebuilt: one object serves every hit 0.5 s apart.
    PlayToEnd(gc);
    EXPECT_EQ(gc.touchEffectPool().usedObjects.size() + gc.touchEffectPool().freeObjects.size(), 1u);
  }
}

TEST_F(MatchTest, ReceptorsPlayTheirFramesOnHitsAndHolds) {
  chart = Chart(2, 1.0f, 1.5f, 0, 0.5f);  // two long notes, lanes 0 and 1
  Templates::Register("notes/default-taparea", [](SceneObject& root) {
    for (int i = 0; i < 4; ++i) {
      SceneObject* r = SceneObject::Create("Receptor" + std::to_string(i), &root);
      r->AddComponent<ImageAnimate>()->autoPlay = false;
    }
  });
  GameController& gc = Load(true);
  ImageAnimate* lane0 = gc.listTouchEffect()[0]->GetComponent<ImageAnimate>();
  bool loopedWhileHeld = false;
  for (int i = 0; i < 60 * 20 && !gc.isFinished(); ++i) {
    Step();
    if (lane0->isPlaying && lane0->isLoop) loopedWhileHeld = true;
  }
  EXPECT_TRUE(loopedWhileHeld);
  EXPECT_FALSE(lane0->isPlaying) << "stopped when the hold ended";
  EXPECT_EQ(gc.perfectCount(), 2);
}

// A generated song: beats every 0.5 s, an onset a quarter beat after each.
std::shared_ptr<BeatSift::RhythmData> Rhythm(float seconds, float nanEvery = 0) {
  auto d = std::make_shared<BeatSift::RhythmData>();
  std::vector<BeatSift::Beat> beats;
  std::vector<BeatSift::Onset> onsets;
  int i = 0;
  for (float t = 0; t < seconds; t += 0.5f, ++i) {
    beats.push_back({t, 0.5f, 120});
    float strength = static_cast<float>((i * 7) % 10);
    if (nanEvery > 0 && i % static_cast<int>(nanEvery) == 0) strength = std::nanf("");
    onsets.push_back({t + 0.125f, 0.05f, strength});
  }
  d->AddTrack(std::move(beats));
  d->AddTrack(std::move(onsets));
  return d;
}

TEST_F(MatchTest, GeneratedSongTakesTurnsEverySixteenBeats) {
  songSeconds = 20;
  GameConst::MinOpponentNoteGap = -100;  // every opponent note shown, to read its look
  struct Case {
    bool swap;
    int switchBeats;
    float nanEvery;
  } cases[] = {{false, 16, 0}, {true, 16, 0}, {false, 0, 3}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    songSeconds = 20;
    GameConst::SideSwitchBeats = c.switchBeats;
    lc->customSongData = Rhythm(songSeconds, c.nanEvery);
    lc->isSwapCharacter = c.swap;
    if (c.swap) lc->GetSong("testsong")->UnlockSwapCharacter();
    GameController::notDie = true;
    GameController& gc = Load();
    EXPECT_EQ(gc.musicController->bpm, 120);
    // Every note box seen on the field, by id: its side and its note id.
    std::map<int, std::pair<bool, int>> seen;
    for (int i = 0; i < 60 * 40 && !gc.isFinished(); ++i) {
      Step();
      for (const auto& h : gc.boxSquarePool().usedObjects)
        if (SceneObject* o = h.get())
          if (BoxBase* b = o->GetComponent<BoxBase>(); b && b->gameObject().activeSelf())
            seen.emplace(b->boxID, std::make_pair(b->isOpponent, b->animIndex));
    }
    ASSERT_TRUE(gc.isFinished());
    ASSERT_GE(seen.size(), 30u);
    // The side changes with the 17th and the 33rd beat (8 s, 16 s): the
    // first 16 onsets lie on one side, the next 16 on the other.
    bool firstSide = seen.begin()->second.first;
    EXPECT_EQ(firstSide, c.swap) << "the player sings first unless the sides are swapped";
    int flips = 0;
    bool last = firstSide;
    for (const auto& [id, look] : seen) {
      if (look.first != last) ++flips;
      last = look.first;
      EXPECT_GE(look.second, 0);
      EXPECT_LT(look.second, look.first != c.swap ? 8 : 4) << "note id range by side";
    }
    if (c.switchBeats == 0)
      EXPECT_EQ(flips, 0);
    else
      EXPECT_EQ(flips, 2) << "player, opponent, player over 20 s";
    lc->customSongData.reset();
    lc->isSwapCharacter = false;
    GameController::notDie = false;
  }
}

// Dense onsets of one strength (all wanting one lane) and a long frame that
// spawns several at once: each note stands at its own time's height, no two
// notes of a lane come too close to tell apart, and autoplay presses every
// one at its time.
TEST_F(MatchTest, AutoplayPlaysEveryGeneratedNotePerfectThroughALongFrame) {
  songSeconds = 8;
  auto rhythm = std::make_shared<BeatSift::RhythmData>();
  std::vector<BeatSift::Beat> beats;
  std::vector<BeatSift::Onset> onsets;
  for (float t = 0; t < songSeconds; t += 0.5f) beats.push_back({t, 0.5f, 120});
  for (float t = 2; t < songSeconds; t += 0.11f) onsets.push_back({t, 0.11f, 5});
  rhythm->AddTrack(std::move(beats));
  rhythm->AddTrack(std::move(onsets));
  lc->customSongData = rhythm;
  GameController& gc = Load(true);
  StepUntilPlaying(gc);
  auto& clock = dynamic_cast<FixedClock&>(engine->platform().clock());
  // A hitch just as the first notes come into the horizon, well before any is due.
  for (int i = 0; i < 600 && gc.parts().spawner.spawnUntilTime < 2.02f; ++i) Step();
  ASSERT_LT(gc.musicController->GetCurrentTimePlay() + 0.25f, 2);
  clock.SetStep(0.25);
  Step();
  clock.SetStep(1.0 / 60);
  PlayToEnd(gc);
  ASSERT_TRUE(gc.isWon());
  const std::vector<GeneratedNote>& notes = gc.parts().spawner.customChart();
  ASSERT_GT(notes.size(), 20u);
  std::array<float, 4> last{-9, -9, -9, -9};
  for (const GeneratedNote& n : notes) {
    auto lane = static_cast<size_t>(n.noteId % 4);
    EXPECT_GE(n.time - last[lane], GeneratedChartRules{}.minLaneGap - 1e-4f) << n.time;
    last[lane] = n.time;
  }
  EXPECT_EQ(gc.missCount(), 0);
  EXPECT_EQ(gc.perfectCount(), static_cast<int>(notes.size())) << "every note, and nothing but the notes";
  lc->customSongData.reset();
}

TEST_F(MatchTest, TaggedLongNotesAreHeldAndEachLookKeepsItsOwnPool) {
  // Lanes 0-3, every note tagged, the second and fourth held (0.5 s x 8 units/s).
  chart = Chart(4, 1.0f, 1.5f, 0, 0.5f, "fire", 2);
  songSeconds = 8;  // the last hold ends before the song
  noteMapping = std::make_shared<NoteMappingData>();
  for (int id = 0; id < 4; ++id)
    noteMapping->listNotePrefab.push_back({id, "fire", "notes/fire-short", "notes/fire-long", false, 0});
  Templates::Register("notes/fire-short", [](SceneObject& root) { root.AddComponent<BoxBase>(); });
  Templates::Register("notes/fire-long", [](SceneObject& root) {
    root.AddComponent<BoxBase>();
    SceneObject::Create("hold-body", &root);
  });
  GameController& gc = Load(true);
  PlayToEnd(gc);
  EXPECT_TRUE(gc.isWon());
  EXPECT_EQ(gc.perfectCount(), 4);
  EXPECT_EQ(Counted(gc.mapData->myPlayer).holdStarts, 2);
  EXPECT_EQ(Counted(gc.mapData->myPlayer).holdEnds, 2);
  // 15 + 1 per hit + 1 for each hold kept over its 4 units.
  EXPECT_EQ(gc.healthBar->currentHealth, 21);
  // A short note's object never comes back as a long one, nor the reverse.
  for (bool isLong : {false, true}) {
    std::string look = isLong ? "notes/fire-long" : "notes/fire-short";
    ASSERT_EQ(gc.specialBoxPoolHash().count(look), 1u) << look;
    SpawnPool& pool = gc.specialBoxPoolHash()[look];
    std::vector<Handle<SceneObject>> all(pool.freeObjects.begin(), pool.freeObjects.end());
    all.insert(all.end(), pool.usedObjects.begin(), pool.usedObjects.end());
    ASSERT_FALSE(all.empty()) << look;
    for (const auto& h : all) {
      if (SceneObject* o = h.get()) {
        EXPECT_EQ(o->transform().Find("hold-body") != nullptr, isLong) << look;
      }
    }
  }
}

TEST_F(MatchTest, ResumeActsOnlyOnAPauseAndALostMatchIgnoresPause) {
  GameController& gc = Load();
  StepUntilPlaying(gc);
  Step(30);
  int countDowns = gc.gameUI->countDowns;
  gc.ResumeGame();  // nothing is paused: the notes must keep moving
  EXPECT_TRUE(gc.isPlaying());
  EXPECT_EQ(gc.gameUI->countDowns, countDowns);
  // A resume reported twice (advert closed, then its callback) starts one count-down.
  gc.PauseGame();
  gc.ResumeGame();
  gc.ResumeGame();
  Step(2);
  EXPECT_EQ(gc.gameUI->countDowns, countDowns + 1);
  StepUntilPlaying(gc);
  ASSERT_TRUE(gc.isPlaying());
  for (GameState lost : {GameState::PRE_GAME_OVER, GameState::GAME_OVER}) {
    gc.gameState = lost;
    gc.PauseGame();
    gc.ResumeGame();
    Step(400);
    EXPECT_EQ(gc.gameState, lost) << static_cast<int>(lost);
    gc.gameState = GameState::PLAYING;
  }
}

TEST_F(MatchTest, PauseBeforeTheMusicStartsKeepsTheNotesOnTime) {
  GameController& gc = Load(true);
  StepUntilPlaying(gc);
  Step(20);  // the notes move; the music waits out their lead
  ASSERT_EQ(gc.musicController->GetCurrentTimePlay(), 0.f);
  ASSERT_GT(gc.spawnClock(), 0.f);
  gc.PauseGame();
  Step(30);
  gc.ResumeGame();
  // The notes keep their lead: the music starts when they have used it up,
  // so the note clock never has to jump to catch up with the music.
  float jump = 0;
  for (int i = 0; i < 60 * 60 && !gc.isFinished(); ++i) {
    float before = gc.spawnClock();
    Step();
    if (gc.isPlaying()) jump = std::max(jump, std::fabs(gc.spawnClock() - before - 1 / 60.f));
  }
  EXPECT_LT(jump, 0.1f);
  EXPECT_TRUE(gc.isWon());
  EXPECT_EQ(gc.perfectCount(), 8) << "good " << gc.goodCount() << " cool " << gc.coolCount() << " bad " << gc.badCount()
                                  << " miss " << gc.missCount();
}

TEST_F(MatchTest, WrongTapIsFreeBesideAHitAndJustAfterAMissedNote) {
  chart = Chart(2, 1.0f, 2.0f);  // lane 0 at 1 s, lane 1 at 3 s
  GameController& gc = Load();
  StepUntilPlaying(gc);
  auto stepToMusic = [&](float t) {
    for (int i = 0; i < 60 * 10 && gc.musicController->GetCurrentTimePlay() < t; ++i) Step();
  };
  float lead = GameConst::MusicDelay + GameConst::NoteTimeOffset;
  stepToMusic(1.0f + lead - 0.5f / 60);
  // One finger hits lane 0 while another lands on the empty lane 3.
  fingers->queued.push_back({1, LaneScreen(gc, 0), TouchPhase::Began});
  Touch(2, LaneScreen(gc, 3), TouchPhase::Began);
  Touch(1, LaneScreen(gc, 0), TouchPhase::Ended);
  Touch(2, LaneScreen(gc, 3), TouchPhase::Ended);
  EXPECT_EQ(gc.judgedPlayerNotes(), 1);
  EXPECT_EQ(Counted(gc.mapData->myPlayer).misses, 0);
  // The lane 1 note goes by untouched; a late press on it is no wrong tap.
  stepToMusic(3.0f + lead + 0.25f);
  int misses = gc.missCount();
  Touch(3, LaneScreen(gc, 1), TouchPhase::Began);
  Touch(3, LaneScreen(gc, 1), TouchPhase::Ended);
  EXPECT_EQ(Counted(gc.mapData->myPlayer).misses, 0);
  EXPECT_LE(gc.missCount(), misses + 1) << "at most the passing note's own miss";
  EXPECT_TRUE(Log::Contains("have box miss press"));
}

TEST_F(MatchTest, OpponentNoteShownOnlyClearOfThePlayersNote) {
  struct Case {
    float gap;
    bool display, shown;
  } cases[] = {{0.4f, true, false}, {0.6f, true, true}, {0.6f, false, false}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    chart = Chart(2, 1.0f, c.gap, 2);             // the player's note, then the opponent's
    PlayerSettings::SetDisplayOpNote(c.display);  // the match takes it from the settings
    GameController& gc = Load();
    BoxBase* opponent = nullptr;
    for (int i = 0; i < 60 * 5 && !opponent; ++i) {
      Step();
      for (const auto& h : gc.boxSquarePool().usedObjects)
        if (SceneObject* o = h.get())
          if (BoxBase* b = o->GetComponent<BoxBase>(); b && b->isOpponent) opponent = b;
    }
    ASSERT_NE(opponent, nullptr) << c.gap;
    EXPECT_EQ(opponent->isShowNote, c.shown) << "gap " << c.gap << " display " << c.display;
    PlayerSettings::SetDisplayOpNote(true);
  }
}

// The player's timing offset from the settings moves every note of the next
// match by that many milliseconds: each is placed that much further up (or
// down) its lane, so it reaches the tap line that much later (or earlier).
TEST_F(MatchTest, TheDelaySettingShiftsTheNextMatchsNotes) {
  float speed = 0;
  auto firstNoteY = [&](float delayMs) {
    PlayerSettings::SetNoteDelayMs(delayMs);
    GameController& gc = Load();
    EXPECT_EQ(GameController::timeNoteDelay, static_cast<int>(delayMs));
    for (int frame = 0; frame < 60 * 5 && gc.boxSquarePool().usedObjects.empty(); ++frame) Step();
    EXPECT_FALSE(gc.boxSquarePool().usedObjects.empty());
    float y = gc.boxSquarePool().usedObjects.front()->transform().localPosition.y;
    speed = gc.boxSpeed();
    TearDown();
    SetUp();
    return y;
  };
  float base = firstNoteY(0);
  float later = firstNoteY(150);
  float earlier = firstNoteY(-200);
  PlayerSettings::SetNoteDelayMs(0);
  ASSERT_GT(speed, 0);
  EXPECT_NEAR(later - base, speed * 0.15f, 1e-3f);
  EXPECT_NEAR(base - earlier, speed * 0.2f, 1e-3f);
}

TEST_F(MatchTest, ARowSpawnsInOneFrameAtOneHeightAndOddIdsFindALane) {
  // One row of three player notes at 1 s; ids 5 and -2 are out of the lane range.
  std::string sections;
  for (int id : {5, -2, 3}) {
    if (!sections.empty()) sections += ",";
    sections +=
        R"({"num":1,"note_id":)" + std::to_string(id) +
        R"(,"mustHitSection":true,"length":0,"size_y":1.6,"start_time":1.0,"notes":[{"note_id":0,"start_time":1.0,"vol":1,"length":0}]})";
  }
  chart =
      R"({"songName":"Test","singer":"T","bpm":120,"speed_offset":0,"num_note":3,"min_length":0,"track_1":[{"start_time":0,"end_time":99000,"speed":1,"notes":[[)" +
      sections + "]]}]}";
  GameController& gc = Load();
  for (int i = 0; i < 60 * 5 && gc.spawnedNoteCount() == 0; ++i) Step();
  ASSERT_EQ(gc.spawnedNoteCount(), 3) << "the whole row in one frame";
  EXPECT_TRUE(Log::Contains("Anim index error 5"));
  std::map<int, BoxBase*> byId;
  for (const auto& h : gc.boxSquarePool().usedObjects)
    if (SceneObject* o = h.get()) byId[o->GetComponent<BoxBase>()->boxID] = o->GetComponent<BoxBase>();
  ASSERT_EQ(byId.size(), 3u);
  EXPECT_EQ(byId[1]->lane, 1);
  EXPECT_EQ(byId[2]->lane, 0);
  EXPECT_EQ(byId[3]->lane, 3);
  EXPECT_TRUE(byId[3]->isLastBox);
  for (int id : {2, 3}) EXPECT_FLOAT_EQ(byId[id]->transform().localPosition.y, byId[1]->transform().localPosition.y);
}

// The command line's job over a match it did not start: only its watching.
MatchJob* WatchingJob(bool unattended) {
  SceneObject* holder = SceneObject::Create("MatchJob");
  Object::DontDestroyOnLoad(holder);
  MatchJob* job = holder->AddComponent<MatchJob>();
  job->options.song = "testsong";
  job->options.unattended = unattended;
  job->options.quitWhenDone = false;
  return job;
}

// Nobody answers an unattended run: once it has had the song's length and a
// margin of game time it ends with exit 1, saying what it waited for. A player
// in a window may take as long as they like.
TEST_F(MatchTest, AStuckUnattendedMatchEndsButAWindowWaits) {
  MatchJob* job = WatchingJob(false);
  GameController& gc = Load();
  StepUntilPlaying(gc);
  gc.PauseGame();
  Step(60 * 150);  // the 6 s song and the margin, well past
  EXPECT_EQ(job->exitCode, -1) << job->resultLine;
  job->options.unattended = true;
  Step();
  EXPECT_EQ(job->exitCode, 1);
  EXPECT_NE(job->resultLine.find("stopped progressing"), std::string::npos) << job->resultLine;
  EXPECT_NE(job->resultLine.find("waiting for the pause to end"), std::string::npos) << job->resultLine;
}

// Music that is known to be unusable ends the run within a frame or two, not
// after a timeout.
TEST_F(MatchTest, AMusicLoadErrorEndsTheRunAtOnce) {
  songSeconds = 0;  // a clip without length
  MatchJob* job = WatchingJob(true);
  GameController& gc = Load();
  for (int i = 0; i < 30 && job->exitCode < 0; ++i) Step();
  EXPECT_EQ(job->exitCode, 1);
  EXPECT_NE(job->resultLine.find("the music of 'testsong' could not be loaded"), std::string::npos) << job->resultLine;
  EXPECT_FALSE(gc.isFinished()) << "never a finished song";
}

// Counters, accuracy and speed are the tally's and the note speed's own
// (tests/gameplay/match); the note box derives its hold steps here.
TEST(MatchRules, HoldSteps) {
  struct Len {
    float x;
    int steps;
  } lens[] = {{1.6f, 1}, {3.3f, 2}, {4.8f, 2}, {10.f, 3}, {0.f, 1}};
  for (const Len& l : lens) EXPECT_EQ(BoxBase::calculateLength(l.x), l.steps) << l.x;
}

}  // namespace
}  // namespace nf
