// Drawing cost of a busy headless frame: 2,000 sprites of mixed sizes (16 to
// 64 pixels as notes, icons and particles are, one in fifty a 160-pixel
// panel; most 1:1, some stretched, some mirrored, some cut by the screen's
// edges) and 200 text labels. Goal: under 4 ms a frame (median).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "ShippedMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace {

void BM_DrawMixedSpritesAndLabels(benchmark::State& state) {
  nf::Log::SetConsoleLevel(nf::LogLevel::Error);
  nf::EngineConfig config;
  config.headless = true;
  nf::Engine engine(config);
  engine.Init();
  auto* cam = nf::SceneObject::Create("cam")->AddComponent<nf::Camera>();
  cam->orthographicSize = 5;  // 80 screen pixels a unit
  // Round, soft-edged pictures: clear corners, opaque middles, blended rims.
  std::vector<std::shared_ptr<nf::Sprite>> sprites;
  for (int size : {16, 24, 32, 48, 64, 160}) {
    auto tex = nf::Texture::Generate(size, size, [size](int x, int y) {
      float dx = (x + 0.5f) / size - 0.5f, dy = (y + 0.5f) / size - 0.5f;
      float a = std::clamp((0.5f - std::sqrt(dx * dx + dy * dy)) * 8, 0.0f, 1.0f);
      return nf::Color{static_cast<float>(x) / size, static_cast<float>(y) / size, 0.6f, a};
    });
    sprites.push_back(nf::Sprites::FromTexture(tex, {0.5f, 0.5f}, 80));  // 1:1
    sprites.push_back(nf::Sprites::FromTexture(tex, {0.5f, 0.5f}, 57));  // stretched
  }
  for (int i = 0; i < 2000; ++i) {
    auto* o = nf::SceneObject::Create("s");
    // Spread a little past every edge of the 5.6 x 10 unit screen.
    o->transform().localPosition = {-3.4f + static_cast<float>(i % 40) * 0.175f,
                                    -5.6f + static_cast<float>(i / 40) * 0.229f, 0};
    auto* r = o->AddComponent<nf::SpriteRenderer>();
    // Three in four 1:1, the rest stretched; one in nine mirrored.
    int kind = i % 50 == 0 ? 5 : (i * 7) % 5;
    r->sprite = sprites[static_cast<size_t>(2 * kind + (i % 4 == 3 ? 1 : 0))];
    r->flipX = i % 9 == 0;
    r->sortingOrder = i % 7;
  }
  for (int i = 0; i < 200; ++i) {
    auto* o = nf::SceneObject::Create("t");
    o->transform().localPosition = {-1.5f + static_cast<float>(i % 4) * 1.0f, -4.5f + static_cast<float>(i / 4) * 0.18f,
                                    0};
    auto* t = o->AddComponent<nf::TextMesh>();
    t->text = "Điểm " + std::to_string(i * 37);
    t->fontSize = 18;
  }
  nf::Renderer::Internal::DrawFrame();  // warm the text cache and the stretches
  std::vector<double> frames;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    nf::Renderer::Internal::DrawFrame();
    frames.push_back(nf::bench::SecondsSince(t0) * 1e3);
  }
  std::sort(frames.begin(), frames.end());
  state.counters["visible"] = nf::Renderer::lastFrameVisible();
  state.counters["drawCalls"] = nf::Renderer::lastFrameDrawCalls();
  state.counters["pixels"] = static_cast<double>(nf::Renderer::lastFramePixels());
  nf::bench::PrintGoal("sprites_2000_labels_200_median_ms", frames[frames.size() / 2], 4.0, "ms", true);
  engine.Shutdown();
}
BENCHMARK(BM_DrawMixedSpritesAndLabels)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
