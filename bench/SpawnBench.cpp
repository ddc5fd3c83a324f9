// Spawning cost: one chart group of 1k to 100k notes spawned in one frame and
// torn down again, headless on the fixed clock with a silent song (goal: n log
// n or better in the notes).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "ShippedMatch.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/store/Prefs.h"
#include "foundation/GameConst.h"
#include "gameplay/Character.h"
#include "gameplay/GameController.h"
#include "gameplay/GameScene.h"
#include "gameplay/MapData.h"
#include "gameplay/TextScoreBonusEffect.h"
#include "gameplay/harness/Autoplay.h"
#include "level/LevelController.h"

namespace nf {
namespace {

// A headless engine with the game scene, one silent song of `seconds` and its
// chart, and autoplay; torn down with everything it made.
class BenchMatch : public bench::BenchEngine {
 public:
  BenchMatch(const std::string& chart, double seconds) : BenchEngine("match") {
    if (!engine_) return;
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
  bool ok() const { return engine_ && GameController::THIS; }
  int NotesInUse() { return bench::NotesInUse(); }
};

void BM_SpawnSingleGroup(benchmark::State& state) {
  const int notes = static_cast<int>(state.range(0));
  std::string chart = bench::Chart(1, notes, 0);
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
BENCHMARK(BM_SpawnSingleGroup)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Iterations(1)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nf
