// One headless frame of a scene with 2,000 objects, each with one component
// that updates. Target: under 167 microseconds (1% of a 60 Hz frame).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace {

struct Spinner : nf::Component {
  float angle = 0;
  void Update() override { angle += 1.5f; }
};

void BM_FrameOf2000UpdatingObjects(benchmark::State& state) {
  nf::Log::SetConsoleLevel(nf::LogLevel::Error);
  // Keep the benchmark's log and data out of the user's folder.
  std::string dataDir = (std::filesystem::temp_directory_path() / "notefall-bench").string();
  nf::EngineConfig config;
  config.headless = true;
  config.dataDir = dataDir;
  auto engine = std::make_unique<nf::Engine>(config);
  if (!engine->Init()) {
    state.SkipWithError("engine did not start");
    return;
  }
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) nf::SceneObject::Create("spinner")->AddComponent<Spinner>();
  engine->Step();  // Start runs once, outside the measured frames
  for (auto _ : state) engine->Step();
  state.SetItemsProcessed(state.iterations() * count);
  engine.reset();
  nf::Log::SetFile("");
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}
BENCHMARK(BM_FrameOf2000UpdatingObjects)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
