// The match on real shipped content, headless, inside this one process:
// - one drawn frame (game step plus the whole picture: stage, singers, HUD,
//   drawn into memory; a window's present is not in it, see WindowBench)
//   on a shipped stage with at least 200 notes on screen (goal: under 1 ms);
// - a whole shipped song from its MP3s through autoplay to the result,
//   decode and assets included, timed from the match request to the result
//   in a warm process with preferences in memory and the log quiet (the
//   program's start-up, pack download, saves and teardown are not in it:
//   scripts/bench times those as whole_process_song_times_real_time)
//   (goal: at least 200x real time);
// - match load, from the scene request to the count-down (goal: 250 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "ShippedMatch.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "foundation/SongData.h"

namespace nf {
namespace {

constexpr const char* kBusyStage = "tuan_nhip-tim-rong";

using bench::Median;

void BM_DrawnMatchFrame(benchmark::State& state) {
  // Four notes a row every 30 ms: over 200 between the spawn line and the
  // miss line at the default speed.
  constexpr float kGap = 0.03f;
  bench::ShippedMatch match(kBusyStage, "normal", bench::Chart(static_cast<int>(100 / kGap), 4, kGap, 2.0f));
  if (!match.ok() || match.StepToCountDown() < 0) {
    state.SkipWithError("the match did not load");
    return;
  }
  for (int i = 0; i < 60 * 30 && match.NotesInUse() < 200; ++i) match.engine().Step();
  if (match.NotesInUse() < 200) {
    state.SkipWithError("the screen never filled");
    return;
  }
  Renderer::Internal::DrawFrame();  // first uploads and text out of the way
  std::vector<double> frames, draws;
  long long notes = 0, calls = 0, pixels = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    match.engine().Step();
    Renderer::Internal::DrawFrame();
    frames.push_back(bench::SecondsSince(t0) * 1e3);
    state.PauseTiming();
    draws.push_back(Renderer::lastFrameDrawMs());
    notes += match.NotesInUse();
    calls += Renderer::lastFrameDrawCalls();
    pixels += Renderer::lastFramePixels();
    state.ResumeTiming();
  }
  double n = static_cast<double>(state.iterations());
  state.counters["notesOnScreen"] = static_cast<double>(notes) / n;
  state.counters["drawCalls"] = static_cast<double>(calls) / n;
  state.counters["pixels"] = static_cast<double>(pixels) / n;
  state.counters["drawMedianMs"] = Median(draws);
  bench::PrintGoal("drawn_match_frame_median_ms", Median(frames), 1.0, "ms", true);
}
// 20 s of song frames, well inside the chart.
BENCHMARK(BM_DrawnMatchFrame)->Iterations(1200)->Unit(benchmark::kMicrosecond);

// The busiest shipped song (two tracks, the most memory), request to result,
// as `notefall --headless --autoplay` plays it once started.
void BM_WholeShippedSong(benchmark::State& state) {
  double songSeconds = 0, wallSeconds = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    bench::ShippedMatch match(kBusyStage);
    if (!match.ok()) {
      state.SkipWithError("the match did not load");
      return;
    }
    double startedAt = Time::time();
    for (int i = 0; i < 60 * 60 * 10 && !match.finished(); ++i) match.engine().Step();
    if (!match.won()) {
      state.SkipWithError("the match did not end in a win");
      return;
    }
    songSeconds += Time::time() - startedAt;
    wallSeconds += bench::SecondsSince(t0);
  }
  double factor = wallSeconds > 0 ? songSeconds / wallSeconds : 0;
  state.counters["timesRealTime"] = factor;
  bench::PrintGoal("whole_song_times_real_time", factor, 200, "x", false);
}
BENCHMARK(BM_WholeShippedSong)->Iterations(3)->Unit(benchmark::kMillisecond);

// Scene request to the count-down's start, for every shipped song; the
// figure is the slowest.
void BM_MatchLoad(benchmark::State& state) {
  bench::EverySongLoad load;
  for (auto _ : state) load = bench::LoadEverySong(true);
  if (!load.error.empty()) {
    state.SkipWithError(load.error.c_str());
    return;
  }
  state.counters["slowest_ms"] = load.slowestMs;
  std::printf("slowest load: %s\n", load.slowestSong.c_str());
  bench::PrintGoal("match_load_slowest_ms", load.slowestMs, 250, "ms", true);
}
BENCHMARK(BM_MatchLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nf
