// Chart reading against the JSON parser alone (the same JSON type the reader
// parses into), simdjson's parse of the same text beside it as the field's
// fastest anchor (reported, not a goal), and the music clock's per-frame
// cursor call.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#if NOTEFALL_HAVE_SIMDJSON
#include <simdjson.h>
#endif

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "gameplay/MusicController.h"
#include "songs/LevelData.h"

// Counts heap allocations so the cursor benchmark can show it makes none.
namespace {
std::atomic<long long> gAllocations{0};
}  // namespace

// The replacements pair malloc with free on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace nf {
namespace {

// A chart of `notes` single-note groups written with short keys.
std::string ShortChart(int notes) {
  std::string s = R"({"songName":"Bench","a1":"Bot","bpm":120,"e1":)" + std::to_string(notes) +
                  R"(,"c1":2,"d1":9,"g1":[{"b1":0,"end_time":999999,"speed":1,"offset_time":0,"o1":[)";
  for (int i = 0; i < notes; ++i) {
    if (i) s += ',';
    std::string t = std::to_string(i * 0.25);
    s += R"([{"p1":1,"h1":)" + std::to_string(i % 4) + R"(,"f1":)" + (i % 8 < 4 ? "true" : "false") +
         R"(,"n1":0,"k1":1.6,"b1":)" + t + R"(,"o1":[{"h1":)" + std::to_string(i % 4) + R"(,"b1":)" + t +
         R"(,"vol":1,"n1":0,"i1":0}],"l1":[]}])";
  }
  return s + "]}]}";
}

const std::string& Chart10k() {
  static const std::string text = ShortChart(10000);
  return text;
}

void BM_ReadChart10kShortKeys(benchmark::State& state) {
  for (auto _ : state) {
    LevelData d;
    benchmark::DoNotOptimize(d.ReadText(Chart10k()));
  }
}
BENCHMARK(BM_ReadChart10kShortKeys)->Unit(benchmark::kMillisecond);

// One group of 100k sections, the largest shape a chart can take at once.
void BM_ReadChart100kSingleGroup(benchmark::State& state) {
  std::string text = R"({"songName":"Bench","bpm":120,"num_note":100000,"track_1":[{"start_time":0,"notes":[[)";
  for (int i = 0; i < 100000; ++i) {
    if (i) text += ',';
    std::string lane = std::to_string(i % 4);
    text += R"({"num":1,"note_id":)" + lane +
            R"(,"mustHitSection":true,"length":0,"start_time":5,"notes":[{"note_id":)" + lane +
            R"(,"start_time":5,"vol":1,"length":0}]})";
  }
  text += "]]}]}";
  for (auto _ : state) {
    LevelData d;
    if (!d.ReadText(text)) state.SkipWithError(d.error.c_str());
    benchmark::DoNotOptimize(d.segments);
  }
}
BENCHMARK(BM_ReadChart100kSingleGroup)->Unit(benchmark::kMillisecond);

void BM_JsonParseExpanded10k(benchmark::State& state) {
  std::string expanded = LevelData::ExpandShortKeys(Chart10k());
  for (auto _ : state) benchmark::DoNotOptimize(LevelData::Document::parse(expanded));
}
BENCHMARK(BM_JsonParseExpanded10k)->Unit(benchmark::kMillisecond);

#if NOTEFALL_HAVE_SIMDJSON
// The same text through simdjson's DOM parser, touching every note's time so
// the parse cannot be skipped.
void BM_SimdjsonParseExpanded10k(benchmark::State& state) {
  std::string expanded = LevelData::ExpandShortKeys(Chart10k());
  simdjson::padded_string text(expanded);
  simdjson::dom::parser parser;
  double readChart = 0, simd = 0;
  for (auto _ : state) {
    double sum = 0;
    simdjson::dom::element root;
    if (parser.parse(text).get(root)) {
      state.SkipWithError("simdjson refused the chart");
      return;
    }
    for (simdjson::dom::element track : root["track_1"].get_array())
      for (simdjson::dom::element group : track["notes"].get_array())
        for (simdjson::dom::element note : group.get_array()) sum += note["start_time"].get_double().value_unsafe();
    benchmark::DoNotOptimize(sum);
  }
  // One more timing of each, outside the framework, for the printed anchor.
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 3; ++i) {
    LevelData d;
    benchmark::DoNotOptimize(d.ReadText(Chart10k()));
  }
  auto t1 = std::chrono::steady_clock::now();
  for (int i = 0; i < 3; ++i) {
    simdjson::dom::element root;
    benchmark::DoNotOptimize(parser.parse(text).get(root));
  }
  auto t2 = std::chrono::steady_clock::now();
  readChart = std::chrono::duration<double, std::milli>(t1 - t0).count() / 3;
  simd = std::chrono::duration<double, std::milli>(t2 - t1).count() / 3;
  state.counters["chart_read_ms"] = readChart;
  state.counters["simdjson_ms"] = simd;
  std::printf("ANCHOR chart_read_vs_simdjson %.2f ms vs %.3f ms: %.1fx the fastest parse\n", readChart, simd,
              simd > 0 ? readChart / simd : 0);
}
BENCHMARK(BM_SimdjsonParseExpanded10k)->Iterations(100)->Unit(benchmark::kMillisecond);
#endif

// Times both once more outside the framework and prints the ratio the
// reader must stay under (3x the parser alone).
void BM_ReadToParseRatio(benchmark::State& state) {
  std::string expanded = LevelData::ExpandShortKeys(Chart10k());
  double ratio = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) {
      LevelData d;
      benchmark::DoNotOptimize(d.ReadText(Chart10k()));
    }
    auto t1 = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) benchmark::DoNotOptimize(LevelData::Document::parse(expanded));
    auto t2 = std::chrono::steady_clock::now();
    ratio = std::chrono::duration<double>(t1 - t0).count() / std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["read/parse"] = ratio;
  std::printf("GOAL chart_read_over_json_parse %.3f x goal <3.000 ratio %.2f %s\n", ratio, ratio > 0 ? 3 / ratio : 0,
              ratio < 3 ? "met" : "MISSED");
}
BENCHMARK(BM_ReadToParseRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

// The frame loop's call when nothing is due: must not allocate.
void BM_CursorPerFrame(benchmark::State& state) {
  MusicController clock;
  clock.levelData.ReadText(Chart10k());
  clock.resetData();
  float t = 0;
  long long allocations = 0;
  for (auto _ : state) {
    long long before = gAllocations.load(std::memory_order_relaxed);
    const ChartGroup* g = clock.getNextNotes(false, t);
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
    benchmark::DoNotOptimize(g);
    t += 1.f / 60.f;
    if (t > 2400) {
      state.PauseTiming();
      clock.resetData();
      t = 0;
      state.ResumeTiming();
    }
  }
  state.counters["allocs_per_call"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CursorPerFrame);

}  // namespace
}  // namespace nf
