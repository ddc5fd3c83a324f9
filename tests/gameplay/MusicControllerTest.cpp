/*
 * Drives a MusicController through a fake player whose position and length are plain fields, so
 * song time moves only when a test assigns it. The fixture puts both components on one scene
 * object and links them; each test then sets chart, tempo or position and checks the answer.
 * Cursor tests fill levelData first and call resetData before asking for groups. Tests that attach
 * a GameController clear the clock's pointer again before that match goes away.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "audio/MusicPlayer.h"
#include "engine/core/Time.h"
#include "gameplay/GameController.h"
#include "gameplay/MusicController.h"
#include "gameplay/match/MatchParts.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

using test::EngineTest;

// A player whose position and length the test sets.
struct FakePlayer : MusicPlayer {
  float position = 0, length = 120, voiceLength = -1;
  int pauses = 0;
  float GetTime() const override { return position; }
  float GetLength() const override { return length; }
  float GetVoiceLength() const override { return voiceLength; }
  void Pause() override { ++pauses; }
};

// A clock whose frame duration the test sets.
struct Clock : MusicController {
  float frame = 1.f / 60.f;
  float FrameDuration() const override { return frame; }
  using MusicController::OnMusicLoaded;
  using MusicController::OnMusicLoadError;
  using MusicController::Update;
};

// Groups at the given times with the given section counts, in one segment.
LevelData Chart(std::initializer_list<std::pair<float, int>> groups, int segments = 1) {
  LevelData d;
  // Each segment repeats the same times, so the times start over at a segment border: {1, 2} in
  // two segments runs 1, 2, 1, 2.
  for (int s = 0; s < segments; ++s) {
    ChartSegment seg;
    for (auto [time, sections] : groups) {
      ChartGroup g;
      // The section count becomes the group's size, which is how the tests tell apart groups with
      // equal times.
      for (int i = 0; i < sections; ++i) {
        ChartSection c;
        c.start_time = time;
        c.notes.push_back(NoteInfo(1, 1, time, 0));
        g.push_back(c);
      }
      seg.notes.push_back(g);
    }
    d.segments.push_back(seg);
  }
  return d;
}

// A chart of player notes at those times.
LevelData PlayerChart(std::initializer_list<float> times) {
  LevelData d;
  ChartSegment seg;
  for (float t : times) {
    ChartSection c;
    c.start_time = t;
    // Marks the section as the player's; the load check looks for such notes.
    c.mustHitSection = true;
    c.notes.push_back(NoteInfo(1, 1, t, 0));
    seg.notes.push_back({c});
  }
  d.segments.push_back(seg);
  // The count is stored apart from the notes and has to be kept in step by hand, since a chart
  // counting 0 is refused even when it holds a player note.
  d.numNote = static_cast<int>(times.size());
  return d;
}

// Counts one note but holds none, so the count alone cannot cause a refusal. The single empty
// segment gives withOpponent a place to append to.
LevelData OpponentOnly() {
  LevelData d;
  d.segments.emplace_back();
  d.numNote = 1;
  return d;
}

class MusicClock : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneObject* o = SceneObject::Create("music");
    player = o->AddComponent<FakePlayer>();
    clock = o->AddComponent<Clock>();
    clock->musicPlayer = player;
  }
  FakePlayer* player = nullptr;
  Clock* clock = nullptr;
};

TEST(MusicClockNames, ChartNamesAndBonusCap) {
  EXPECT_EQ(MusicController::ChartName("abc", 0), "abc-easy");
  EXPECT_EQ(MusicController::ChartName("abc", 1), "abc");
  EXPECT_EQ(MusicController::ChartName("abc", 2), "abc-hard");
  struct Case {
    // The expected values are three eighths of the notes, rounded down: 100 gives 37.5, so 37. For
    // the largest int, multiplying by 3 in int would overflow.
    int notes, bonus;
  } cases[] = {{100, 37}, {0, 0}, {3, 1}, {2, 0}, {std::numeric_limits<int>::max(), 805306367}};
  for (const Case& c : cases) EXPECT_EQ(MusicController::MaxNoteBonus(c.notes), c.bonus) << c.notes;
}

TEST_F(MusicClock, CursorHandsOutOneDueGroupPerCallInOrder) {
  // Both groups are due at the same moment, so a call that skipped or merged groups would show up
  // in the sizes 1 and 2.
  clock->levelData = Chart({{10.0f, 1}, {10.0f, 2}});
  clock->resetData();
  EXPECT_EQ(clock->getNextNotes(false, 9.9f), nullptr);
  const ChartGroup* a = clock->getNextNotes(false, 10.2f);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->size(), 1u);
  const ChartGroup* b = clock->getNextNotes(false, 10.2f);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->size(), 2u);
  EXPECT_EQ(clock->getNextNotes(false, 100), nullptr);  // past the last group
  // With one segment, index 1 means the cursor has moved past the end.
  EXPECT_EQ(clock->currentSegmentIndex, 1);
  clock->resetData();
  EXPECT_EQ(clock->getNextNotes(false, 10.2f), a);  // handed out again only after a reset
}

TEST_F(MusicClock, CursorCrossesSegmentsAndTheTestWalkIsSeparate) {
  clock->levelData = Chart({{1, 1}, {2, 1}}, 2);
  clock->resetData();
  int handed = 0;
  while (clock->getNextNotes(false, 5)) ++handed;
  EXPECT_EQ(handed, 4);
  // The first loop has used up the playing cursor, yet this walk still finds all four groups, so
  // it must keep its own place.
  int tested = 0;
  while (clock->GetNextNoteByDataForTest(5)) ++tested;
  EXPECT_EQ(tested, 4);
  EXPECT_EQ(clock->GetNextNoteByDataForTest(5), nullptr);
}

TEST_F(MusicClock, CursorOnAHandBuiltEmptyShapeAnswersNone) {
  LevelData d;
  d.segments.push_back(ChartSegment{});  // no groups
  clock->levelData = d;
  clock->resetData();
  EXPECT_EQ(clock->getNextNotes(false, 10), nullptr);
}

TEST_F(MusicClock, RevivalReplaysTheCursorUpToTheTime) {
  clock->levelData = Chart({{1, 1}, {2, 2}, {3, 2}, {20, 1}});
  // The groups at 1, 2 and 3 add up to 1 + 2 + 2 = 5; the one at 20 lies after the revival time
  // and stays next, at index 3.
  EXPECT_EQ(clock->resetDataForRevival(12), 5);
  EXPECT_TRUE(clock->CanStartGame());
  EXPECT_EQ(clock->currentNoteIndex, 3);
  clock->frame = 0;  // a zero frame must not hang the replay
  // Getting 5 again shows that the replay starts from the beginning instead of adding to the
  // previous run.
  EXPECT_EQ(clock->resetDataForRevival(12), 5);
}

TEST_F(MusicClock, BonusGroupsAreCappedAndSpaced) {
  GameController match;
  match.parts().noteSpeed.boxSpeed = 8;
  clock->gameController = &match;
  // The cap counts groups, not notes: two groups are handed out below although each holds at least
  // two notes.
  clock->maxNoteBonus = 2;
  const ChartGroup* g = clock->getNextNotes(true, 1);
  ASSERT_NE(g, nullptr);
  EXPECT_GE(g->size(), 2u);
  EXPECT_LE(g->size(), 4u);
  EXPECT_EQ(g->front().notes.front().noteId, -1);
  EXPECT_FLOAT_EQ(g->front().notes.front().length, 240);
  EXPECT_FLOAT_EQ(g->front().length, 0.2f);
  // The next time advances by the group's length from the previous bonus time, not from the time
  // passed in, which was 1.
  EXPECT_FLOAT_EQ(clock->nextBonusTime, 0.2f);
  EXPECT_EQ(clock->getNextNotes(true, 0.1f), nullptr);  // before the next bonus time
  EXPECT_NE(clock->getNextNotes(true, 1), nullptr);
  EXPECT_EQ(clock->getNextNotes(true, 5), nullptr);  // cap reached
  // The match is a local and the clock outlives it, so the pointer must not stay behind.
  clock->gameController = nullptr;
}

TEST_F(MusicClock, EndOfSongAndNoteStop) {
  player->length = 120;
  // Switched on so that a false answer below can only come from the position.
  clock->canGenerate = true;
  struct Case {
    float position;
    bool generate, end;
  } cases[] = {{118.8f, true, false}, {118.9f, false, false}, {119.8f, false, false}, {119.9f, false, true}};
  for (const Case& c : cases) {
    player->position = c.position;
    EXPECT_EQ(clock->CheckEndSong(), c.end) << c.position;
    EXPECT_EQ(clock->CanGenerateNextNote(), c.generate) << c.position;
  }
  // Only the last case ends the song, so one pause shows that the earlier checks left the player
  // running.
  EXPECT_EQ(player->pauses, 1);
}

TEST_F(MusicClock, StarsFromTheShareOfMusicPlayed) {
  // A total of 100 lets the positions below read as percentages.
  clock->totalTime = 100;
  struct Case {
    float position;
    int stars;
  } cases[] = {{19, 0}, {49, 1}, {69, 2}, {98, 2}, {98.5f, 3}};
  for (const Case& c : cases) {
    player->position = c.position;
    EXPECT_EQ(clock->GetGameStarByNotePass(0), c.stars) << c.position;
  }
}

// Beats from the music position lag 0.225 s behind each boundary.
TEST_F(MusicClock, BeatsFollowTheMusicWithTheLag) {
  struct Case {
    int bpm;
    // At 100 bpm a beat lasts 0.6 s, so the lagged boundaries are 0.225, 0.825, 1.425 and 2.025;
    // each is heard on the next 0.02 s frame, the first at 0.24.
    std::vector<float> expected;
  } cases[] = {
      {100, {0.24f, 0.84f, 1.44f, 2.04f}},
      {300, {0.24f, 0.44f, 0.64f, 0.84f, 1.04f, 1.24f, 1.44f, 1.64f, 1.84f, 2.04f}},  // no beat dropped
  };
  for (const Case& c : cases) {
    clock->bpm = c.bpm;
    clock->canStart = true;
    // Both tempos share one clock, so the count left by the first would shift the beats of the
    // second.
    clock->musicTickCount = 0;
    std::vector<float> got;
    ListenerId id = clock->onBPMTick.Add([&](int) { got.push_back(player->position); });
    for (int i = 10; i <= 210; i += 2) {  // frames every 0.02 s from 0.1 s
      player->position = static_cast<float>(i) / 100.f;
      clock->Update();
    }
    // The listener writes to this round's local vector and must be gone before the next round.
    clock->onBPMTick.Remove(id);
    ASSERT_EQ(got.size(), c.expected.size()) << c.bpm;
    for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], c.expected[k], 1e-3) << c.bpm << " beat " << k;
  }
}

TEST_F(MusicClock, NoBeatsFromTheMusicBeforeTheLoadOrWithoutTempo) {
  int beats = 0;
  clock->onBPMTick.Add([&](int) { ++beats; });
  clock->bpm = 100;
  clock->canStart = false;
  // Well past the first beats at 100 bpm, so the silence is due to canStart alone.
  player->position = 5;
  clock->Update();
  EXPECT_EQ(beats, 0);
  clock->canStart = true;
  clock->bpm = 0;
  clock->Update();
  EXPECT_EQ(beats, 0);
}

TEST_F(MusicClock, ALoadedClipWithoutLengthIsALoadError) {
  struct Case {
    float length;
    bool starts;
  };
  clock->levelData = PlayerChart({1, 2});
  // NaN compares false with everything, so a plain "length <= 0" test would let it through.
  for (Case c : {Case{120, true}, Case{0, false}, Case{-1, false}, Case{std::nanf(""), false}}) {
    Log::ClearCaptured();
    clock->canStart = false;
    player->length = c.length;
    clock->OnMusicLoaded();
    EXPECT_EQ(clock->canStart, c.starts) << c.length;
    EXPECT_EQ(Log::Contains("SongAudioLoadError"), !c.starts) << c.length;
  }
}

// Music that stops before the player's last note (a cut or damaged file, the
// instrumental or the vocal track) is a load error, never a short match
// counted as finished; a chart with nothing for the player is one too. The
// opponent's notes past the end are dropped.
TEST_F(MusicClock, MusicThatEndsBeforeThePlayersLastNoteIsALoadError) {
  // Works on its own copy of the chart and leaves mustHitSection unset, which makes the added note
  // the opponent's. The chart needs at least one segment, because back() on an empty vector is
  // undefined.
  auto withOpponent = [](LevelData d, float t) {
    ChartSection c;
    c.start_time = t;
    c.notes.push_back(NoteInfo(1, 1, t, 0));
    d.segments.back().notes.push_back({c});
    return d;
  };
  struct Case {
    const char* name;
    LevelData chart;
    float length;
    const char* error;       // "" when the match starts
    float voiceLength = -1;  // -1: no vocal track
  } cases[] = {
      {"fits", PlayerChart({1, 50}), 60, ""},
      {"player note past the end", PlayerChart({1, 50}), 30, "ends at 30"},
      {"every note past the end", PlayerChart({70, 80}), 60, "ends at 60"},
      {"empty chart", LevelData(), 60, "has no note for the player"},
      {"only the opponent sings", withOpponent(OpponentOnly(), 5), 60, "has no note for the player"},
      {"no note counted",
       [] {
         LevelData d = PlayerChart({1});
         d.numNote = 0;
         return d;
       }(),
       60, "has no note for the player"},
      {"vocal track as long", PlayerChart({1, 50}), 60, "", 60},
      {"vocal track cut short", PlayerChart({1, 50}), 60, "vocal track of", 37},
      {"vocal track empty", PlayerChart({1, 50}), 60, "vocal track of", 0},
      {"opponent note past the end", withOpponent(PlayerChart({1, 50}), 70), 60, ""},  // last: checked below
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::ClearCaptured();
    // A new match per case, so an error from one case cannot be taken for the next one's.
    GameController* match = SceneObject::Create("match")->AddComponent<GameController>();
    clock->gameController = match;
    clock->canStart = false;
    clock->levelData = c.chart;
    player->length = c.length;
    player->voiceLength = c.voiceLength;
    clock->OnMusicLoaded();
    // Detached before the match is destroyed below, so the clock never holds a dead pointer.
    clock->gameController = nullptr;
    if (*c.error) {
      EXPECT_FALSE(clock->canStart);
      EXPECT_NE(match->loadError.find(c.error), std::string::npos) << match->loadError;
    } else {
      EXPECT_TRUE(clock->canStart);
      EXPECT_EQ(match->loadError, "");
    }
    Object::DestroyImmediate(&match->gameObject());
  }
  // The opponent's late note is gone, with one warning.
  EXPECT_TRUE(Log::Contains("dropped 1 opponent notes past the end of the music", LogLevel::Warning));
  // Reads the chart left by the last case: the player's notes at 1 and 50 remain, the opponent's
  // at 70 exceeded the 60 s of music.
  ASSERT_EQ(clock->levelData.segments.size(), 1u);
  EXPECT_EQ(clock->levelData.segments[0].notes.size(), 2u);
}

// A decoder's reason reaches the match's load error, on the frame it is raised.
TEST_F(MusicClock, ADecoderErrorIsTheMatchsLoadError) {
  GameController* match = SceneObject::Create("match")->AddComponent<GameController>();
  clock->gameController = match;
  // Without a current song, the name in the message comes from the chart's levelId.
  clock->currentSong = nullptr;
  clock->levelData.levelId = "cut";
  player->loadError = "decoding MusicData/cut_Inst.mp3 failed at 2.1 s";
  clock->OnMusicLoadError();
  clock->gameController = nullptr;
  EXPECT_EQ(match->loadError,
            "the music of 'cut' could not be loaded: decoding MusicData/cut_Inst.mp3 failed at 2.1 s");
  Object::DestroyImmediate(&match->gameObject());
}

}  // namespace
}  // namespace nf
