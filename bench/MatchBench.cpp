// The match under load, headless on the fixed clock with a silent song:
// - one frame with about 200 notes on screen and autoplay pressing them
//   (goal: under 1 ms, 6% of a 60 Hz frame);
// - a whole 2-minute match with autoplay, reported as times faster than the
//   song plays (goal: at least 50x);
// - one chart group of 1k to 100k notes spawned in one frame and torn down
//   again (goal: n log n or better in the notes).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/store/Prefs.h"
#include "foundation/GameConst.h"
#include "gameplay/harness/Autoplay.h"
#include "gameplay/Character.h"
#include "gameplay/GameController.h"
#include "gameplay/GameScene.h"
#include "gameplay/MapData.h"
#include "gameplay/TextScoreBonusEffect.h"
#include "songs/LevelController.h"

namespace nf {
namespace {

// `rows` rows of `perRow` notes (lanes 0..perRow-1), one row every `gap`
// seconds from 1 s; rows alternate between the player and the opponent in
// blocks of eight, as charts do.
std::string Chart(int rows, int perRow, float gap) {
  std::string groups;
  for (int i = 0; i < rows; ++i) {
    bool player = (i / 8) % 2 == 0;
    std::string t = std::to_string(1.0f + gap * static_cast<float>(i));
    std::string row;
    for (int k = 0; k < perRow; ++k) {
      std::string lane = std::to_string(k % 4);
      if (!row.empty()) row += ",";
      row += R"({"num":1,"note_id":)" + lane + R"(,"mustHitSection":)" + (player ? "true" : "false") +
             R"(,"length":0,"size_y":1.6,"start_time":)" + t + R"(,"notes":[{"note_id":)" + lane +
             R"(,"start_time":)" + t + R"(,"vol":1,"length":0}]})";
    }
    if (!groups.empty()) groups += ",";
    groups += "[" + row + "]";
  }
  return R"({"songName":"Bench","singer":"B","bpm":120,"speed_offset":0,"num_note":)" + std::to_string(rows * perRow) +
         R"(,"min_length":0,"track_1":[{"start_time":0,"end_time":999000,"speed":1,"notes":[)" + groups + "]}]}";
}

// A headless engine with the game scene, one silent song of `seconds` and its
// chart, and autoplay; torn down with everything it made.
class BenchMatch {
 public:
  BenchMatch(const std::string& chart, double seconds) {
    Log::SetConsoleLevel(LogLevel::Error);
    dataDir_ = (std::filesystem::temp_directory_path() / "notefall-bench-match").string();
    EngineConfig config;
    config.headless = true;
    config.dataDir = dataDir_;
    engine_ = std::make_unique<Engine>(config);
    if (!engine_->Init()) {
      engine_.reset();
      return;
    }
    Prefs::UseMemoryOnly();
    GameConst::ResetToDefaults();
    GameController::notDie = true;  // dense charts must not end in a loss
    SceneObject* o = SceneObject::Create("LevelController");
    LevelController* lc = o->AddComponent<LevelController>();
    lc->songData = SongData::FromJson(R"({"listSong":[
      {"id":"warmup","songName":"Warm","hasVocal":false,"week":0},
      {"id":"benchsong","songName":"Bench","hasVocal":false,"week":0}]})");
    lc->UpdateListSong();
    auto frames = static_cast<size_t>(seconds * 48000);
    Templates::Register("maps/benchsong", [chart, frames](SceneObject& root) {
      MapData* md = root.AddComponent<MapData>();
      md->noteDatas = {chart, chart, chart};
      md->musicInst = AudioClip::Create("benchsong_Inst", PcmData(frames * 2, 0.f));
      md->myPlayer = SceneObject::Create("me", &root)->AddComponent<Character>();
      md->opPlayer = SceneObject::Create("op", &root)->AddComponent<Character>();
      md->textScoreBonusEffect = root.AddComponent<TextScoreBonusEffect>();
    });
    GameScene::Register();
    SceneObject* a = SceneObject::Create("Autoplay");
    Object::DontDestroyOnLoad(a);
    a->AddComponent<Autoplay>();
    lc->StartGame(LevelController::GameMode::FreePlay, "benchsong", false);
    SceneManager::LoadScene(GameScene::SCENE_GAME);
    engine_->Step(2);
  }
  ~BenchMatch() {
    GameController::notDie = false;
    engine_.reset();
    SceneManager::ClearRegistry();
    Templates::ClearRegistry();
    Prefs::Close();
    Log::SetFile("");
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
  bool ok() const { return engine_ && GameController::THIS; }
  Engine& engine() { return *engine_; }
  GameController& gc() { return *GameController::THIS; }
  int NotesInUse() {
    GameController& g = gc();
    size_t n = g.boxSquarePool.usedObjects.size() + g.boxSquareLongPool.usedObjects.size();
    for (auto& [tag, pool] : g.specialBoxPoolHash) n += pool.usedObjects.size();
    return static_cast<int>(n);
  }

 private:
  std::string dataDir_;
  std::unique_ptr<Engine> engine_;
};

void BM_MatchFrameWith200Notes(benchmark::State& state) {
  // Four notes a row every 30 ms: about 200 between the spawn line and the
  // miss line at the default speed.
  constexpr float kGap = 0.03f;
  constexpr double kSeconds = 60;
  BenchMatch match(Chart(static_cast<int>((kSeconds - 4) / kGap), 4, kGap), kSeconds);
  if (!match.ok()) {
    state.SkipWithError("the match did not load");
    return;
  }
  // Until the screen has filled.
  for (int i = 0; i < 60 * 30 && match.NotesInUse() < 200; ++i) match.engine().Step();
  if (match.NotesInUse() < 200) {
    state.SkipWithError("the screen never filled");
    return;
  }
  long long notes = 0;
  for (auto _ : state) {
    match.engine().Step();
    state.PauseTiming();
    notes += match.NotesInUse();
    state.ResumeTiming();
  }
  state.counters["notesOnScreen"] = static_cast<double>(notes) / static_cast<double>(state.iterations());
}
// 40 s of song frames at most, so the chart never runs out under measurement.
BENCHMARK(BM_MatchFrameWith200Notes)->Iterations(1200)->Unit(benchmark::kMicrosecond);

void BM_AutoplayTwoMinuteSong(benchmark::State& state) {
  constexpr double kSeconds = 120;
  // Eight-note phrases at about 4.5 notes a second, as the hard charts.
  constexpr float kGap = 0.22f;
  std::string chart = Chart(static_cast<int>((kSeconds - 6) / kGap), 1, kGap);
  double songSeconds = 0, wallSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto match = std::make_unique<BenchMatch>(chart, kSeconds);
    if (!match->ok()) {
      state.SkipWithError("the match did not load");
      return;
    }
    double startedAt = Time::time();
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 60 * 200 && !match->gc().isFinished(); ++i) match->engine().Step();
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.PauseTiming();
    if (!match->gc().isFinished() || !match->gc().isWon()) {
      state.SkipWithError("the match did not end in a win");
      return;
    }
    songSeconds += Time::time() - startedAt;
    match.reset();
    state.ResumeTiming();
  }
  state.counters["timesRealTime"] = wallSeconds > 0 ? songSeconds / wallSeconds : 0;
}
BENCHMARK(BM_AutoplayTwoMinuteSong)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_SpawnSingleGroup(benchmark::State& state) {
  const int notes = static_cast<int>(state.range(0));
  std::string chart = Chart(1, notes, 0);
  for (auto _ : state) {
    state.PauseTiming();
    auto match = std::make_unique<BenchMatch>(chart, 10);
    if (!match->ok()) {
      state.SkipWithError("the match did not load");
      return;
    }
    state.ResumeTiming();
    for (int i = 0; i < 60 * 10 && match->NotesInUse() < notes; ++i) match->engine().Step();
    if (match->NotesInUse() < notes) {
      state.SkipWithError("the group was not spawned");
      return;
    }
    match.reset();  // the teardown of every note is part of the cost
  }
  state.SetComplexityN(notes);
}
BENCHMARK(BM_SpawnSingleGroup)->RangeMultiplier(10)->Range(1000, 100000)->Iterations(1)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nf
