/*
 * Checks the text and lookup helpers of CommonUtils by calling them with fixed input and comparing
 * exact results. The formatting tests run tables of seconds and expected strings, and print the
 * failing input through the streamed value. The animator test needs a running engine, so it uses
 * the engine fixture and builds a controller from JSON, while the others call static functions
 * with no setup.
 */
#include <gtest/gtest.h>

#include "ui/CommonUtils.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

TEST(CommonUtils, FormatDuration) {
  // Units that are zero are left out, but seconds are printed even at zero. So 90061 = 86400 +
  // 3600 + 60 + 1 gives all four parts, while 86405 skips hours and minutes.
  const std::pair<int, const char*> cases[] = {
      {0, "0sec"},        {59, "59sec"},      {61, "1m 1sec"},
      {3600, "1h 0sec"},  {86400, "1d 0sec"}, {90061, "1d 1h 1m 1sec"},
      {86405, "1d 5sec"},
  };
  for (auto [n, text] : cases) EXPECT_EQ(CommonUtils::FormatDuration(n), text) << n;
}

TEST(CommonUtils, FormatClock) {
  const std::pair<int, const char*> cases[] = {
      {0, "00"},
      {5, "05"},
      {65, "01:05"},
      {600, "10:00"},
      {3599, "59:59"},
      // With hours the minutes are kept, so an hour does not read as one minute.
      {3600, "1:00:00"},
      {3605, "1:00:05"},
      {3661, "1:01:01"},
      {86405, "1:00:00:05"},
      {90061, "1:01:01:01"},
  };
  for (auto [n, text] : cases) EXPECT_EQ(CommonUtils::FormatClock(n), text) << n;
}

TEST(CommonUtils, FormatNumberGroupsThousands) {
  EXPECT_EQ(CommonUtils::FormatNumber(1234567), "1,234,567");
  EXPECT_EQ(CommonUtils::FormatNumber(0), "0");
  // A half rounds up here. Formatting through printf would round half to even and give "2".
  EXPECT_EQ(CommonUtils::FormatNumber(2.5), "3");
}

TEST(CommonUtils, ContainsIgnoreCase) {
  EXPECT_TRUE(CommonUtils::ContainsIgnoreCase({"songa", "songb"}, "SongA"));
  EXPECT_TRUE(CommonUtils::ContainsIgnoreCase({"ĐƯỜNG"}, "đường"));
  EXPECT_FALSE(CommonUtils::ContainsIgnoreCase({}, "songa"));
  EXPECT_FALSE(CommonUtils::ContainsIgnoreCase({"songab"}, "songa"));
  // The byte 0xff is not valid UTF-8. It must still compare equal to itself while the letter
  // before it is folded.
  EXPECT_TRUE(CommonUtils::ContainsIgnoreCase({"a\xff"}, "A\xff"));
}

using CommonUtilsAnimatorTest = test::EngineTest;

TEST_F(CommonUtilsAnimatorTest, HasParameterIsExactAndSafeWithoutAnimator) {
  EXPECT_FALSE(CommonUtils::HasParameter("Idle", nullptr));
  auto controller = AnimatorController::Parse(
      R"({"parameters":[{"name":"Idle","type":"trigger"}],"defaultState":"idle",
          "clips":{"idle":{"frames":[],"fps":12}},"states":[{"name":"idle","clip":"idle"}]})");
  ASSERT_TRUE(controller);
  auto* animator = SceneObject::Create("singer")->AddComponent<Animator>();
  animator->SetController(controller);
  EXPECT_TRUE(CommonUtils::HasParameter("Idle", animator));
  // Unlike ContainsIgnoreCase, the parameter lookup is case-sensitive.
  EXPECT_FALSE(CommonUtils::HasParameter("idle", animator));
  EXPECT_FALSE(CommonUtils::HasParameter("Sing", animator));
}

}  // namespace
}  // namespace nf
