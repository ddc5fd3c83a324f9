// The headless clock: one fixed step a frame, as fast as the machine runs,
// except while real work is pending, when the frames keep pace with the wall
// clock. Each frame still moves one fixed step, so a run's game time never
// depends on how long the work took.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/PendingWork.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

class HeadlessClockTest : public test::EngineTest {
 protected:
  void SetUp() override {
    config.maxFrames = kFrames;
    EngineTest::SetUp();
  }
  static constexpr int kFrames = 30;
};

Task EndAfter(int frames, std::shared_ptr<std::optional<PendingWork>> work) {
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  work->reset();
}

TEST_F(HeadlessClockTest, FramesKeepPaceWithTheWallClockOnlyWhileWorkIsPending) {
  struct Case {
    const char* name;
    int pendingFrames;  // frames the work stays pending
    double minWall, maxWall;
  };
  const double step = 1.0 / 60;
  const Case cases[] = {
      {"nothing pending", 0, 0, 0.25},
      {"pending for a third of the run", 10, 9 * step, 9 * step + 0.25},
      {"pending all along", kFrames, (kFrames - 1) * step, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.reset();
    engine = std::make_unique<Engine>(config);
    ASSERT_TRUE(engine->Init());
    auto work = std::make_shared<std::optional<PendingWork>>();
    if (c.pendingFrames > 0) {
      work->emplace();
      Tasks::Start(EndAfter(c.pendingFrames, work));
    }
    auto from = std::chrono::steady_clock::now();
    EXPECT_EQ(engine->Run(), kFrames);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    EXPECT_GE(wall, c.minWall);
    EXPECT_LE(wall, c.maxWall);
    EXPECT_NEAR(Time::time(), kFrames * step, 1e-4);
    work->reset();
    EXPECT_EQ(PendingWork::Outstanding(), 0);
  }
}

TEST(PendingWorkTest, CountsEachPieceUntilItEndsOrIsDestroyed) {
  const int before = PendingWork::Outstanding();
  {
    PendingWork a;
    PendingWork b;
    EXPECT_EQ(PendingWork::Outstanding(), before + 2);
    PendingWork moved = std::move(a);
    EXPECT_EQ(PendingWork::Outstanding(), before + 2);
    b.End();
    b.End();
    EXPECT_EQ(PendingWork::Outstanding(), before + 1);
  }
  EXPECT_EQ(PendingWork::Outstanding(), before);
}

}  // namespace
}  // namespace nf
