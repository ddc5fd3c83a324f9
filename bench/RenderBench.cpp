// Drawing cost of a busy headless frame: 2,000 sprites and 200 text labels.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace {

void BM_DrawSpritesAndLabels(benchmark::State& state) {
  nf::Log::SetConsoleLevel(nf::LogLevel::Error);
  nf::EngineConfig config;
  config.headless = true;
  nf::Engine engine(config);
  engine.Init();
  auto* cam = nf::SceneObject::Create("cam")->AddComponent<nf::Camera>();
  cam->orthographicSize = 5;
  auto tex = nf::Texture::Generate(32, 32, [](int x, int y) { return nf::Color{x / 32.0f, y / 32.0f, 0.5f, 0.9f}; });
  auto sprite = nf::Sprites::FromTexture(tex, {0.5f, 0.5f}, static_cast<float>(state.range(0)));
  for (int i = 0; i < 2000; ++i) {
    auto* o = nf::SceneObject::Create("s");
    o->transform().localPosition = {-2.2f + (i % 40) * 0.11f, -4.8f + (i / 40) * 0.19f, 0};
    auto* r = o->AddComponent<nf::SpriteRenderer>();
    r->sprite = sprite;
    r->sortingOrder = i % 7;
  }
  for (int i = 0; i < 200; ++i) {
    auto* o = nf::SceneObject::Create("t");
    o->transform().localPosition = {-1.5f + (i % 4) * 1.0f, -4.5f + (i / 4) * 0.18f, 0};
    auto* t = o->AddComponent<nf::TextMesh>();
    t->text = "Điểm " + std::to_string(i * 37);
    t->fontSize = 18;
  }
  nf::Renderer::Internal::DrawFrame();  // warm the text cache and uploads
  for (auto _ : state) nf::Renderer::Internal::DrawFrame();
  state.counters["visible"] = nf::Renderer::lastFrameVisible();
  engine.Shutdown();
}
// Argument: sprite pixels per unit; 80 matches the camera (800 px over 10 units), so copies are 1:1.
BENCHMARK(BM_DrawSpritesAndLabels)->Arg(80)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
