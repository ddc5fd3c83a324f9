// A stage with a music video and a video cut-scene: the video plays with the
// match's music, the cut-scene plays before the match for its length.
#include <gtest/gtest.h>

#include <map>

#include "audio/MusicVideoPlayer.h"
#include "engine/video/VideoPlayer.h"
#include "gameplay/MatchEndFixture.h"
#include "support/VideoFixtures.h"

namespace nf {
namespace {

VideoPlayer* AddVideo(SceneObject& root, const char* name, double seconds) {
  auto* v = SceneObject::Create(name, &root)->AddComponent<VideoPlayer>();
  v->url = test::CachedPatternVideo(name, seconds, 30);
  v->playOnAwake = false;
  return v;
}

// Headless frames wait for the video decoder, so the frames shown do not
// depend on how fast the machine decodes: no real time passes between steps.
using VideoStageTest = test::MatchEndTest;

TEST_F(VideoStageTest, TheStagesVideoPlaysAndPausesWithTheMatchMusic) {
  VideoPlayer* video = nullptr;
  stageExtras = [&](SceneObject& root, MapData& md) {
    video = AddVideo(root, "music", 6);
    md.videoPlayer = video;
  };
  GameController& gc = Load(true);
  ASSERT_TRUE(video);
  EXPECT_TRUE(dynamic_cast<MusicVideoPlayer*>(gc.musicController->musicPlayer)) << "a video-capable music player";
  EXPECT_FALSE(video->isPlaying());
  ASSERT_TRUE(StepUntil([&] { return gc.isPlaying() && gc.musicController->GetCurrentTimePlay() > 1; }));
  Step(30);
  EXPECT_TRUE(video->isPlaying());
  EXPECT_GT(video->framesShown(), 10);
  EXPECT_NEAR(video->time(), gc.musicController->musicPlayer->GetTime(), 0.05);
  gc.PauseGame();
  double at = video->time();
  Step(20);
  EXPECT_FALSE(video->isPlaying());
  EXPECT_EQ(video->time(), at);
}

TEST_F(VideoStageTest, AVideoCutSceneRunsBeforeTheMatchForItsLength) {
  VideoPlayer* cut = nullptr;
  stageExtras = [&](SceneObject& root, MapData& md) {
    cut = AddVideo(root, "opening", 1);
    cut->gameObject().SetActive(false);
    md.listStartAnimation.emplace_back(&cut->gameObject());
  };
  GameController& gc = Load();
  ASSERT_TRUE(cut);
  Step(10);
  EXPECT_TRUE(cut->gameObject().activeSelf());
  EXPECT_TRUE(cut->isPlaying());
  EXPECT_FALSE(gc.isGameStarted);
  ASSERT_TRUE(StepUntil([&] { return gc.isGameStarted; }, 300));
  EXPECT_FALSE(cut->gameObject().activeSelf()) << "put away after it played";
  EXPECT_GT(cut->framesShown(), 0);
}

}  // namespace
}  // namespace nf
