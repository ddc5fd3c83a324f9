// The silent sound driver keeps wall-clock time: a match in a window judges
// notes that move with frame time against the music's position, so music
// that runs fast or slow puts every note out of step.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <stdlib.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "support/AudioFixtures.h"

namespace nf {
namespace {

class AudioWallClockTest : public test::AudioTest {};

using test::AudioTest;

TEST_F(AudioWallClockTest, SilentDeviceMusicKeepsPaceWithTheWallClock) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);  // never a real speaker from a test
  AudioSystem::Internal::Init(true);
  if (!AudioSystem::hasDevice()) GTEST_SKIP() << "no SDL audio driver here";
  auto* s = SceneObject::Create("source")->AddComponent<AudioSource>();
  s->clip = test::SilentClip(5);
  s->Play();
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::seconds(2);
  while (s->timeSamples() == 0 && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_GT(s->timeSamples(), 0) << "the device never consumed audio";

  Clock::time_point from = Clock::now();
  double music0 = s->time();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  double wall = std::chrono::duration<double>(Clock::now() - from).count();
  double music = s->time() - music0;
  // Unpaced, the driver runs about 50 ms ahead after one second; two
  // buffers of slack cover the callback's granularity. Running behind only
  // happens when a loaded machine starves the audio thread, so that side
  // gets a wide margin: the fault this guards against is music running fast.
  const double buffers = 512.0 / 48000;
  EXPECT_LE(music, wall + 2 * buffers) << "music " << music << " s against " << wall << " s of wall clock";
  EXPECT_GE(music, wall - 0.25) << "music " << music << " s against " << wall << " s of wall clock";
  Object::Destroy(&s->gameObject());
  AudioSystem::Internal::Init(false);
}

}  // namespace
}  // namespace nf
