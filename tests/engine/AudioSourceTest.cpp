// Playback on the null output: positions, transport, loops, one-shots, levels.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include <stdlib.h>

#include "engine/audio/AudioFade.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "support/AudioFixtures.h"

namespace nf {
namespace {

class AudioSourceTest : public test::AudioTest {};

using test::AudioTest;

constexpr double kBuffer = 512.0 / 48000;
// Clips keep 16-bit samples: a mixed level is exact to one step of them.
constexpr float kSampleStep = 1.f / 32768;

AudioSource* NewSource(std::shared_ptr<AudioClip> clip = nullptr) {
  auto* s = SceneObject::Create("source")->AddComponent<AudioSource>();
  s->clip = std::move(clip);
  return s;
}

// Mixes straight from the mixer, as the device thread would between two
// calls of one game frame.
std::vector<float> MixNow(int frames) {
  std::vector<float> out(2 * static_cast<size_t>(frames));
  AudioSystem::Internal::Mix(out.data(), frames);
  return out;
}

TEST_F(AudioSourceTest, PositionAdvancesByPitchTimesClockTime) {
  struct Case {
    float pitch;
    double expected;  // seconds after 60 frames at 60 fps
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (Case c : {Case{1, 1.0}, Case{1.5f, 1.5}, Case{0.5f, 0.5}, Case{0, 0}, Case{10, 4.0}, Case{nan, 1.0}}) {
    SCOPED_TRACE(c.pitch);
    AudioSource* s = NewSource(test::SilentClip(6));
    s->pitch = c.pitch;
    s->Play();
    Step(60);
    EXPECT_NEAR(s->time(), c.expected, kBuffer);
    // The null output counts exact frames, so this is sample-exact too.
    EXPECT_NEAR(static_cast<double>(s->timeSamples()), c.expected * 48000, 1.0);
    Object::Destroy(&s->gameObject());
    Step();
  }
}

// At 70 fps a frame is 685.71 samples: the null output must carry the
// fraction, or a second of play would come up 50 samples short.
class AudioTestAt70Fps : public AudioTest {
 protected:
  void SetUp() override {
    config.targetFrameRate = 70;
    AudioTest::SetUp();
  }
};

TEST_F(AudioTestAt70Fps, NullOutputKeepsTheFractionOfEachFrame) {
  AudioSource* s = NewSource(test::SilentClip(3));
  s->Play();
  Step(70);
  EXPECT_NEAR(static_cast<double>(s->timeSamples()), 48000, 1.0);
  Step(35);
  EXPECT_NEAR(static_cast<double>(s->timeSamples()), 72000, 1.0);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndPlayResumesIt) {
  AudioSource* s = NewSource(test::SilentClip(5));
  s->Play();
  Step(30);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  long long held = s->timeSamples();
  EXPECT_EQ(held, 24000);
  Step(30);
  EXPECT_EQ(s->timeSamples(), held);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  Step(30);
  EXPECT_EQ(s->timeSamples(), 48000);

  s->Pause();
  Step(10);
  s->Play();  // a play after a pause continues
  Step(30);
  EXPECT_EQ(s->timeSamples(), 72000);

  s->Play();  // a play while playing starts over
  Step(15);
  EXPECT_EQ(s->timeSamples(), 12000);

  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->timeSamples(), 0);
  Step(10);
  EXPECT_EQ(s->timeSamples(), 0);
}

TEST_F(AudioSourceTest, SeekMovesThePlayingAndTheStoppedSource) {
  AudioSource* s = NewSource(test::SilentClip(3));
  s->Play();
  Step(6);
  s->SetTime(2.0);
  EXPECT_DOUBLE_EQ(s->time(), 2.0);
  Step(30);
  EXPECT_NEAR(s->time(), 2.5, 1e-9);

  s->Stop();
  s->SetTime(1.25);
  Step(5);
  EXPECT_DOUBLE_EQ(s->time(), 1.25) << "a stopped source holds a seek";
  s->Play();
  Step(15);
  EXPECT_NEAR(s->time(), 1.5, 1e-9);

  struct Clamp {
    long long asked, got;
  };
  for (Clamp c : {Clamp{-5, 0}, Clamp{144000, 144000}, Clamp{10'000'000, 144000}}) {
    s->SetTimeSamples(c.asked);
    EXPECT_EQ(s->timeSamples(), c.got) << c.asked;
  }
}

TEST_F(AudioSourceTest, ClipEndStopsTheSourceAtTheEndAndPlayStartsOver) {
  AudioSource* s = NewSource(test::SilentClip(0.5));
  s->pitch = 1.5f;
  s->Play();
  Step(30);  // 0.75 s of clip time asked for a 0.5 s clip
  EXPECT_FALSE(s->isPlaying());
  EXPECT_DOUBLE_EQ(s->time(), 0.5) << "a finished source rests at its end, not at 0";
  s->Play();
  Step(6);
  EXPECT_NEAR(s->time(), 0.15, 1e-9);
}

TEST_F(AudioSourceTest, LoopRepeatsTheWholeClipOrItsRange) {
  struct Case {
    double loopStart, loopEnd;
    int frames;       // at 60 fps, pitch 1, on a 2 s clip
    double expected;  // seconds
  };
  const Case cases[] = {
      {0, 0, 150, 0.5},       // whole clip
      {0.5, 1.0, 75, 0.75},   // past the range end, back into it
      {0.5, 1.0, 120, 0.5},   // twice around lands on the start
      {0.5, 1.0, 15, 0.25},   // the lead-in before the range plays once
      {1.0, 0.5, 150, 0.5},   // an empty range loops the whole clip
      {0.5, 9.0, 135, 0.75},  // a range end past the clip stops at the clip end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.loopStart << ".." << c.loopEnd << " after " << c.frames);
    AudioSource* s = NewSource(test::SilentClip(2));
    s->loop = true;
    s->loopStart = c.loopStart;
    s->loopEnd = c.loopEnd;
    s->Play();
    Step(c.frames);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), c.expected, 1e-9);
    Object::Destroy(&s->gameObject());
    Step();
  }
}

