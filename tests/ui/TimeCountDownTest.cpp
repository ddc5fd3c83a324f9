/*
 * Checks a countdown, a running number, a sprite animation and a scale pulse by stepping simulated
 * frames and reading labels, sprites and callback counts. Unless a fixture says otherwise a second
 * is 60 frames, and the frame counts are chosen just before or just after a due moment. The
 * countdown tests build their object, step one frame so it can start, and then call StartRun; the
 * scene-time test sets its time before that first frame instead.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestEngine.h"
#include "ui/TimeCountDown.h"

namespace nf {
namespace {

using DisplayTest = test::EngineTest;

// The label sits on the same object as the countdown. Callers that want to read the text pass a
// pointer to receive it.
TimeCountDown* MakeCountdown(TextLabel** label = nullptr) {
  SceneObject* o = SceneObject::Create("count");
  TextLabel* l = o->AddComponent<TextLabel>();
  if (label) *label = l;
  return o->AddComponent<TimeCountDown>();
}

TEST_F(DisplayTest, CountdownReportsEachSecondThenEndsOnce) {
  TextLabel* label = nullptr;
  TimeCountDown* c = MakeCountdown(&label);
  Step(1);
  std::vector<int> seconds;
  std::vector<std::string> shown;
  int ends = 0;
  c->prefixTxt = "<";
  c->endTxt = ">";
  // Adding 1 for true and 100 for any other end lets the single check for ends == 1 prove both the
  // number of calls and the argument.
  c->StartRun(
      3, [&](bool done) { ends += done ? 1 : 100; },
      [&](int s) {
        seconds.push_back(s);
        shown.push_back(label->text);
      });
  EXPECT_EQ(label->text, "<3>");
  Step(60 * 5);
  // The starting 3 is written to the label by StartRun but not reported; the callback gets the
  // values after it, 0 included.
  EXPECT_EQ(seconds, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(label->text, "<0>");
  EXPECT_FALSE(c->isRunning);
}

TEST_F(DisplayTest, CountdownRewritesItsLabelOncePerInterval) {
  TextLabel* label = nullptr;
  TimeCountDown* c = MakeCountdown(&label);
  Step(1);
  c->StartRun(10, nullptr, nullptr);
  // A foreign text exposes any write: it must survive 30 frames (0.5 s) and be replaced by frame
  // 61, just past one second.
  label->text = "touched";
  Step(30);
  EXPECT_EQ(label->text, "touched") << "no rewrite before the interval";
  Step(31);
  EXPECT_EQ(label->text, "9");
}

TEST_F(DisplayTest, EndCallbackThatRestartsRunsANewCountdown) {
  TimeCountDown* c = MakeCountdown();
  Step(1);
  int ends = 0;
  // The function refers to itself by reference, so it has to stay in scope until the last
  // countdown has ended.
  std::function<void(bool)> restart = [&](bool) {
    if (++ends == 1) c->StartRun(2, restart, nullptr);
  };
  c->StartRun(1, restart, nullptr);
  Step(150);
  EXPECT_EQ(ends, 1);
  // After 150 frames (2.5 s) the one-second run is over and the two-second run started by its
  // callback is still going. Clearing the running flag after the callback would stop that new run.
  EXPECT_TRUE(c->isRunning);
  Step(180);
  EXPECT_EQ(ends, 2);
  EXPECT_FALSE(c->isRunning);
}

TEST_F(DisplayTest, PausedTimeIsTakenOffAtTheNextUpdate) {
  TimeCountDown* c = MakeCountdown();
  Step(1);
  double start = Time::realtimeSinceStartup();
  c->StartRun(10, nullptr, nullptr);
  Step(60 * 5 + 2);
  c->Pause();
  float before = c->time;
  EXPECT_LT(before, 7);
  Step(60 * 3);
  // An exact comparison is meant: the value may not be touched at all while paused.
  EXPECT_EQ(c->time, before) << "nothing counts while paused";
  c->Resume();
  Step(1);
  // Resume gives nothing back. The 302 frames before the pause, the 180 within it and the one
  // after it all come off the ten seconds.
  EXPECT_NEAR(c->time, 10 - (Time::realtimeSinceStartup() - start), 1e-3)
      << "the whole real time passed, pause included";
}

TEST_F(DisplayTest, CountdownOnInactiveObjectNeitherCountsNorEnds) {
  TimeCountDown* c = MakeCountdown();
  Step(1);
  int ends = 0;
  c->StartRun(
      2, [&](bool) { ++ends; }, nullptr);
  c->gameObject().SetActive(false);
  Step(60 * 4);
  EXPECT_EQ(ends, 0);
  c->gameObject().SetActive(true);
  // The two seconds ran out while the object was inactive, so the end is due as soon as it updates
  // again.
  Step(3);
  EXPECT_EQ(ends, 1);
}

struct DurationCase {
  int seconds;
  const char* text;
};

class CountdownFormatTest : public test::EngineTest, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(CountdownFormatTest, TimeFormatWritesDurationBetweenPrefixAndSuffix) {
  TextLabel* label = nullptr;
  TimeCountDown* c = MakeCountdown(&label);
  c->isTimeFormat = true;
  c->prefixTxt = "in ";
  c->endTxt = "!";
  Step(1);
  c->StartRun(GetParam().seconds, nullptr, nullptr);
  EXPECT_EQ(label->text, std::string("in ") + GetParam().text + "!");
}

// Units that are zero are left out, as 5 gives "5sec". The longest case is 86400 + 3600 + 60 + 1 =
// 90061, one of each unit.
INSTANTIATE_TEST_SUITE_P(Durations, CountdownFormatTest,
                         ::testing::Values(DurationCase{75, "1m 15sec"}, DurationCase{5, "5sec"},
                                           DurationCase{90061, "1d 1h 1m 1sec"}));

TEST_F(DisplayTest, CountdownWithSceneTimeStartsByItself) {
  SceneObject* o = SceneObject::Create("count");
  auto* label = o->AddComponent<TextLabel>();
  auto* c = o->AddComponent<TimeCountDown>();
  c->time = 4.7f;
  Step(1);
  EXPECT_TRUE(c->isRunning);
  // Seconds are cut, not rounded: 4.7 shows as 4.
  EXPECT_EQ(label->text, "4");
}

// --- NumberRunning --------------------------------------------------------------

struct RunCase {
  const char* name;
  double from, to;
  float seconds;
  long long step;
  int framesToFinish;
};

class NumberRunningTest : public test::EngineTest, public ::testing::WithParamInterface<RunCase> {
 protected:
  void SetUp() override {
    // Must come before the base SetUp, which starts the engine from this configuration. At 50
    // frames a second a two-second run has 100 frames.
    config.targetFrameRate = 50;
    EngineTest::SetUp();
  }
};

TEST_P(NumberRunningTest, StepsByAWholeNumberAndEndsExactlyOnTheTarget) {
  const RunCase& c = GetParam();
  SceneObject* o = SceneObject::Create("num");
  auto* label = o->AddComponent<TextLabel>();
  auto* n = o->AddComponent<NumberRunning>();
  Step(1);
  int finishes = 0;
  n->startRun(c.from, c.to, c.seconds, [&] { ++finishes; });
  EXPECT_EQ(n->step, c.step);
  // For the cases that finish in one frame this steps zero frames, which proves that startRun does
  // not call the finish callback itself.
  Step(c.framesToFinish - 1);
  EXPECT_EQ(finishes, 0);
  Step(1);
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(n->numFrom, c.to);
  Step(5);
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(label->text, n->FormatValue(c.to));
}

// The step is the range divided by the frames: 1000 / 100 = 10, and -100 / 50 = -2. A range of 10
// over 100 frames would give 0.1, so it counts by one and finishes early, after 10 frames. With
// zero seconds there is no finite step; the run still lands on its target in the first frame. Test
// names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Runs, NumberRunningTest,
    ::testing::Values(RunCase{"UpInTens", 0, 1000, 2, 10, 100}, RunCase{"SmallRangeCountsByOne", 0, 10, 2, 1, 10},
                      RunCase{"Down", 100, 0, 1, -2, 50}, RunCase{"Equal", 7, 7, 1, 0, 1},
                      RunCase{"ZeroSecondsEndsAtOnce", 0, 500, 0, std::numeric_limits<long long>::min(), 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayTest, NumberTextUsesGroupingOnlyWithDotFormat) {
  SceneObject* o = SceneObject::Create("num");
  auto* n = o->AddComponent<NumberRunning>();
  EXPECT_EQ(n->FormatValue(1234567), "1234567");
  EXPECT_EQ(n->FormatValue(12.5), "12.5");
  n->isDotFormat = true;
  EXPECT_EQ(n->FormatValue(1234567), "1,234,567");
}

// --- ImageAnimate -------------------------------------------------------------

struct AnimateFixture : test::EngineTest {
  ImageAnimate* Make(bool loop) {
    SceneObject* o = SceneObject::Create("anim");
    image = o->AddComponent<ImageSprite>();
    renderer = o->AddComponent<SpriteRenderer>();
    auto* a = o->AddComponent<ImageAnimate>();
    for (int i = 0; i < 4; ++i) {
      auto s = std::make_shared<Sprite>();
      s->name = "f" + std::to_string(i);
      a->spriteList.push_back(s);
    }
    a->timeChange = 0.1f;
    a->isLoop = loop;
    return a;
  }
  std::string Shown() const { return image->sprite ? image->sprite->name : "-"; }
  ImageSprite* image = nullptr;
  SpriteRenderer* renderer = nullptr;
};

TEST_F(AnimateFixture, OnceShowsEachFrameAfterItsTimeThenHoldsTheLast) {
  ImageAnimate* a = Make(false);
  std::vector<std::string> seen;
  for (int frame = 0; frame < 60; ++frame) {
    Step(1);
    // Only changes are recorded, so the list shows the order of the sprites and not how long each
    // stayed.
    if (seen.empty() || seen.back() != Shown()) seen.push_back(Shown());
    if (frame == 5) {
      EXPECT_EQ(Shown(), "-") << "nothing before the first 0.1 s";
    }
    if (frame == 7) {
      EXPECT_EQ(Shown(), "f0");
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"-", "f0", "f1", "f2", "f3"}));
  EXPECT_FALSE(a->isPlaying);
  EXPECT_EQ(renderer->sprite->name, "f3");
}

TEST_F(AnimateFixture, LoopStartsAgainAndStopShowsTheLastFrame) {
  ImageAnimate* a = Make(true);
  Step(6 * 5 + 2);  // five frame changes at 60 fps
  EXPECT_EQ(Shown(), "f0") << "wrapped round";
  EXPECT_TRUE(a->isPlaying);
  a->Stop();
  // Stop jumps to the last sprite at once; no frame is stepped in between.
  EXPECT_EQ(Shown(), "f3");
  EXPECT_FALSE(a->isPlaying);
  Step(30);
  EXPECT_EQ(Shown(), "f3");
}

TEST_F(AnimateFixture, EmptyListOrNoTargetDoesNothing) {
  ImageAnimate* a = Make(true);
  a->spriteList.clear();
  // Stop looks for the last sprite, so an empty list has to be handled here as well as in the
  // update.
  a->Stop();
  Step(20);
  EXPECT_EQ(Shown(), "-");
}

// --- ImageScaleTick -----------------------------------------------------------

TEST_F(DisplayTest, BeatPulsesScaleOutAndBack) {
  SceneObject* o = SceneObject::Create("pulse");
  o->transform().localScale = {2, 2, 1};
  auto* p = o->AddComponent<ImageScaleTick>();
  // A target scale, not a factor: 2 grows to 3, not to 6. Half a second is 30 frames, so frame 29
  // is close to the peak and frame 69 is past the return.
  p->scale = {3, 3};
  p->time = 0.5f;
  Step(1);
  p->Tick(120);
  Step(29);
  EXPECT_NEAR(o->transform().localScale.x, 3, 0.01);
  Step(40);
  EXPECT_NEAR(o->transform().localScale.x, 2, 1e-3);
  EXPECT_NEAR(o->transform().localScale.y, 2, 1e-3);
}

}  // namespace
}  // namespace nf
