// Fall speed, travel time and the speed bonuses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/GameConst.h"
#include "gameplay/match/NoteSpeed.h"

namespace nf {
namespace {

TEST(NoteSpeed, TravelTimeFollowsTheSpeedAndBadSpeedsAreRefused) {
  GameConst::ResetToDefaults();
  NoteSpeed s;
  s.distanceMoving = 8;
  s.Change(8);
  // Travel time is the distance over the speed: 8 / 8 is one second, and 8 / 16 is half of one.
  EXPECT_FLOAT_EQ(s.timeMoving, 1);
  EXPECT_FLOAT_EQ(s.Rate(), 1);
  s.Change(16);
  EXPECT_FLOAT_EQ(s.timeMoving, 0.5f);
  EXPECT_FLOAT_EQ(s.Rate(), 2);
  // The speed before the first of these is 16, so the check tells a fall back to the default from
  // keeping the old speed. A zero let through would make the travel time infinite.
  for (float bad : {0.f, -3.f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    s.Change(bad);
    EXPECT_FLOAT_EQ(s.boxSpeed, GameConst::DefaultBoxSpeed) << bad;
    EXPECT_TRUE(std::isfinite(s.timeMoving)) << bad;
  }
}

TEST(NoteSpeed, AMatchFallsAtTheChartsSpeedTimesTheSongsMultipleAndTheBoost) {
  GameConst::ResetToDefaults();
  // The offset is added before anything is multiplied, so the song's multiple scales it too. In
  // the last row 1.5 x 0.8 gives 1.2 times the default.
  struct Case {
    float offset, multiple, boost, speed;
  } cases[] = {{0, 1, 1, GameConst::DefaultBoxSpeed},
               {2, 1, 1, GameConst::DefaultBoxSpeed + 2},
               {2, 1.5f, 1, (GameConst::DefaultBoxSpeed + 2) * 1.5f},
               {0, 1.5f, 0.8f, GameConst::DefaultBoxSpeed * 1.2f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(NoteSpeed::StartSpeed(c.offset, c.multiple, c.boost), c.speed) << c.offset << " " << c.multiple;
    EXPECT_FLOAT_EQ(NoteSpeed::TrueSpeed(c.offset), GameConst::DefaultBoxSpeed + c.offset) << "before song and boosts";
  }
}

TEST(NoteSpeed, BonusesCountWholeStepsAboveTheDefault) {
  GameConst::ResetToDefaults();
  // A speed 2.7 above the default pays 2, the fraction being dropped, and one below the default
  // pays 0 rather than a negative bonus.
  struct Case {
    float boxSpeed;
    int bonus;
  } cases[] = {
      {GameConst::DefaultBoxSpeed, 0}, {GameConst::DefaultBoxSpeed - 2, 0}, {GameConst::DefaultBoxSpeed + 2.7f, 2}};
  for (const Case& c : cases) {
    NoteSpeed s;
    s.boxSpeed = c.boxSpeed;
    EXPECT_EQ(s.BonusBySpeed(), c.bonus) << c.boxSpeed;
  }
  NoteSpeed s;
  // False stands for a multiple already in force, which is 1 at the start, as well as for one that
  // is not positive.
  EXPECT_FALSE(s.ChangeGameSpeed(1)) << "unchanged";
  EXPECT_FALSE(s.ChangeGameSpeed(0));
  EXPECT_FALSE(s.ChangeGameSpeed(-1));
  EXPECT_TRUE(s.ChangeGameSpeed(1.5f));
  EXPECT_EQ(s.BonusByGameSpeed(), 5);
}

}  // namespace
}  // namespace nf
