/*
 * Pins the game's default values and the rules around them: which remote keys may change which
 * field, which week orders are accepted, and what a reset brings back. The fields are mutable
 * statics, and a remote key holds the address of the one it changes. The audio key texts are fixed
 * here as well, because a changed text would no longer find a value saved under the old one.
 */
#include <gtest/gtest.h>

#include <set>

#include "foundation/AudioKeys.h"
#include "foundation/BuiltInSongIds.h"
#include "foundation/GameConst.h"

namespace nf {
namespace {

TEST(GameConst, DefaultLastSongIsFirstBuiltInSong) {
  EXPECT_EQ(GameConst::DefaultLastSongId, std::string(BuiltInSongIds::listSongIds[0]));
  EXPECT_FALSE(GameConst::DefaultLastSongId.empty());
}

TEST(GameConst, DerivedColoursKeepUnclampedStartValues) {
  // Channels are fractions of 255 and may pass 1: a red of 300 is stored as about 1.176, and
  // clamping would bring it back as 255.
  auto near255 = [](float v, float want) { EXPECT_NEAR(v * 255.f, want, 1e-3f); };
  near255(GameConst::BrightColor.r, 300);
  near255(GameConst::BrightColor.g, 291);
  near255(GameConst::BrightColor.b, 365);
  near255(GameConst::BrightColor.a, 255);
  near255(GameConst::DarkColor.r, 20);
  near255(GameConst::DarkColor.g, 151);
  near255(GameConst::DarkColor.b, 145);
}

TEST(GameConst, RemoteKeysAreUniqueAndPointAtLiveFields) {
  std::set<std::string_view> keys;
  for (const auto& k : GameConst::RemoteKeys()) {
    EXPECT_TRUE(keys.insert(k.key).second) << k.key;
    EXPECT_NE(k.field, nullptr);
  }
  const auto* speed = GameConst::FindRemoteKey("DBSPEED");
  ASSERT_NE(speed, nullptr);
  // Compares addresses, not values, so the key is shown to lead to the very field the game reads.
  EXPECT_EQ(speed->field, &GameConst::DefaultBoxSpeed);
  EXPECT_GT(speed->min, 0) << "a box speed of 0 divides by zero";
  const auto* difficulty = GameConst::FindRemoteKey("DGDMODE");
  ASSERT_NE(difficulty, nullptr);
  EXPECT_EQ(difficulty->min, 0);
  EXPECT_EQ(difficulty->max, 2);
  EXPECT_EQ(GameConst::FindRemoteKey("nope"), nullptr);
}

TEST(GameConst, WeekOrderValidity) {
  // A valid order uses the digits 1 to 9 at most once each and need not use them all: 213 passes,
  // 1123 repeats a 1, and 103 holds a 0.
  struct Case {
    long long value;
    bool valid;
  } cases[] = {{123456789, true}, {213, true}, {9, true},    {1123, false},
               {103, false},      {0, false},  {-21, false}, {1234567891, false}};
  for (auto c : cases) EXPECT_EQ(GameConst::IsValidWeekOrder(c.value), c.valid) << c.value;
}

TEST(GameConst, ResetRestoresRemoteValues) {
  // Each field first gets a value unlike its default, so a field the reset skips would show.
  GameConst::DefaultBoxSpeed = 3;
  GameConst::WeekOrder = 21;
  GameConst::MainColor = Color::black();
  GameConst::DebugMode = true;
  GameConst::ResetToDefaults();
  EXPECT_FLOAT_EQ(GameConst::DefaultBoxSpeed, 8.0f);
  EXPECT_EQ(GameConst::WeekOrder, 123456789);
  EXPECT_NEAR(GameConst::MainColor.g * 255, 221, 1e-3);
  EXPECT_FALSE(GameConst::DebugMode);
}

TEST(AudioKeys, TextsAreTheStoredKeys) {
  EXPECT_EQ(AudioKeys::SfxFolder, "Audio/");
  EXPECT_EQ(AudioKeys::MusicVolumeKey, "MUSIC_VOLUME_KEY");
  EXPECT_EQ(AudioKeys::BgmIsLoopKey, "BGM_ISLOOP_KEY");
  EXPECT_EQ(AudioKeys::AllSoundKey, "ALL_SOUND_KEY");
}

}  // namespace
}  // namespace nf
