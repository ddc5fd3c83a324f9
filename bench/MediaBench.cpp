// The media of a match. Goals: analysing a three-minute song's rhythm costs
// well under its length (the ratio is reported); a playing stage video adds
// under 2 ms to a frame on the main thread, and its worker keeps up.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "audio/RhythmAnalyzer.h"
#include "engine/core/Engine.h"
#include "engine/render/AssetFiles.h"
#include "engine/render/Texture.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"

namespace nf {
namespace {

// Three minutes at 48 kHz: a kick on every beat at 124 BPM, a hat between,
// and a melody of held tones.
std::vector<float> ThreeMinuteSong() {
  const int rate = 48000;
  const double seconds = 180, beat = 60.0 / 124;
  std::vector<float> out(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    double inBeat = std::fmod(t, beat), inHalf = std::fmod(t, beat / 2);
    double kick = std::exp(-inBeat * 40) * std::sin(2 * M_PI * (60 + 80 * std::exp(-inBeat * 30)) * inBeat);
    double hat = inHalf < 0.02 ? 0.2 * std::sin(t * 52000.0) * std::exp(-inHalf * 200) : 0;
    int note = static_cast<int>(t / (2 * beat)) % 8;
    double tone = 0.15 * std::sin(2 * M_PI * 220 * std::pow(2.0, note / 12.0) * t);
    out[i] = static_cast<float>(0.6 * kick + hat + tone);
  }
  return out;
}

void BM_RhythmAnalysis_ThreeMinuteSong(benchmark::State& state) {
  static const std::vector<float> song = ThreeMinuteSong();
  double spent = 0;
  for (auto _ : state) {
    auto begin = std::chrono::steady_clock::now();
    BeatSift::RhythmData data;
    std::string error;
    bool ok = BeatSift::RhythmAnalyzer::AnalyzeMono(song, 48000, data, error);
    spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    if (!ok) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(data);
  }
  // Seconds of analysis per second of song.
  state.counters["cost_per_song_second"] = spent / static_cast<double>(state.iterations()) / 180.0;
}
BENCHMARK(BM_RhythmAnalysis_ThreeMinuteSong)->Unit(benchmark::kMillisecond)->Iterations(3);

std::string StageVideo() { return render::FindPackagedFile("Video/kato_neon-alley", {".mp4"}); }

// Decoding and converting one frame on the worker (the whole pipeline, as
// fast as it runs): the worker must do this well inside a frame of video.
void BM_VideoDecodePerFrame(benchmark::State& state) {
  EngineConfig config;
  config.headless = true;
  Engine engine(config);
  engine.Init();
  std::string path = StageVideo();
  video::VideoDecoder d;
  std::string error;
  if (path.empty() || !d.Open(path, error)) {
    state.SkipWithError("no stage video (build the content first)");
    return;
  }
  double t = 0, step = 1.0 / d.frameRate();
  for (auto _ : state) {
    std::unique_ptr<video::VideoFrame> f;
    while (!(f = d.TakeDue(t + step / 2))) {  // summed steps fall a hair short of a frame's time
      if (d.drained()) {
        d.Rewind();
        t = 0;
      }
      std::this_thread::yield();
    }
    d.Recycle(std::move(f));
    t += step;
  }
}
BENCHMARK(BM_VideoDecodePerFrame)->Unit(benchmark::kMillisecond);

// What a playing video adds to a frame on the main thread: the due frame
// handed over into the streaming texture, against the same frames without it.
void BM_VideoFrameHandOver(benchmark::State& state) {
  EngineConfig config;
  config.headless = true;
  Engine engine(config);
  engine.Init();
  std::string path = StageVideo();
  if (path.empty()) {
    state.SkipWithError("no stage video (build the content first)");
    return;
  }
  auto* v = SceneObject::Create("video")->AddComponent<VideoPlayer>();
  v->url = path;
  v->isLooping = true;
  v->Play();
  for (auto _ : state) {
    state.PauseTiming();
    // Real time for the worker to decode what the next frame needs.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    state.ResumeTiming();
    engine.Step();
  }
  state.counters["frames_shown"] = static_cast<double>(v->framesShown());
}
BENCHMARK(BM_VideoFrameHandOver)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_FrameWithoutVideo(benchmark::State& state) {
  EngineConfig config;
  config.headless = true;
  Engine engine(config);
  engine.Init();
  for (auto _ : state) engine.Step();
}
BENCHMARK(BM_FrameWithoutVideo)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
}  // namespace nf
