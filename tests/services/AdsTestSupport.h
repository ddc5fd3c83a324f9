// Fixture for the advert tests: a headless engine whose advert manager runs
// two simulated networks set up by each test.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Time.h"
#include "foundation/GameConst.h"
#include "services/AdsManager.h"
#include "services/BannerArea.h"
#include "services/ads/SimulatedAdNetwork.h"
#include "support/TestEngine.h"

namespace nf::test {

/// Counts the endings a caller receives.
struct Endings {
  int success = 0, fail = 0, skip = 0;
  int total() const { return success + fail + skip; }
  AdsManager::Callback Success() {
    return [this] { ++success; };
  }
  AdsManager::Callback Fail() {
    return [this] { ++fail; };
  }
  AdsManager::Callback Skip() {
    return [this] { ++skip; };
  }
};

class AdsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameConst::ResetToDefaults();
    BannerArea::heightDevideWidth = 0;
    primarySettings.showSeconds = 1;
    primarySettings.loadFrames = 0;
    secondarySettings = primarySettings;
    secondarySettings.outcomes.fill(SimAdOutcome::None);
    AdsManager::UseNetworks(
        [this] {
          auto n = std::make_unique<SimulatedAdNetwork>("primary", AdsManager::PrimaryUnitIds(), primarySettings);
          primary = n.get();
          return n;
        },
        [this] {
          std::array<std::string, 4> placements{AdsManager::SecondaryGameId(), "rewardedVideo", "", ""};
          auto n = std::make_unique<SimulatedAdNetwork>("secondary", placements, secondarySettings);
          secondary = n.get();
          return n;
        });
  }
  void TearDown() override {
    AdsManager::UseDefaultNetworks();
    EngineTest::TearDown();
  }

  /// Makes the manager and lets both networks start and load.
  AdsManager* Make() {
    AdsManager* m = AdsManager::Create();
    Step(4);
    return m;
  }
  /// Steps until `seconds` of real time have passed (the fixed clock runs at 60 fps).
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60) + 1); }
  double Now() const { return Time::realtimeSinceStartup(); }

  SimAdSettings primarySettings, secondarySettings;
  SimulatedAdNetwork* primary = nullptr;
  SimulatedAdNetwork* secondary = nullptr;
};

}  // namespace nf::test
