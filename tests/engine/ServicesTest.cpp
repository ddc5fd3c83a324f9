/*
 * Checks the link filter, the haptic counters, the review request and the quit flag. These
 * services are static and keep their counts between tests, so each test resets the counters it
 * reads before it starts. Only the last test uses the engine fixture, because quitting shows on
 * the engine itself.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/services/Application.h"
#include "engine/services/Haptics.h"
#include "engine/services/ReviewPrompt.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

class ServicesTest : public test::EngineTest {};

using test::EngineTest;

TEST(ApplicationOpenURL, AcceptsOnlyWebAndStoreLinks) {
  Application::ResetCounters();
  const struct {
    const char* url;
    bool ok;
  } cases[] = {
      {"https://play.google.com/store/apps/details?id=com.example.game", true},
      {"http://example.com", true},
      {"HTTPS://Example.com/a#b", true},
      {"market://details?id=com.example.game", true},
      {"", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://scan/#Intent;end", false},
      {"https://", false},  // no host
      {"https:///path", false},
      {"http://user@evil.example/", false},  // credentials hide the real host
      {"https://example.com/a b", false},    // a space splits arguments
      {"https://example.com/\";rm -rf ~", false},
      {"https://example.com/$(reboot)`x`", false},
      {"https://example.com/\nSecond-Line", false},
      {"market://", false},
      {"ftp://example.com", false},
      {" https://example.com", false},
  };
  int accepted = 0, refused = 0;
  // Tallies the expected results as it goes, 4 accepted and 14 refused, so a new row needs no
  // change to the totals below.
  for (const auto& c : cases) {
    EXPECT_EQ(Application::OpenURL(c.url), c.ok) << c.url;
    (c.ok ? accepted : refused)++;
  }
  EXPECT_EQ(Application::openUrlCount(), accepted);
  EXPECT_EQ(Application::refusedUrlCount(), refused);
  // Stops the test here on a wrong size, since front() on an empty list is undefined.
  ASSERT_EQ(Application::openedUrls().size(), static_cast<size_t>(accepted));
  // The link must be recorded as it was passed in. This needs the first row to stay an accepted
  // one.
  EXPECT_EQ(Application::openedUrls().front(), cases[0].url);
  EXPECT_TRUE(Log::Contains("OpenURL refused: file:///etc/passwd", LogLevel::Warning));
}

TEST(Haptics, CountsEachKindAndHonoursTheSwitch) {
  Haptics::ResetCounters();
  // The switch is static as well, so it is set here and not assumed.
  Haptics::SetActive(true);
  Haptics::Vibrate();
  Haptics::Play(HapticType::Heavy);
  Haptics::Play(HapticType::Medium);
  Haptics::Stop();
  // Vibrate() counts as Medium, which with the Medium call makes 2. Stop() has its own counter and
  // leaves the total at 3.
  EXPECT_EQ(Haptics::Count(HapticType::Medium), 2);
  EXPECT_EQ(Haptics::Count(HapticType::Heavy), 1);
  EXPECT_EQ(Haptics::count(), 3);
  EXPECT_EQ(Haptics::stopCount(), 1);
  Haptics::SetActive(false);  // the player turned vibration off
  Haptics::Play(HapticType::Failure);
  EXPECT_EQ(Haptics::count(), 3);
  Haptics::SetActive(true);
  Haptics::Play(static_cast<HapticType>(99));  // not a kind: ignored, no crash
  EXPECT_EQ(Haptics::count(), 3);
}

TEST_F(ServicesTest, QuitStopsTheLoopAndReviewRequestsAreCounted) {
  Application::ResetCounters();
  ReviewPrompt::ResetCounters();
  ReviewPrompt::Request();
  EXPECT_EQ(ReviewPrompt::requestCount(), 1);
  EXPECT_TRUE(Log::Contains("Review prompt requested"));
  // Running a frame must not raise the quit flag by itself.
  Step();
  EXPECT_FALSE(engine->quitRequested());
  Application::Quit();
  // The flag is up as soon as Quit() returns, with no frame in between.
  EXPECT_TRUE(engine->quitRequested());
  EXPECT_EQ(Application::quitCount(), 1);
}

}  // namespace
}  // namespace nf
