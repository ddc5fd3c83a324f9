// A window shows the frame drawn in memory: what its renderer is handed is
// the picture a screenshot takes, and the frame follows the window's size.
// On SDL's offscreen video driver, so no display is needed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Object.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

class WindowFrameTest : public test::EngineTest {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    // The window driver's own libraries, unloaded at exit, show as leaks, so
    // under the leak checker no window is opened at all.
    GTEST_SKIP() << "window drivers under the leak checker";
#endif
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);  // never a real speaker from a test
    // The window's own surface: a GL driver, loaded and dropped again, leaves
    // allocations the leak checker counts against the test.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    config.windowWidth = 90;
    config.windowHeight = 160;
    makePlatform = [] { return CreateSdlPlatform(); };
    EngineTest::SetUp();
    if (!Renderer::Internal::windowRenderer()) GTEST_SKIP() << "no window on this machine";
  }

  void TearDown() override {
    EngineTest::TearDown();
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  }

  // The window's renderer's picture once the frame is handed over, as RGBA rows.
  static std::vector<Uint8> Shown(int& w, int& h) {
    SDL_Renderer* r = Renderer::Internal::windowRenderer();
    Renderer::Internal::DrawFrame();
    Renderer::Internal::ShowFrame();
    SDL_GetRendererOutputSize(r, &w, &h);
    std::vector<Uint8> rgba(static_cast<size_t>(w) * h * 4);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4);
    return rgba;
  }
};

TEST_F(WindowFrameTest, TheWindowShowsTheFrameAndFollowsItsSize) {
  SceneObject* camObject = SceneObject::Create("Main Camera");
  camObject->tag = "MainCamera";
  camObject->transform().localPosition = {0, 0, -10};
  auto* cam = camObject->AddComponent<Camera>();
  cam->orthographicSize = 1;
  cam->backgroundColor = Color{0.2f, 0.1f, 0.6f, 1};
  SceneObject* block = SceneObject::Create("block");
  block->AddComponent<SpriteRenderer>()->sprite = Sprites::FromTexture(Texture::Generate(20, 20, [](int x, int) {
    return Color{x < 10 ? 1.f : 0.f, 0.8f, 0.1f, 1};
  }));
  Step();

  SDL_Window* window = SDL_RenderGetWindow(Renderer::Internal::windowRenderer());
  ASSERT_NE(window, nullptr);
  struct Size {
    int w, h;
  };
  for (Size size : {Size{90, 160}, Size{120, 200}}) {
    SCOPED_TRACE(size.w);
    SDL_SetWindowSize(window, size.w, size.h);
    int w = 0, h = 0;
    std::vector<Uint8> shown = Shown(w, h);
    ASSERT_EQ(w, size.w);
    ASSERT_EQ(h, size.h);
    EXPECT_EQ(Screen::width(), size.w) << "the game lays out for another size than the window's";
    EXPECT_EQ(Screen::height(), size.h);
    std::vector<std::uint8_t> captured;
    int cw = 0, ch = 0;
    ASSERT_TRUE(Renderer::Capture(captured, cw, ch));
    ASSERT_EQ(cw, w);
    ASSERT_EQ(ch, h);
    // Alpha aside (the window keeps none), every pixel is the frame's.
    size_t differ = 0;
    for (size_t i = 0; i < shown.size(); ++i)
      if (i % 4 != 3 && shown[i] != captured[i]) ++differ;
    EXPECT_EQ(differ, 0u);
    // And the frame is the scene: the background at a corner, the block in the middle.
    auto at = [&](int x, int y) { return &shown[(static_cast<size_t>(y) * w + x) * 4]; };
    EXPECT_EQ(at(1, 1)[2], 153);
    EXPECT_EQ(at(w / 2 + 2, h / 2)[1], 204);
  }
}

}  // namespace
}  // namespace nf
