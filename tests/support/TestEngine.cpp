#include "support/TestEngine.h"

#include "engine/core/Scene.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"

namespace nf::test {

void EngineTest::SetUp() {
  Log::ClearCaptured();
  Log::SetConsoleLevel(LogLevel::Error);
  EngineConfig config;
  config.headless = true;
  engine = std::make_unique<Engine>(config);
  ASSERT_TRUE(engine->Init());
  Time::SetTimeScale(1);
}

void EngineTest::TearDown() {
  engine.reset();
  SceneManager::ClearRegistry();
  Templates::ClearRegistry();
  Time::SetTimeScale(1);
}

}  // namespace nf::test
