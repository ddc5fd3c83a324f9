// Fixture for the menu tests: a headless engine with preferences in memory,
// a small catalogue behind the level control and the saved state, and the
// advert manager on simulated networks whose outcomes each test sets.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/store/Prefs.h"
#include "foundation/EventData.h"
#include "foundation/GameStatic.h"
#include "menus/MenuToast.h"
#include "services/AdsTestSupport.h"
#include "support/LevelFixtures.h"
#include "support/SongFixtures.h"

namespace nf::test {

/// One reward of an event's week.
inline EventReward Reward(int week, RewardType type, const std::string& id) {
  EventReward r;
  r.weekIndex = week;
  r.rewardType = type;
  r.rewardId = id;
  return r;
}

class MenusTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    Prefs::UseMemoryOnly();
    Analytics::ClearRecorded();
    Log::ClearCaptured();
    MenuToast::show = [this](const std::string& t) { toasts.push_back(t); };
    // Breaks never show unless a test wants one.
    primarySettings[AdKind::Interstitial] = SimAdOutcome::None;
  }
  void TearDown() override {
    MenuToast::show = nullptr;
    AdsTest::TearDown();
  }

  /// Level control and saved state over `specs`; every song starts locked.
  void MakeWorld(const std::vector<SongSpec>& specs) {
    catalogue = MakeCatalogue(specs);
    lc = MakeLevelController(catalogue);
    gs = MakeSavedStateHub(catalogue);
    for (const auto& s : catalogue->listSong) gs->setSongStatus(s->id, 0);
  }
  /// Songs "s0".."s<n-1>", all in week 1.
  static std::vector<SongSpec> Plain(int n) {
    std::vector<SongSpec> v;
    for (int i = 0; i < n; ++i) v.push_back({"s" + std::to_string(i), 1});
    return v;
  }
  /// Design events sent with exactly this id.
  static int Designed(const std::string& id) {
    int n = 0;
    for (const auto& e : Analytics::Recorded())
      if (e.value("kind", "") == "design" && e.value("eventId", "") == id) ++n;
    return n;
  }

  /// Some log line so far holds `text`.
  static bool Logged(const std::string& text) {
    for (const auto& line : Log::Captured())
      if (line.text.find(text) != std::string::npos) return true;
    return false;
  }

  SongDataPtr catalogue;
  LevelController* lc = nullptr;
  GameStatic* gs = nullptr;
  std::vector<std::string> toasts;
};

}  // namespace nf::test
