// The mixer filling one output buffer for a busy match: two music tracks
// (instrumental and vocal, resampled by the game speed) and sixteen effects.
// Goal: under 5% of the buffer's duration (512 frames = 10.7 ms -> 0.53 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace nf {
namespace {

std::shared_ptr<AudioClip> Tone(double seconds, double hz) {
  PcmData pcm(2 * static_cast<size_t>(seconds * AudioClip::kRate));
  for (size_t i = 0; i < pcm.size() / 2; ++i)
    pcm[2 * i] = pcm[2 * i + 1] = 0.05f * static_cast<float>(std::sin(2 * M_PI * hz * double(i) / AudioClip::kRate));
  return AudioClip::Create("tone", std::move(pcm));
}

void BM_MixBuffer_2Music16Effects(benchmark::State& state) {
  EngineConfig config;
  config.headless = true;
  Engine engine(config);
  engine.Init();
  auto music = Tone(30, 220);
  auto effect = Tone(0.4, 880);
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 18; ++i) {
    auto* s = SceneObject::Create("source")->AddComponent<AudioSource>();
    bool isMusic = i < 2;
    s->clip = isMusic ? music : effect;
    s->pitch = isMusic ? 1.25f : 1.0f;  // game speed resamples the music
    s->volume = 0.5f;
    s->loop = true;  // keeps every effect sounding through the run
    s->Play();
    sources.push_back(s);
  }
  const int frames = AudioSystem::kDefaultBufferFrames;
  std::vector<float> out(2 * frames);
  for (auto _ : state) {
    AudioSystem::Internal::Mix(out.data(), frames);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * frames);
  state.counters["buffer_frames"] = frames;
  state.counters["budget_us"] = 0.05 * 1e6 * frames / AudioSystem::kSampleRate;
}
BENCHMARK(BM_MixBuffer_2Music16Effects)->Unit(benchmark::kMicrosecond);

const bool kContext = [] {
  benchmark::AddCustomContext("audio_default_buffer_frames", std::to_string(AudioSystem::kDefaultBufferFrames));
  benchmark::AddCustomContext("audio_default_buffer_ms",
                              std::to_string(1000.0 * AudioSystem::kDefaultBufferFrames / AudioSystem::kSampleRate));
  return true;
}();

}  // namespace
}  // namespace nf
