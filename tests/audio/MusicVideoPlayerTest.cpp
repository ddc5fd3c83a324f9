// The music player of a video stage: the video waits for Play, follows the
// music's transport and clock, and its listener is never called once gone.
// Headless frames wait for the decoder: no real time need pass between them.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/MusicVideoPlayer.h"
#include "audio/StageClips.h"
#include "audio/VideoPlayerListener.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Texture.h"
#include "engine/video/VideoPlayer.h"
#include "foundation/Song.h"
#include "support/TestEngine.h"
#include "support/VideoFixtures.h"

namespace nf {
namespace {

std::shared_ptr<AudioClip> Tone(float seconds) {
  return AudioClip::Create("tone", PcmData(static_cast<size_t>(seconds * AudioClip::kRate) * 2, 0.1f));
}

// Ten seconds at 60 frames a second. The pattern encodes each frame's number, which PatternIndex
// reads back from the picture.
const std::string& TenSecondVideo() { return test::CachedPatternVideo("ten", 10, 60); }

class MusicVideoPlayerTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // One second longer than the video, so the music does not run out while the two are compared.
    stage.musicInst = Tone(11);
    video = SceneObject::Create("video")->AddComponent<VideoPlayer>();
    video->url = TenSecondVideo();
    stage.videoPlayer = video;
    player = SceneObject::Create("music")->AddComponent<MusicVideoPlayer>();
  }
  StageClips stage;
  VideoPlayer* video = nullptr;
  MusicVideoPlayer* player = nullptr;
  // The last flag says the song has no vocal, so the stage's single clip is all its audio.
  Song song{"v", "", "V", "x", true, false, true, false};
};

TEST_F(MusicVideoPlayerTest, TheVideoWaitsForPlayThenPlaysAndPausesWithTheMusic) {
  player->LoadSongAudio(&song, &stage);
  EXPECT_EQ(player->videoPlayer.get(), video);
  // Enough frames for the load to complete, which must not start the video either.
  Step(20);
  EXPECT_FALSE(video->isPlaying()) << "no start by itself";
  EXPECT_EQ(video->framesShown(), 0);

  player->Play();
  Step(30);
  EXPECT_TRUE(video->isPlaying());
  EXPECT_GT(video->framesShown(), 0);
  player->Pause();
  // Both positions are taken right after the pause and compared exactly later: neither may move by
  // even one frame.
  double at = video->time();
  float musicAt = player->GetTime();
  Step(20);
  EXPECT_FALSE(video->isPlaying());
  EXPECT_EQ(video->time(), at);
  EXPECT_EQ(player->GetTime(), musicAt);
  player->Play();
  Step(10);
  EXPECT_TRUE(video->isPlaying());
  // The video goes on from where it was held instead of starting over.
  EXPECT_GT(video->time(), at);
}

TEST_F(MusicVideoPlayerTest, FramesStayWithinOneFrameOfTheMusicForTenSeconds) {
  player->LoadSongAudio(&song, &stage);
  player->Play();
  const double frame = 1.0 / 60;
  double worst = 0;
  int checked = 0;
  // Ends just short of the video's ten seconds, after which it has no new frame to compare.
  while (player->GetTime() < 9.9) {
    Step();
    // The time is negative until a first frame has been shown, so there is no picture to read yet.
    if (video->frameTime() < 0) continue;
    double music = player->GetTime();
    // Read from the texture itself, which catches a picture that lags behind the time the player
    // reports.
    int shown = test::PatternIndex(*video->texture());
    EXPECT_EQ(shown, static_cast<int>(std::lround(video->frameTime() * 60))) << "texture holds the frame it says";
    worst = std::max(worst, std::fabs(shown * frame - music));
    ++checked;
  }
  // 9.9 s make about 594 frames. Requiring more than 550 comparisons keeps the test from passing
  // because frames were skipped.
  EXPECT_GT(checked, 550);
  // The limit is one frame, about 16.7 ms, plus 1 ms of tolerance.
  EXPECT_LE(worst, frame + 1e-3) << "video and music drifted apart";
}

TEST_F(MusicVideoPlayerTest, ASeekMovesTheMusicButNotTheVideo) {
  player->LoadSongAudio(&song, &stage);
  player->Play();
  Step(60);
  double at = video->time();
  player->ChangeTime(6);
  Step();
  EXPECT_NEAR(player->GetTime(), 6, 0.05);
  // The music jumped from about 1 s to 6 s, while the video may only advance by the one frame
  // stepped, about 0.017 s.
  EXPECT_LT(video->time(), at + 0.05);
}

TEST_F(MusicVideoPlayerTest, AStageWithoutVideoLeavesThePlayerAPlainMusicPlayer) {
  stage.videoPlayer = nullptr;
  player->LoadSongAudio(&song, &stage);
  player->Play();
  Step(5);
  EXPECT_FALSE(player->videoPlayer);
  EXPECT_GT(player->GetTime(), 0);
}

TEST_F(MusicVideoPlayerTest, TheListenerRaisesStartAndStopAndNothingOnceDestroyed) {
  auto* listener = SceneObject::Create("listener")->AddComponent<VideoPlayerListener>();
  listener->videoPlayer = video;
  // Otherwise the step that starts the listener could start the video as well and add to the
  // count.
  video->playOnAwake = false;
  int starts = 0, stops = 0;
  listener->OnVideoStart.Add([&] { ++starts; });
  listener->OnVideoStop.Add([&] { ++stops; });
  Step();  // the listener starts
  video->Play();
  // The event is raised inside Play, with no step in between.
  EXPECT_EQ(starts, 1);
  video->Pause();

  Object::Destroy(&listener->gameObject());
  // Destruction is carried out by the next step; the handler counts of 0 below show that the
  // listener took itself off the video's events.
  Step();
  video->Play();  // would call into the destroyed listener
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(video->started.Count(), 0u);
  EXPECT_EQ(video->loopPointReached.Count(), 0u);
  // The earlier Pause does not count as a stop.
  EXPECT_EQ(stops, 0);
}

TEST_F(MusicVideoPlayerTest, AListenerOutlivingItsVideoIsSafe) {
  auto* listener = SceneObject::Create("listener")->AddComponent<VideoPlayerListener>();
  listener->videoPlayer = video;
  Step();
  // The video goes first, so the listener's own teardown meets a video that no longer exists.
  // Reaching the end without a crash is the check.
  Object::Destroy(&video->gameObject());
  Step();
  Object::Destroy(&listener->gameObject());
  Step();
  SUCCEED();
}

}  // namespace
}  // namespace nf
