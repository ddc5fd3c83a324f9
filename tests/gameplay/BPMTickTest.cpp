/*
 * Runs BPMTick at chosen tempos and frame lengths to check when beats are announced and who hears
 * them. Run changes the time scale to get the wanted frame length, collects the announcement times
 * and restores the scale. The last test follows the ticker's subscriptions from start to
 * OnDestroy.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "foundation/IBeatListener.h"
#include "gameplay/BPMTick.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

using test::EngineTest;

// Makes OnDestroy callable from a test, so the subscriptions can be counted while the ticker still
// exists.
struct OpenTicker : BPMTick {
  using BPMTick::OnDestroy;
};

struct Listener : Component, IBeatListener {
  int ticks = 0;
  void Tick(int) override { ++ticks; }
};

class BeatTicker : public EngineTest {
 protected:
  // Frames of `step` seconds; the game times at which beats were announced.
  std::vector<double> Run(int bpm, double step, int frames, BPMTick** out = nullptr) {
    auto* t = SceneObject::Create("ticker")->AddComponent<BPMTick>();
    t->bpm = bpm;
    // Shared with the handler, because the ticker stays in the scene after Run returns.
    auto times = std::make_shared<std::vector<double>>();
    t->onTick.Add([times](int) { times->push_back(Time::time()); });
    Time::SetTimeScale(static_cast<float>(step * 60));  // the fixed clock steps 1/60 s
    Step(frames);
    Time::SetTimeScale(1);
    if (out) *out = t;
    return *times;
  }
};

TEST_F(BeatTicker, AnnouncesTheFirstFrameAndTheFrameAfterEachBoundary) {
  // A beat lasts 0.5 s at 120 bpm. The 14 frames reach 1.75 s, with beats at 0.125, 0.625, 1.125
  // and 1.625.
  auto times = Run(120, 0.125, 14);
  ASSERT_EQ(times.size(), 4u);
  for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], 0.125 + 0.5 * static_cast<double>(i), 1e-4);
}

TEST_F(BeatTicker, TempoTable) {
  // A single 1.3 s frame at 120 bpm passes the boundaries 0, 0.5 and 1.0, so tickCount is 3 though
  // listeners hear one beat. A tempo of zero or less never ticks.
  struct Case {
    int bpm;
    double step;
    int frames;
    size_t beats;
    int tickCount;
  } cases[] = {
      {120, 1.3, 1, 1, 3},  // one long frame crosses several boundaries: one beat
      {0, 0.1, 20, 0, 0},
      {-5, 0.1, 20, 0, 0},
  };
  for (const Case& c : cases) {
    BPMTick* t = nullptr;
    auto times = Run(c.bpm, c.step, c.frames, &t);
    EXPECT_EQ(times.size(), c.beats) << c.bpm;
    EXPECT_EQ(t->tickCount, c.tickCount) << c.bpm;
    Object::Destroy(&t->gameObject());
    Step();
  }
}

TEST_F(BeatTicker, SubscribesListenersPresentAtStartAndRemovesOnlyItsOwn) {
  SceneObject* a = SceneObject::Create("a");
  auto* la = a->AddComponent<Listener>();
  SceneObject* plain = SceneObject::Create("plain");
  auto* t = SceneObject::Create("ticker")->AddComponent<OpenTicker>();
  t->bpm = 600;
  // Null entries and objects without a listener are skipped, so only a subscribes; with the test's
  // own handler that makes two.
  t->listTick = {a, nullptr, plain};
  int other = 0;
  t->onTick.Add([&other](int) { ++other; });
  Step(2);
  SceneObject* late = SceneObject::Create("late");
  auto* ll = late->AddComponent<Listener>();
  // Added after the ticker has started, so it is never subscribed.
  t->listTick.push_back(late);
  Step(30);
  EXPECT_GT(la->ticks, 0);
  EXPECT_EQ(ll->ticks, 0);
  EXPECT_EQ(t->onTick.Count(), 2u);
  Object::Destroy(a);  // a dead listener's handler stays but does nothing
  Step(10);
  EXPECT_GT(other, 0);
  t->OnDestroy();
  EXPECT_EQ(t->onTick.Count(), 1u);  // only the handler the test added is left
}

}  // namespace
}  // namespace nf
