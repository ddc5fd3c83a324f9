// A long load split by NextFrameIfBusy keeps each frame of a window short and
// costs a headless run no frame; the display's wait is not counted as work.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "support/TestEngine.h"
#include "support/WindowLikePlatform.h"

namespace nf {
namespace {

void Spin(double ms) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(ms);
  while (std::chrono::steady_clock::now() < until) {
  }
}

// Three steps of `workMs` each; records the frame each step ends on.
Task Steps(std::shared_ptr<std::vector<long long>> frames, double workMs, double budgetMs) {
  co_await NextFrame();  // inside a frame from here on
  for (int i = 0; i < 3; ++i) {
    Spin(workMs);
    co_await NextFrameIfBusy(budgetMs);
    frames->push_back(Time::frameCount());
  }
}

std::unique_ptr<Engine> MakeEngine(bool window, const std::string& dataDir, double presentWaitMs = 0) {
  EngineConfig config;
  config.headless = !window;
  config.dataDir = dataDir;
  std::unique_ptr<Platform> platform;
  if (window) platform = std::make_unique<test::WindowLikePlatform>(presentWaitMs);
  auto engine = std::make_unique<Engine>(config, std::move(platform));
  return engine->Init() ? std::move(engine) : nullptr;
}

TEST(FrameBudgetTest, ABusyFrameSendsTheNextStepToTheNextFrame) {
  struct Case {
    const char* name;
    bool window;
    double budgetMs;
    long long framesSpanned;  // last step's frame minus the first's
  };
  const Case cases[] = {
      {"window, each step over the budget", true, 1, 2},
      {"window, a budget the steps never reach", true, 10000, 0},
      {"headless never waits", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir data;
    auto engine = MakeEngine(c.window, data.path());
    ASSERT_TRUE(engine);
    auto frames = std::make_shared<std::vector<long long>>();
    Tasks::Start(Steps(frames, 3, c.budgetMs));
    engine->Step(5);
    ASSERT_EQ(frames->size(), 3u);
    EXPECT_EQ(frames->back() - frames->front(), c.framesSpanned);
    engine->Shutdown();
  }
}

TEST(FrameBudgetTest, WaitingForTheDisplayIsNotWorkOfTheFrame) {
  test::TempDir data;
  // The display's wait is far longer than the frame's own work, even on a busy machine.
  auto engine = MakeEngine(true, data.path(), 400);
  ASSERT_TRUE(engine);
  engine->Step(2);
  EXPECT_LT(engine->lastFrameMs(), 200) << "a frame that only waited for the display counts as slow";
  EXPECT_EQ(Engine::FrameWorkMs(), 0) << "outside a frame";
  engine->Shutdown();
}

}  // namespace
}  // namespace nf
