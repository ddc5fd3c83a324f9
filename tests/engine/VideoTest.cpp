// Video: decoding ahead on the worker, frames handed over by time, the
// player's transport, its clock and its end.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "support/TestEngine.h"
#include "support/VideoFixtures.h"

namespace nf {
namespace {

using video::VideoDecoder;
using video::VideoFrame;

// 2 s at 30 fps.
const std::string& ShortVideo() { return test::CachedPatternVideo("pattern", 2, 30); }

// The worker runs in real time; give it a moment to fill its queue.
std::unique_ptr<VideoFrame> WaitDue(VideoDecoder& d, double t) {
  // Asks about once a millisecond, for at least two seconds in all, and then gives up with null,
  // so a stuck worker fails the caller's check and does not hang the run. It returns the first
  // frame on offer, which need not be the newest one due at that time if the worker is behind.
  for (int i = 0; i < 2000; ++i) {
    if (auto f = d.TakeDue(t)) return f;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return nullptr;
}

// Reads the frame's number out of its picture, not its time stamp, so a right time on a wrong
// picture is noticed. The pixels are 96 x 32 with four bytes each, hence the row length of 96 * 4.
int IndexOf(const VideoFrame& f) {
  auto t = Texture::CreateStreaming(96, 32);
  t->WritePixels(f.pixels.data(), 96 * 4);
  return test::PatternIndex(*t);
}

TEST(VideoDecoderTest, ReadsTheHeaderAndHandsFramesOverInTimeOrder) {
  VideoDecoder d;
  std::string error;
  ASSERT_TRUE(d.Open(ShortVideo(), error)) << error;
  EXPECT_EQ(d.width(), 96);
  EXPECT_EQ(d.height(), 32);
  EXPECT_NEAR(d.frameRate(), 30, 0.01);
  EXPECT_NEAR(d.duration(), 2, 0.05);
  // Asked frame by frame, every frame comes once, in order, with its picture.
  for (int i = 0; i < 60; ++i) {
    // The small margin keeps rounding from placing the ask just before the frame's own time.
    auto f = WaitDue(d, i / 30.0 + 1e-6);
    ASSERT_TRUE(f) << "frame " << i;
    EXPECT_NEAR(f->time, i / 30.0, 1e-6);
    EXPECT_EQ(IndexOf(*f), i) << "the picture of frame " << i;
    // The frame is given back only after its time and picture have been read, since the move
    // leaves nothing to look at.
    d.Recycle(std::move(f));
  }
  // The worker may find the end of the file a little after the last frame was taken, so this waits
  // for it within a limit.
  for (int i = 0; i < 2000 && !d.drained(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(d.drained());
  EXPECT_EQ(d.error(), "");
}

TEST(VideoDecoderTest, AFrameNotYetDueStaysQueued) {
  VideoDecoder d;
  std::string error;
  ASSERT_TRUE(d.Open(ShortVideo(), error)) << error;
  auto first = WaitDue(d, 0);
  ASSERT_TRUE(first);
  // Gives the worker time to queue the second frame, so that the refusal below comes from the
  // frame's time and not from an empty queue.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(d.TakeDue(0.5 / 30)) << "the second frame is due only at 1/30 s";
  EXPECT_FALSE(d.drained());
}

TEST(VideoDecoderTest, ALateAskSkipsToTheNewestDueFrame) {
  VideoDecoder d;
  std::string error;
  ASSERT_TRUE(d.Open(ShortVideo(), error)) << error;
  double last = -1;
  // How many frames are skipped depends on how far the worker has got, so only the rules are
  // checked: times rise by at least one frame, none is later than asked, and the frame at 1.0 s
  // comes in the end.
  while (last < 1.0 - 1e-6) {
    auto f = WaitDue(d, 1.0);
    ASSERT_TRUE(f);
    EXPECT_GT(f->time, last);
    EXPECT_LE(f->time, 1.0);
    EXPECT_GE(f->time, last + 1 / 30.0 - 1e-6);
    last = f->time;
  }
  EXPECT_FALSE(d.TakeDue(1.0)) << "nothing newer is due";
}

// Asked with `wait`, the frame due at a time comes at once, the same however
// fast the worker is: each ask, however far ahead, gets exactly that frame.
TEST(VideoDecoderTest, AWaitingAskGetsTheFrameDueThenAndNoOther) {
  VideoDecoder d;
  std::string error;
  ASSERT_TRUE(d.Open(ShortVideo(), error)) << error;
  // The cases share one decoder and must stay in this order, since a frame handed over is not
  // given again. Just under 1.0 s the newest due is frame 29, as frame 30 starts at 1.0. The next
  // ask then skips 30 and gets 31, and an ask at 9 s gets 59, the last of the 60.
  struct Case {
    double t;
    int frame;  // -1: none newer is due
  } cases[] = {{0, 0}, {0.01, -1}, {0.5 + 1e-6, 15}, {1.0 - 1e-6, 29}, {1.0 + 1 / 30.0 + 1e-6, 31}, {9, 59}, {10, -1}};
  for (const Case& c : cases) {
    auto f = d.TakeDue(c.t, true);
    if (c.frame < 0) {
      EXPECT_FALSE(f) << c.t;
      continue;
    }
    ASSERT_TRUE(f) << c.t;
    EXPECT_EQ(IndexOf(*f), c.frame) << c.t;
    d.Recycle(std::move(f));
  }
  EXPECT_TRUE(d.drained());
}

TEST(VideoDecoderTest, RewindStartsFromTheFirstFrameAgain) {
  VideoDecoder d;
  std::string error;
  ASSERT_TRUE(d.Open(ShortVideo(), error)) << error;
  // Read well into the video (the worker may hand over a few frames at a time).
  std::unique_ptr<VideoFrame> late;
  while (!late || late->time < 0.5) {
    // On the first pass there is no frame yet, so Recycle is called with null and has to accept
    // it.
    d.Recycle(std::move(late));
    late = WaitDue(d, 1.0);
    ASSERT_TRUE(late);
  }
  d.Rewind();
  // At time 0 only the first frame is due, the next one being at 1/30 s, so a frame left over from
  // before the rewind cannot pass for it.
  auto again = WaitDue(d, 0);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->time, 0);
  EXPECT_EQ(IndexOf(*again), 0);
}

TEST(VideoDecoderTest, FilesThatAreNoVideoAreRefused) {
  test::TempDir dir;
  // The stream is a temporary, so the file is written and closed at the end of this statement,
  // before it is opened as a video.
  std::ofstream(dir / "text.mp4") << "not a video at all";
  for (std::string path : {dir / "missing.mp4", dir / "text.mp4"}) {
    VideoDecoder d;
    std::string error;
    EXPECT_FALSE(d.Open(path, error)) << path;
    EXPECT_NE(error, "") << path;
  }
}

// Each decoder goes out of scope right after Open, with its frames untouched. There is nothing to
// compare: a worker that is not stopped properly would show as a hang or a crash.
TEST(VideoDecoderTest, DestroyingWhileTheWorkerDecodesJoinsIt) {
  for (int i = 0; i < 5; ++i) {
    VideoDecoder d;
    std::string error;
    ASSERT_TRUE(d.Open(ShortVideo(), error)) << error;
  }
}

class VideoPlayerTest : public test::EngineTest {
 protected:
  VideoPlayer* NewPlayer(bool playOnAwake = false) {
    auto* v = SceneObject::Create("video")->AddComponent<VideoPlayer>();
    // The settings are made before the first frame step, so they are in place when the player
    // wakes up.
    v->url = ShortVideo();
    v->playOnAwake = playOnAwake;
    return v;
  }
  // One engine frame, with time for the worker to decode the next frame.
  void StepDecoded(int frames = 1) {
    // The worker runs in real time while Step moves engine time, so without the short sleep the
    // engine could run ahead of the decoding.
    for (int i = 0; i < frames; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      Step();
    }
  }
};

TEST_F(VideoPlayerTest, StaysOnItsFirstPictureUntilPlayThenPausesAndResumes) {
  VideoPlayer* v = NewPlayer();
  int starts = 0;
  v->started.Add([&](VideoPlayer*) { ++starts; });
  StepDecoded(20);
  EXPECT_FALSE(v->isPlaying());
  EXPECT_EQ(v->framesShown(), 0);
  EXPECT_EQ(v->time(), 0);

  v->Play();
  StepDecoded(30);
  EXPECT_EQ(starts, 1);
  // Thirty engine frames of 1/60 s make 0.5 s. About 15 pictures fall due in that time, and asking
  // for more than 10 leaves room for some being skipped.
  EXPECT_NEAR(v->time(), 0.5, 0.02);
  EXPECT_GT(v->framesShown(), 10);
  // Adding 0.5 before the cut to an integer rounds to the nearest frame: 0.4667 s * 30 + 0.5 =
  // 14.5 gives 14.
  EXPECT_EQ(test::PatternIndex(*v->texture()), static_cast<int>(v->frameTime() * 30 + 0.5));

  v->Pause();
  double at = v->time();
  long long shown = v->framesShown();
  StepDecoded(10);
  EXPECT_EQ(v->time(), at);
  EXPECT_EQ(v->framesShown(), shown);

  v->Play();
  StepDecoded(5);
  // Resuming after a pause raises the event again, not just the first start.
  EXPECT_EQ(starts, 2);
  EXPECT_GT(v->time(), at);
}

// Bound to a camera the picture covers that camera's view, keeping its
// shape, wherever its parent stands and however the camera moves.
TEST_F(VideoPlayerTest, ACameraBoundPictureCoversTheViewAndFollowsTheCamera) {
  Camera* cam = SceneObject::Create("cam")->AddComponent<Camera>();
  cam->orthographicSize = 4;
  cam->transform().localPosition = {3, -2, -10};
  SceneObject* parent = SceneObject::Create("stage");
  parent->transform().localPosition = {10, 10, 0};
  // The parent is moved and scaled so that a player setting plain local values would miss the
  // camera; the checks below use world position and scale.
  parent->transform().localScale = {2, 2, 1};
  VideoPlayer* v = NewPlayer();
  v->transform().SetParent(&parent->transform(), false);
  v->targetCamera = cam;
  // Opens the video without playing it, so its width and height are known when the picture is
  // fitted.
  ASSERT_TRUE(v->Prepare());
  for (Vec3 at : {Vec3{3, -2, -10}, Vec3{-1.5f, 0.5f, -10}}) {
    cam->transform().localPosition = at;
    Step();
    Vec3 p = v->transform().position();
    EXPECT_NEAR(p.x, at.x, 1e-4);
    EXPECT_NEAR(p.y, at.y, 1e-4);
    Vec3 scale = v->transform().lossyScale();
    float w = v->width() / v->pixelsPerUnit * scale.x, h = v->height() / v->pixelsPerUnit * scale.y;
    float viewH = 2 * cam->orthographicSize, viewW = viewH * cam->aspect();
    EXPECT_GE(w + 1e-3f, viewW);
    EXPECT_GE(h + 1e-3f, viewH);
    // The tighter side fits exactly and the other may stick out. The 96 x 32 picture is 3:1, so
    // over a view 8 units high and narrower than that it is 24 x 8 and is cut left and right.
    EXPECT_NEAR(std::min(w / viewW, h / viewH), 1, 1e-3) << "cut on one side only";
    EXPECT_NEAR(w / h, static_cast<float>(v->width()) / v->height(), 1e-3);
  }
}

TEST_F(VideoPlayerTest, PlayOnAwakeStartsByItself) {
  VideoPlayer* v = NewPlayer(true);
  StepDecoded(5);
  EXPECT_TRUE(v->isPlaying());
}

TEST_F(VideoPlayerTest, FollowsTheStepsOfItsClockButNotItsJumps) {
  VideoPlayer* v = NewPlayer();
  double clock = 3.0;
  // Only differences of the clock count, so its start at 3.0 does not show in the player's time.
  v->clock = [&] { return clock; };
  v->Play();
  for (int i = 0; i < 12; ++i) {
    clock += 0.05;
    StepDecoded();
  }
  // Twelve steps of 0.05 make 0.6, while twelve engine frames would make only 0.2, so the time
  // does come from the clock.
  EXPECT_NEAR(v->time(), 0.6, 1e-9);
  clock += 5;  // a seek of the clock
  StepDecoded();
  EXPECT_NEAR(v->time(), 0.6, 1e-9);
  clock -= 1;  // and back
  StepDecoded();
  EXPECT_NEAR(v->time(), 0.6, 1e-9);
  // A step of 0.1 still counts as running on, and is measured from where the clock stood after the
  // jumps.
  clock += 0.1;
  StepDecoded();
  EXPECT_NEAR(v->time(), 0.7, 1e-9);
}

TEST_F(VideoPlayerTest, RaisesTheEndOnceAndStopsOrLoops) {
  for (bool looping : {false, true}) {
    VideoPlayer* v = NewPlayer();
    v->isLooping = looping;
    int ends = 0;
    v->loopPointReached.Add([&](VideoPlayer*) { ++ends; });
    v->Play();
    // 130 frames are about 2.17 s. A looping player is then some 0.17 s into its second round, far
    // from reaching the end again.
    StepDecoded(130);  // 2 s of video, a little more of frames
    EXPECT_EQ(ends, 1) << "looping " << looping;
    EXPECT_EQ(v->isPlaying(), looping);
    if (looping) {
      EXPECT_LT(v->time(), 0.3);
    }
    // The listener refers to the local counter, so the player is removed before the counter goes
    // out of scope.
    Object::Destroy(&v->gameObject());
    Step();
  }
}

TEST_F(VideoPlayerTest, AMissingFileFailsOnceAndNeverPlays) {
  auto* v = SceneObject::Create("video")->AddComponent<VideoPlayer>();
  v->url = "/nonexistent/video.mp4";
  v->playOnAwake = false;
  int errors = 0;
  v->errorReceived.Add([&](VideoPlayer*, const std::string&) { ++errors; });
  v->Play();
  // The second call must not report the same failure again.
  v->Play();
  StepDecoded(3);
  EXPECT_FALSE(v->isPlaying());
  EXPECT_FALSE(v->isPrepared());
  EXPECT_EQ(errors, 1);
}

}  // namespace
}  // namespace nf
