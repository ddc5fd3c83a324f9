// Our own blits on the headless target must give exactly SDL's bytes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <random>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftBlit.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

// BlendPixel is the scalar rule the other tests lean on, so it is pinned to literal values here.
// The blend cuts fractions off, which shows in the third case: red is 255 * 128 / 256 = 127 (7F),
// and alpha is 127 plus 255 * 127 / 256 = 126, making 253 (FD) although the target was opaque. A
// tidier formula that gives FF would no longer match SDL.
TEST(SoftBlitRule, MatchesSdlAlphaBlendOnKnownPixels) {
  struct Case {
    unsigned src, dst, want;
  } cases[] = {
      {0x00FFFFFFu, 0xFF123456u, 0xFF123456u},  // clear: untouched
      {0xFF102030u, 0xFF405060u, 0xFF102030u},  // opaque: copied
      {0x80FF0000u, 0xFF000000u, 0xFD7F0000u},  // half red over black
      {0x800000FFu, 0x00000000u, 0x7F00007Fu},  // over a clear target
  };
  for (const auto& c : cases) EXPECT_EQ(SoftBlit::BlendPixel(c.src, c.dst), c.want) << std::hex << c.src;
}

// BlendRow is checked against BlendPixel pixel by pixel, first with wide off, then with it on
// where the machine offers wide rows.
TEST(SoftBlitRule, WideRowsEqualThePixelRule) {
  std::mt19937 rng(7);
  std::vector<std::uint32_t> src(1031), dst(src.size());
  for (size_t i = 0; i < src.size(); ++i) {
    // Pixel 10 is clear, pixel 14 opaque, and pixel 35 clear because the test for five comes
    // first. The rest take the low byte of their index, so the row sweeps through the partly clear
    // alphas.
    std::uint32_t a = static_cast<std::uint32_t>(i % 5 == 0 ? 0 : i % 7 == 0 ? 255 : i & 0xFF);
    src[i] = (a << 24) | (rng() & 0xFFFFFF);
    dst[i] = rng();
  }
  // Forty clear pixels in a row, so that a whole group of neighbours can be clear at once, which
  // the pattern above does not give.
  std::fill(src.begin() + 40, src.begin() + 80, 0u);  // a clear run
  std::vector<std::uint32_t> want = dst;
  for (size_t i = 0; i < src.size(); ++i) want[i] = SoftBlit::BlendPixel(src[i], dst[i]);
  for (bool wide : {false, true}) {
    if (wide && !SoftBlit::WideRowsAvailable()) continue;
    // Zero must write nothing. The other lengths sit on and beside multiples of four, so a row
    // worked in groups also has leftover pixels to finish.
    for (int n : {0, 1, 3, 4, 7, 9, 1031}) {
      std::vector<std::uint32_t> got = dst;
      SoftBlit::BlendRow(src.data(), got.data(), n, wide);
      // The whole buffer is checked, not just n pixels: from n on it must still hold dst, which
      // catches a row that writes past its end.
      for (int i = 0; i < static_cast<int>(src.size()); ++i)
        ASSERT_EQ(got[i], i < n ? want[i] : dst[i]) << "wide " << wide << " n " << n << " at " << i;
    }
  }
}

// Fixture that captures one scene twice, with direct blits on and off. The switch is global to the
// renderer, so a test must not leave it changed.
class DirectBlitTest : public test::EngineTest {
 protected:
  // ExpectOursIsSdls leaves direct blits off, so they are turned on again here, which also covers
  // a test that stopped early.
  void TearDown() override {
    Renderer::Internal::SetDirectBlits(true);
    EngineTest::TearDown();
  }
  // Also stores the picture's size in width and height, which ExpectOursIsSdls needs to turn a
  // byte index into a position.
  std::vector<std::uint8_t> Capture(bool direct) {
    Renderer::Internal::SetDirectBlits(direct);
    std::vector<std::uint8_t> rgba;
    EXPECT_TRUE(Renderer::Capture(rgba, width, height));
    return rgba;
  }
  /// Draws the scene with our copies and with SDL's alone, and compares the bytes.
  void ExpectOursIsSdls() {
    auto ours = Capture(true);
    auto sdl = Capture(false);
    // Fatal, because the loop below indexes both buffers by the size of the first.
    ASSERT_EQ(ours.size(), sdl.size());
    // The loop counts all differing bytes but keeps the index of the first one.
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < ours.size(); ++i)
      if (ours[i] != sdl[i] && differing++ == 0) first = i;
    // Four bytes make a pixel: at width 450, byte 8006 is pixel 2001, which is x 201, y 4. The max
    // keeps the division valid when a failed capture left width at 0.
    size_t px = first / 4, w = static_cast<size_t>(std::max(width, 1));
    EXPECT_EQ(differing, 0u) << "first at pixel " << px << " (x " << px % w << ", y " << px / w << " from the top)";
  }
  int width = 0, height = 0;
};

