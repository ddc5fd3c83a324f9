#include <gtest/gtest.h>

#include <climits>

#include "engine/store/Prefs.h"
#include "foundation/PlayCounter.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

using PlayCounterTest = test::EngineTest;

TEST_F(PlayCounterTest, FreshInstallReadsZero) {
  EXPECT_EQ(PlayCounter::GetSongPlayCount(), 0);
  EXPECT_EQ(PlayCounter::GetGamePlayCount(), 0);
}

TEST_F(PlayCounterTest, CountsAreSeparateAndSurviveReopeningTheStore) {
  PlayCounter::AddSongPlay();
  PlayCounter::AddSongPlay();
  PlayCounter::AddGamePlay();
  PlayCounter::SetGamePlayCount(PlayCounter::GetGamePlayCount() + 4);
  std::string file = Prefs::file();
  ASSERT_FALSE(file.empty());
  Prefs::Close();  // as if the app were killed right after
  ASSERT_TRUE(Prefs::Open(file));
  EXPECT_EQ(PlayCounter::GetSongPlayCount(), 2);
  EXPECT_EQ(PlayCounter::GetSongPlays(), 2);
  EXPECT_EQ(PlayCounter::GetGamePlayCount(), 5);
  EXPECT_EQ(Prefs::GetInt("number_time_play_song"), 2);
  EXPECT_EQ(Prefs::GetInt("number_time_play_game"), 5);
}

// A count at the largest int stays there: a wrap to a negative count would
// read as a player who never played, and show adverts meant for beginners.
TEST_F(PlayCounterTest, CountsStopAtTheLargestInt) {
  PlayCounter::SetSongPlayCount(INT_MAX - 1);
  PlayCounter::SetGamePlayCount(INT_MAX);
  for (int i = 0; i < 3; ++i) {
    PlayCounter::AddSongPlay();
    PlayCounter::AddGamePlay();
  }
  EXPECT_EQ(PlayCounter::GetSongPlayCount(), INT_MAX);
  EXPECT_EQ(PlayCounter::GetGamePlayCount(), INT_MAX);
}

}  // namespace
}  // namespace nf
