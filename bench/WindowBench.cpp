// The match as a player gets it: a real window (run under Xvfb by
// scripts/bench; no GPU), on the wall clock, frames paced as the game paces
// them. Each figure is a frame's wall-clock time from its start to the end of
// its present (the wait for the next frame's turn excluded):
// - the drawn match frame on a shipped stage with at least 200 notes on
//   screen (goal: median under 1 ms);
// - match load, from the scene request to the count-down (or to the opening
//   dialogue a story song shows first, read at the player's pace), for every
//   shipped song (goal: the slowest under 250 ms), with the slowest frame on
//   the way (goal: under 16.7 ms).
// Left out without a display. SDL_RENDER_DRIVER picks another renderer than
// the game's own; its figures then print as anchors, not goals.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ShippedMatch.h"
#include "engine/render/Renderer.h"
#include "foundation/SongData.h"

namespace nf {
namespace {

bool HasDisplay(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (display && *display && !(driver && std::string(driver) == "offscreen")) return true;
  state.SkipWithError("no display");
  return false;
}

// The game's own pick, unless SDL_RENDER_DRIVER overrides it.
bool GamesOwnRenderer() {
  const char* forced = std::getenv("SDL_RENDER_DRIVER");
  return !forced || !*forced;
}

void PrintFigure(const char* name, const std::string& renderer, double figure, double goal, const char* unit) {
  if (GamesOwnRenderer()) {
    std::printf("# %s on the game's renderer: %s\n", name, renderer.c_str());
    bench::PrintGoal(name, figure, goal, unit, true);
  } else {
    std::printf("ANCHOR %s[%s] %.3f %s (goal %s%.3f on the game's renderer)\n", name, renderer.c_str(), figure, unit,
                "<", goal);
  }
}

using bench::Median;

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void BM_WindowMatchFrame(benchmark::State& state) {
  if (!HasDisplay(state)) return;
  // As the headless drawn-frame bench: four notes a row every 30 ms.
  constexpr float kGap = 0.03f;
  bench::ShippedMatch match("tuan_nhip-tim-rong", "normal", bench::Chart(static_cast<int>(100 / kGap), 4, kGap, 2.0f),
                            false);
  if (!match.ok() || match.StepToCountDown() < 0) {
    state.SkipWithError("the match did not load");
    return;
  }
  for (int i = 0; i < 60 * 30 && match.NotesInUse() < 200; ++i) match.Frame();
  if (match.NotesInUse() < 200) {
    state.SkipWithError("the screen never filled");
    return;
  }
  std::vector<double> frames;
  long long notes = 0;
  for (auto _ : state) {
    frames.push_back(match.Frame());
    notes += match.NotesInUse();
  }
  std::string renderer = match.engine().platform().rendererName();
  state.counters["notesOnScreen"] = static_cast<double>(notes) / static_cast<double>(state.iterations());
  state.counters["p99Ms"] = Percentile(frames, 0.99);
  state.counters["drawMs"] = Renderer::lastFrameDrawMs();
  state.SetLabel(renderer);
  PrintFigure("window_match_frame_ms", renderer, Median(frames), 1.0, "ms");
}
// 10 s of song frames, well inside the chart.
BENCHMARK(BM_WindowMatchFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_WindowMatchLoad(benchmark::State& state) {
  if (!HasDisplay(state)) return;
  bench::EverySongLoad load;
  for (auto _ : state) load = bench::LoadEverySong(false);
  if (!load.error.empty()) {
    state.SkipWithError(load.error.c_str());
    return;
  }
  state.counters["slowest_ms"] = load.slowestMs;
  std::printf("slowest window load: %s; slowest frame: %s\n", load.slowestSong.c_str(), load.worstFrameSong.c_str());
  PrintFigure("window_match_load_ms", load.renderer, load.slowestMs, 250, "ms");
  PrintFigure("window_match_load_worst_frame_ms", load.renderer, load.worstFrameMs, 16.7, "ms");
}
BENCHMARK(BM_WindowMatchLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nf