TEST_F(DirectBlitTest, FrameIsByteForByteSdlsOwn) {
  auto* cam = SceneObject::Create("cam")->AddComponent<Camera>();
  cam->orthographicSize = 5;  // 800 px over 10 units: 80 px a unit
  cam->backgroundColor = {0.2f, 0.3f, 0.4f, 1};
  // The fixed seed gives the same texture in every run, so a reported difference can be
  // reproduced.
  std::mt19937 rng(11);
  auto tex = Texture::Generate(24, 20, [&](int x, int y) {
    // Mixes clear, opaque and partly clear texels, since a blend may treat each kind differently.
    float a = (x + y) % 6 == 0 ? 0.0f : (x * 3 + y) % 9 == 0 ? 1.0f : static_cast<float>(rng() % 256) / 255;
    return Color{static_cast<float>(rng() % 256) / 255, x / 24.0f, y / 20.0f, a};
  });
  // 80 texels a unit equals the camera's 80 pixels a unit, so the sprite is drawn without scaling.
  auto sprite = Sprites::FromTexture(tex, {0.5f, 0.5f}, 80);  // 1:1 copies
  for (int i = 0; i < 60; ++i) {
    auto* o = SceneObject::Create("s");
    // Some overlap each other, some hang over every edge of the screen.
    o->transform().localPosition = {-3.0f + (i % 10) * 0.63f, -5.2f + (i / 10) * 2.05f, 0};
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    // Neighbours land on different sorting orders, so copies made by us and by SDL interleave and
    // a wrong order shows in the bytes.
    r->sortingOrder = i % 3;
    if (i % 11 == 0) r->color = {1, 0.5f, 0.5f, 1};  // tinted: SDL draws these, in order with ours
    if (i % 13 == 0) r->flipX = true;
  }
  // Stretched copies: sprites at another scale, and text (drawn at 0.8).
  auto big = Sprites::FromTexture(tex, {0.5f, 0.5f}, 57);
  // At 57 texels a unit the sprite is already stretched by 80 / 57, about 1.4. The local scales
  // then stretch width and height by different amounts.
  for (int i = 0; i < 12; ++i) {
    auto* o = SceneObject::Create("big");
    o->transform().localPosition = {-2.6f + (i % 4) * 1.9f, -4.9f + (i / 4) * 4.4f, 0};
    o->transform().localScale = {1 + (i % 3) * 0.7f, 1 + (i % 2) * 1.3f, 1};
    o->AddComponent<SpriteRenderer>()->sprite = big;
  }
  for (int i = 0; i < 6; ++i) {
    auto* label = SceneObject::Create("t");
    label->transform().localPosition = {-2.5f + i * 1.1f, 1.5f - i * 0.7f, 0};
    auto* text = label->AddComponent<TextMesh>();
    text->text = "Điểm " + std::to_string(i * 123);
    text->fontSize = 14 + i * 5;
  }
  // Clipped overlay copies, as the UI canvas makes them.
  int pass = Renderer::AddOverlayPass([&](RenderContext& ctx) {
    // The fill blends under the copies that follow. The first copy starts at 15, 25 and is cut by
    // the clip's fractional corner; the second lies inside the clip and has a fractional position
    // of its own.
    ctx.FillRect({10, 10, 50, 50}, {1, 1, 1, 0.5f});
    ctx.PushClip({20.5f, 30.25f, 101, 77});
    ctx.DrawTexture(*tex, {0, 0, 24, 20}, {15, 25, 24, 20});
    ctx.DrawTexture(*tex, {4, 3, 12, 9}, {100.7f, 95.2f, 12, 9});
    ctx.PopClip();
    // An empty clip: both ways must agree on this case too.
    ctx.PushClip({0, 0, 0, 0});
    ctx.DrawTexture(*tex, {0, 0, 24, 20}, {0, 0, 24, 20});
    ctx.PopClip();
  });
  ExpectOursIsSdls();
  // Removed after the comparison, as both captures need the pass, and before tex goes out of
  // scope, as the lambda holds it by reference.
  Renderer::RemoveOverlayPass(pass);
}

