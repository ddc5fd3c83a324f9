// The note clock against the music position it reads.
#include <gtest/gtest.h>

#include "gameplay/match/NoteClock.h"

namespace nf {
namespace {

constexpr float kDt = 1.f / 60;
constexpr float kLead = 1;  // travel time

TEST(NoteClock, RunsOnFrameTimeUntilTheMusicMoves) {
  NoteClock c;
  for (int i = 0; i < 30; ++i) EXPECT_FLOAT_EQ(c.Advance(kDt, true, 0, kLead), kDt);
  EXPECT_NEAR(c.time, 0.5f, 1e-5f);
  NoteClock bare;
  EXPECT_FLOAT_EQ(bare.Advance(kDt, false, 5, kLead), kDt) << "no music clock: frame time";
}

TEST(NoteClock, TheFirstPositionSetsItLaterOnesPullAndAJumpSetsItAgain) {
  NoteClock c;
  c.Advance(kDt, true, 0, kLead);
  // The music starts: the clock is set on music + lead at once.
  c.Advance(kDt, true, 0.2f, kLead);
  EXPECT_NEAR(c.time, 1.2f, 1e-5f);
  // A small error is pulled by a twentieth, not set.
  c.Advance(kDt, true, 0.2f + kDt + 0.04f, kLead);
  float target = 1.2f + kDt + 0.04f;
  EXPECT_NEAR(c.time, 1.2f + kDt + 0.04f * 0.05f, 1e-5f);
  EXPECT_LT(c.time, target);
  // The same position read again is stale: frame time only.
  float before = c.time;
  EXPECT_FLOAT_EQ(c.Advance(kDt, true, 0.2f + kDt + 0.04f, kLead), kDt);
  EXPECT_NEAR(c.time, before + kDt, 1e-6f);
  // A seek beyond the snap range sets it again.
  c.Advance(kDt, true, 3, kLead);
  EXPECT_NEAR(c.time, 4, 1e-5f);
}

TEST(NoteClock, APauseOrResetMakesTheNextPositionSetIt) {
  NoteClock c;
  c.Advance(kDt, true, 0.5f, kLead);
  c.Unsync();
  c.Advance(kDt, true, 0.5f + 0.05f, kLead);
  EXPECT_NEAR(c.time, 1.55f, 1e-5f) << "set, not pulled, after a pause";
  c.Reset();
  EXPECT_EQ(c.time, 0);
  c.Advance(kDt, true, 0.55f, kLead);
  EXPECT_NEAR(c.time, 1.55f, 1e-5f) << "a reset forgets the last position read";
}

}  // namespace
}  // namespace nf
