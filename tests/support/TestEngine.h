// Test helpers: a temporary folder, and a headless engine on the fixed 60 fps
// clock with its own data folder, torn down after each test.
//
// Every test process also gets a private data folder before its first test
// (removed at exit), so no test ever writes to the user's real saves.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace nf::test {

/// A fresh folder under the system's temp folder, removed with everything in it.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "notefall-test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

/// The data folder tests fall back to between engine tests.
const std::string& ProcessDataDir();

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void Step(int frames = 1) { engine->Step(frames); }
  /// The back key pressed, let go a frame later, then `frames` frames stepped.
  void PressBack(int frames = 3);
  /// Config for the engine SetUp makes; change it in a fixture's SetUp before
  /// calling EngineTest::SetUp.
  EngineConfig config;
  /// When set, the engine runs on this platform instead of the headless one.
  std::function<std::unique_ptr<Platform>()> makePlatform;

  std::unique_ptr<TempDir> dataDir;
  std::unique_ptr<Engine> engine;
};

}  // namespace nf::test