// The copies the match draws most: the stage picture stretched past the
// screen's edges, mirrored singers (stretched or cut from an atlas), nearest
// filtered pictures cut by an edge, and blended fills at odd sizes.
TEST_F(DirectBlitTest, EdgeCutMirroredAndFilledCopiesAreSdlsOwn) {
  auto* cam = SceneObject::Create("cam")->AddComponent<Camera>();
  cam->orthographicSize = 5;
  cam->backgroundColor = {0.1f, 0.2f, 0.3f, 0.6f};  // a clear that is not opaque
  std::mt19937 rng(23);
  // The conditions are tried in order: texel 0, 0 is clear by the first, while 0, 1 fails that one
  // and is opaque by the second.
  auto noisy = [&](int w, int h, bool opaque) {
    return Texture::Generate(w, h, [&, w](int x, int y) {
      float a = opaque                 ? 1.0f
                : (x + 2 * y) % 7 == 0 ? 0.0f
                : (x * y) % 5 == 0     ? 1.0f
                                       : static_cast<float>(rng() % 256) / 255;
      return Color{static_cast<float>(rng() % 256) / 255, static_cast<float>(x) / static_cast<float>(w),
                   static_cast<float>(rng() % 256) / 255, a};
    });
  };
  auto stage = noisy(110, 150, true);
  auto atlas = noisy(64, 48, false);
  auto pixelArt = noisy(20, 16, false);
  pixelArt->filterMode = FilterMode::Point;
  // One DrawTexture call kept as data, so both captures replay the same list in the same order.
  // The shared pointer keeps the texture alive.
  struct Copy {
    std::shared_ptr<Texture> tex;
    Rect source;
    Rect dest;
    bool flipX, flipY;
  };
  std::vector<Copy> copies = {
      {stage, {0, 0, 110, 150}, {-37.3f, -61.8f, 531.4f, 913.7f}, false, false},  // past every edge
      {stage, {10, 20, 60, 70}, {400.2f, 700.9f, 123.5f, 140.2f}, false, false},  // past the top-right corner
      {stage, {0, 0, 110, 150}, {-20.5f, 100.25f, 77.7f, 99.1f}, true, false},
  };
  // Atlas frames, 1:1 and stretched, mirrored every way, at fractional spots.
  for (int i = 0; i < 24; ++i) {
    // The atlas is a grid of two by two frames of 32 x 24. For i = 5 the column is 1 and the row
    // 0, so the frame starts at 32, 0. Neighbouring frames are noisy, so sampling over a frame's
    // border changes the result.
    Rect frame{static_cast<float>((i % 2) * 32), static_cast<float>((i / 2 % 2) * 24), 32, 24};
    // Multiples of three stay 1:1. The others run from 0.55 to 2.03: i = 5 gives 0.55, i = 4 gives
    // 0.55 + 4 * 0.37.
    float scale = i % 3 == 0 ? 1.0f : 0.55f + 0.37f * static_cast<float>(i % 5);
    Rect dest{-10.0f + static_cast<float>(i) * 19.37f, -12.0f + static_cast<float>(i % 6) * 151.3f, 32 * scale,
              24 * scale * (i % 4 == 1 ? 1.3f : 1.0f)};
    // i % 4 picks the mirroring: 0 is sideways, 1 none, 2 both ways, 3 upside down. The unmirrored
    // ones are also the ones made 1.3 times taller.
    copies.push_back({atlas, frame, dest, i % 2 == 0, i % 4 >= 2});
  }
  // The x positions are 430, -40, -510 and -980. The first two are cut by the right and left
  // edges; the last two lie wholly off the screen.
  for (int i = 0; i < 4; ++i)
    copies.push_back(
        {pixelArt, {0, 0, 20, 16}, {430.0f - static_cast<float>(i) * 470, 3.5f + i * 190.0f, 61, 47}, i == 2, false});
  int pass = Renderer::AddOverlayPass([&](RenderContext& ctx) {
    for (const Copy& c : copies)
      ctx.DrawTexture(*c.tex, c.source, c.dest, Color::white(), 0, {0.5f, 0.5f}, c.flipX, c.flipY);
    // The fills range from a band on whole pixels to a strip thinner than a pixel left of the
    // screen, and a nearly clear square hanging over a corner. They are drawn after the copies, so
    // they blend over them.
    const struct {
      Rect r;
      Color c;
    } fills[] = {{{0, 0, 450, 60}, {0, 0, 0, 0.45f}},
                 {{13.7f, 500.2f, 52.5f, 52.5f}, {1, 1, 1, 0.85f}},
                 {{-5, 300, 0.4f, 16.3f}, {0.9f, 0.1f, 0.2f, 1}},
                 {{100.5f, 200.5f, 275.9f, 22.2f}, {0.3f, 0.8f, 0.5f, 1}},
                 {{440, 790, 30, 30}, {0.2f, 0.4f, 1, 0.01f}}};
    for (const auto& f : fills) ctx.FillRect(f.r, f.c);
    ctx.PushClip({50.5f, 50.5f, 200, 300});
    ctx.FillRect({0, 0, 450, 800}, {0.5f, 0.25f, 0.75f, 0.5f});
    // A mirrored copy stretched 2.5 times and cut on its left by the clip: the cut must take
    // texels from the right side of the frame.
    ctx.DrawTexture(*atlas, {0, 0, 32, 24}, {40.2f, 60.7f, 80, 60}, Color::white(), 0, {0.5f, 0.5f}, true, false);
    ctx.PopClip();
  });
  ExpectOursIsSdls();
  Renderer::RemoveOverlayPass(pass);
}

}  // namespace
}  // namespace nf