// The device thread may mix between two calls made in one game frame; sources
// handled together must still move as one.
TEST_F(AudioSourceTest, SourcesHandledInOneFrameStayInStep) {
  auto clip = test::SilentClip(4);
  AudioSource* a = NewSource(clip);
  AudioSource* b = NewSource(clip);
  a->pitch = b->pitch = 1.25f;

  a->Play();
  MixNow(512);
  MixNow(512);
  b->Play();
  Step(20);
  EXPECT_EQ(a->timeSamples(), b->timeSamples()) << "start";
  EXPECT_GT(a->timeSamples(), 0);

  a->Pause();
  MixNow(512);
  b->Pause();
  EXPECT_EQ(a->timeSamples(), b->timeSamples()) << "pause";
  Step(5);
  a->UnPause();
  MixNow(300);
  b->Play();
  Step(10);
  EXPECT_EQ(a->timeSamples(), b->timeSamples()) << "resume";

  a->SetTime(0.25);
  MixNow(512);
  b->SetTime(0.25);
  Step(10);
  EXPECT_EQ(a->timeSamples(), b->timeSamples()) << "seek";
}

TEST_F(AudioSourceTest, DelayedPlayWaitsThenRuns) {
  AudioSource* s = NewSource(test::SilentClip(2));
  s->Play(0.5);
  EXPECT_TRUE(s->isPlaying());
  Step(15);
  EXPECT_EQ(s->timeSamples(), 0);
  Step(45);
  EXPECT_NEAR(s->time(), 0.5, 1e-9);

  // A pause during the delay keeps what is left of it.
  s->Stop();
  s->Play(0.5);
  Step(15);
  s->Pause();
  Step(30);
  s->UnPause();
  Step(15);
  EXPECT_EQ(s->timeSamples(), 0);
  Step(30);
  EXPECT_NEAR(s->time(), 0.5, 1e-9);
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAtTheSourceLevel) {
  AudioSource* s = NewSource();
  s->volume = 0.5f;
  s->PlayOneShot(test::ConstantClip(0.4f, 1000), 0.5f);
  EXPECT_TRUE(s->isPlaying()) << "a one-shot alone counts as playing";
  auto out = MixNow(400);
  EXPECT_NEAR(out[0], 0.1f, kSampleStep);
  EXPECT_NEAR(out[799], 0.1f, kSampleStep);

  s->Pause();
  EXPECT_EQ(MixNow(400)[0], 0.f) << "pause holds one-shots";
  s->UnPause();
  s->clip = test::ConstantClip(0.2f, 5000);
  s->Play();
  s->PlayOneShot(test::ConstantClip(0.4f, 1000), 1);
  out = MixNow(700);
  EXPECT_NEAR(out[0], 0.5f * (0.2f + 0.4f + 0.4f * 0.5f), kSampleStep) << "clip, new and old one-shot together";
  EXPECT_NEAR(out[2 * 650], 0.5f * (0.2f + 0.4f), kSampleStep) << "the first one-shot ended after its 1000 frames";

  s->volume = 1;
  s->clip = test::ConstantClip(0.8f, 5000);
  s->Play();
  s->PlayOneShot(test::ConstantClip(0.8f, 1000), 1);
  EXPECT_EQ(MixNow(100)[0], 1.f) << "a sum above full scale is limited";

  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(MixNow(100)[0], 0.f) << "stop cuts one-shots";

  s->PlayOneShot(nullptr);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(Log::Contains("PlayOneShot", LogLevel::Warning));
}

