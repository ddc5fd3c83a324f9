// A headless engine on the fixed 60 fps clock, torn down after each test.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace nf::test {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void Step(int frames = 1) { engine->Step(frames); }

  std::unique_ptr<Engine> engine;
};

}  // namespace nf::test