TEST_F(AudioSourceTest, MixerAppliesVolumeMutePitchAndLimits) {
  struct Case {
    const char* what;
    std::shared_ptr<AudioClip> clip;
    float volume, pitch;
    bool mute;
    int frame;
    float left, right;
  };
  const Case cases[] = {
      {"volume scales", test::ConstantClip(0.8f, 100), 0.25f, 1, false, 10, 0.2f, 0.2f},
      {"mute silences", test::ConstantClip(0.8f, 100), 1, 1, true, 10, 0, 0},
      {"volume above 1 is 1", test::ConstantClip(0.8f, 100), 3, 1, false, 10, 0.8f, 0.8f},
      {"a sample above full scale is stored clipped", test::ConstantClip(1.5f, 100), 1, 1, false, 10, 1, 1},
      {"half speed interpolates", test::RampClip(100, 0.01f), 1, 0.5f, false, 7, 0.035f, -0.035f},
      {"double speed skips", test::RampClip(100, 0.01f), 1, 2, false, 7, 0.14f, -0.14f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Step();  // each case in a frame of its own, else it would share the first one's start frame
    AudioSource* s = NewSource(c.clip);
    s->volume = c.volume;
    s->pitch = c.pitch;
    s->mute = c.mute;
    s->Play();
    auto out = MixNow(32);
    EXPECT_NEAR(out[2 * c.frame], c.left, kSampleStep);
    EXPECT_NEAR(out[2 * c.frame + 1], c.right, kSampleStep);
    Object::DestroyImmediate(&s->gameObject());
  }
}

TEST(AudioSampleTest, FloatsAreStoredRoundedAndClipped) {
  const struct {
    float in;
    std::int16_t stored;
  } cases[] = {
      {0, 0},       {0.5f, 16384},      {-0.5f, -16384},    {1, 32767},         {-1, -32768},        {1.5f, 32767},
      {-7, -32768}, {std::nanf(""), 0}, {0.25f / 32768, 0}, {0.75f / 32768, 1}, {-0.75f / 32768, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(FloatToSample(c.in), c.stored);
  }
  for (float v = -0.999f; v < 1; v += 0.0137f) EXPECT_NEAR(SampleToFloat(FloatToSample(v)), v, 0.5f / 32768 + 1e-7f);
}

TEST_F(AudioSourceTest, NewClipOrUnloadedDataStopsTheSource) {
  auto first = test::ConstantClip(0.3f, 48000);
  AudioSource* s = NewSource(first);
  s->Play();
  Step(10);
  s->clip = test::SilentClip(1);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->timeSamples(), 0);

  s->clip = first;
  s->Play();
  Step(2);
  first->UnloadAudioData();
  Step();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(MixNow(16)[0], 0.f);
  s->Play();
  EXPECT_FALSE(s->isPlaying()) << "nothing to play";
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsAndDisablingStops) {
  SceneObject* o = SceneObject::Create("bgm");
  o->SetActive(false);
  auto* s = o->AddComponent<AudioSource>();
  s->clip = test::SilentClip(2);
  s->playOnAwake = true;
  o->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  Step(30);
  o->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->timeSamples(), 0);
}

TEST_F(AudioSourceTest, FadeRunsInUnscaledTimeAndEndsOnTarget) {
  AudioSource* s = NewSource(test::SilentClip(2));
  Time::SetTimeScale(0);
  Tasks::Start(AudioFade::To(s, 0.2f, 0.3f));
  std::vector<float> seen{s->volume};
  for (int i = 0; i < 25; ++i) {
    Step();
    seen.push_back(s->volume);
  }
  EXPECT_FLOAT_EQ(seen.front(), 1.f);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i], seen[i - 1]) << i;
  EXPECT_GT(seen[9], 0.2f) << "still fading halfway";
  EXPECT_FLOAT_EQ(seen.back(), 0.2f);
  EXPECT_EQ(Tasks::Running(), 0u);

  Tasks::Start(AudioFade::To(s, 1, 0.3f));
  Step(3);
  Object::Destroy(&s->gameObject());
  Step(30);  // the fade notices and ends without touching freed memory
  EXPECT_EQ(Tasks::Running(), 0u);

  AudioSource* t = NewSource();
  Tasks::Start(AudioFade::To(t, 0.4f, 0));
  EXPECT_FLOAT_EQ(t->volume, 0.4f);
}

TEST_F(AudioSourceTest, SoundDeviceOpensWithSmallBuffersAndConsumesAudio) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);  // never a real speaker from a test
  AudioSystem::Internal::Init(true);
  if (!AudioSystem::hasDevice()) GTEST_SKIP() << "no SDL audio driver here";
  EXPECT_LE(AudioSystem::bufferFrames(), 512);
  EXPECT_GT(AudioSystem::bufferFrames(), 0);
  AudioSource* s = NewSource(test::SilentClip(5));
  s->Play();
  double start = AudioSystem::dspTime();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (s->timeSamples() < 4800 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GE(s->timeSamples(), 4800);
  EXPECT_GT(AudioSystem::dspTime(), start);
  AudioSystem::Internal::Init(false);
  EXPECT_FALSE(AudioSystem::hasDevice());
}

}  // namespace
}  // namespace nf
