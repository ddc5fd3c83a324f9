/*
 * Draws small scenes in a headless engine and compares sampled pixels with the expected colours.
 * The usual path is to build a camera and sprites with the helpers, call Step to advance the
 * engine, then construct a Frame, which captures the picture. Sample points rest on shared
 * numbers: a 450x800 screen and a camera of size 4 give 100 pixels a unit, with the world origin
 * at screen (225, 400) when the camera looks at it. Other tests check camera conversion, sprite
 * bounds and texture input without reading a frame.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "engine/core/Object.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

class RenderTest : public test::EngineTest {};

using test::EngineTest;

// At 100 pixels a unit the default texture makes a sprite of 1x1 unit. The colour is captured by
// value, so the generator does not depend on the parameter's lifetime.
std::shared_ptr<Sprite> Solid(Color c, int w = 100, int h = 100, Vec2 pivot = {0.5f, 0.5f}) {
  return Sprites::FromTexture(Texture::Generate(w, h, [c](int, int) { return c; }), pivot);
}

// The size is half the visible height: 4 shows 8 units over 800 pixels. The default z of -10
// places the camera in front of sprites at z 0.
Camera* MakeCamera(float size = 4, Vec3 at = {0, 0, -10}) {
  SceneObject* o = SceneObject::Create("Main Camera");
  o->tag = "MainCamera";
  o->transform().localPosition = at;
  auto* cam = o->AddComponent<Camera>();
  cam->orthographicSize = size;
  // Checks for "nothing drawn here" and for blending both count on a black background.
  cam->backgroundColor = Color::black();
  return cam;
}

// Mind the argument order: sortingOrder comes before sortingLayer, although the layer weighs more
// when drawing.
SpriteRenderer* MakeSprite(std::shared_ptr<Sprite> s, Vec3 at, int order = 0, int layer = 0) {
  SceneObject* o = SceneObject::Create("sprite");
  o->transform().localPosition = at;
  auto* r = o->AddComponent<SpriteRenderer>();
  r->sprite = std::move(s);
  r->sortingOrder = order;
  r->sortingLayer = layer;
  return r;
}

// Reads the last frame back; (x, y) from the bottom-left like Screen.
struct Frame {
  // Constructing a Frame does the capture. Members are initialised in declaration order, so ok
  // must stay last: placed earlier, its Capture call would write into members that are then
  // initialised again, setting w and h back to 0.
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  bool ok = Renderer::Capture(rgba, w, h);
  // Rows are stored top first, so y is flipped: in a 450x800 frame (225, 400) reads row 399, byte
  // (399 * 450 + 225) * 4 = 719100. There is no range check; the capture must have succeeded and
  // the point must lie inside the frame.
  Color At(int x, int y) const {
    const std::uint8_t* p = &rgba[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  }
};

// 0.02 is about 5 steps of 255, enough to absorb 8-bit rounding, such as 0.5 becoming 127 or 128.
// Alpha is not compared.
void ExpectColor(Color got, Color want, const char* where) {
  EXPECT_NEAR(got.r, want.r, 0.02f) << where;
  EXPECT_NEAR(got.g, want.g, 0.02f) << where;
  EXPECT_NEAR(got.b, want.b, 0.02f) << where;
}

TEST_F(RenderTest, HeadlessScreenHasConfiguredSize) {
  EXPECT_TRUE(Renderer::available());
  EXPECT_EQ(Screen::width(), 450);
  EXPECT_EQ(Screen::height(), 800);
  Rect full = Screen::safeArea();
  EXPECT_EQ(full, (Rect{0, 0, 450, 800}));
  Screen::SimulateNotch(60, 20);
  // 60 off the top and 20 off the bottom: y starts at 20 and the height is 800 - 60 - 20 = 720.
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 20, 450, 720}));
  Screen::SimulateNotch(0);
}

TEST_F(RenderTest, CameraConvertsBothWays) {
  Camera* cam = MakeCamera(4, {2, 1, -10});  // 800 px over 8 units: 100 px a unit
  EXPECT_FLOAT_EQ(cam->aspect(), 450.0f / 800.0f);
  struct Case {
    Vec3 world;
    // Screen z is the distance from the camera: world z 0 seen from -10 gives 10, and world z 5
    // gives 15.
    Vec3 screen;
  } cases[] = {
      {{2, 1, 0}, {225, 400, 10}},     // the camera's own position is the centre
      {{3, 1, 0}, {325, 400, 10}},     // one unit right
      {{2, -3, 0}, {225, 0, 10}},      // bottom edge
      {{-0.25f, 5, 5}, {0, 800, 15}},  // top-left corner
  };
  for (auto& c : cases) {
    Vec3 s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3) << c.world.x << "," << c.world.y;
    EXPECT_NEAR(s.y, c.screen.y, 1e-3);
    EXPECT_NEAR(s.z, c.screen.z, 1e-3);
    Vec3 w = cam->ScreenToWorldPoint(c.screen);
    EXPECT_NEAR(w.x, c.world.x, 1e-3);
    EXPECT_NEAR(w.y, c.world.y, 1e-3);
  }
  Rect view = cam->viewRect();
  EXPECT_NEAR(view.height, 8, 1e-4);
  // The width follows from the aspect: 8 * 450 / 800 = 4.5.
  EXPECT_NEAR(view.width, 4.5f, 1e-4);
}

TEST_F(RenderTest, MainCameraPrefersTaggedOne) {
  // Created before the tagged camera, so simply taking the first one found would give the wrong
  // answer.
  SceneObject* plain = SceneObject::Create("other");
  plain->AddComponent<Camera>();
  Camera* tagged = MakeCamera();
  EXPECT_EQ(Camera::main(), tagged);
  // An inactive camera does not count even when tagged, so the choice falls back to the untagged
  // one.
  tagged->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), plain->GetComponent<Camera>());
}

TEST_F(RenderTest, ZeroCameraSizeStaysFinite) {
  // With size 0 the visible height is 0, and a plain division by it would give infinity or NaN in
  // both directions.
  Camera* cam = MakeCamera(0);
  Vec3 s = cam->WorldToScreenPoint({1, 1, 0});
  EXPECT_TRUE(std::isfinite(s.x));
  EXPECT_TRUE(std::isfinite(cam->ScreenToWorldPoint({10, 10, 0}).x));
}

TEST_F(RenderTest, RedSpriteReadsBackRedInPng) {
  MakeCamera(4);
  MakeSprite(Solid({1, 0, 0, 1}), {1, 2, 0});  // 1x1 unit centred at screen (325, 600)
  Step();
  // The process id keeps test runs going on at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("nf-shot-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);  // a screenshot makes no folders
  std::string path = (dir / "shot.png").string();
  ASSERT_TRUE(Renderer::Screenshot(path));
  SDL_Surface* raw = IMG_Load(path.c_str());
  ASSERT_NE(raw, nullptr);
  // IMG_Load picks a pixel format to suit the file; RGBA32 fixes the byte order to r, g, b, a,
  // which px relies on. The conversion returns a new surface, so raw is freed separately.
  SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  ASSERT_EQ(img->w, 450);
  ASSERT_EQ(img->h, 800);
  auto px = [&](int x, int yUp) {
    // Rows are stepped by pitch, since SDL may pad them beyond width * 4 bytes; y is flipped
    // because the image is stored top row first.
    const auto* p = static_cast<const std::uint8_t*>(img->pixels) + (img->h - 1 - yUp) * img->pitch + x * 4;
    return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  };
  // The sprite covers x 275..375 and y 550..650; the two black samples lie 10 pixels outside its
  // left and bottom edges.
  ExpectColor(px(325, 600), {1, 0, 0, 1}, "centre of the sprite");
  ExpectColor(px(280, 560), {1, 0, 0, 1}, "inside near the corner");
  ExpectColor(px(265, 600), {0, 0, 0, 1}, "left of the sprite");
  ExpectColor(px(325, 540), {0, 0, 0, 1}, "below the sprite");
  EXPECT_FLOAT_EQ(px(10, 10).a, 1.0f);
  SDL_FreeSurface(img);
  std::filesystem::remove_all(dir);
}

TEST_F(RenderTest, DrawOrderIsLayerThenOrderThenCreation) {
  MakeCamera(4);
  // Every case stacks sprites at the same place; the colour on top wins.
  struct Layered {
    Color color;
    // Layer first, then order: the reverse of MakeSprite's parameters, so the call below passes
    // them swapped round.
    int layer, order;
  };
  struct Case {
    const char* name;
    std::vector<Layered> sprites;
    Color top;
  } cases[] = {
      {"later created wins a tie", {{{1, 0, 0, 1}, 0, 0}, {{0, 1, 0, 1}, 0, 0}}, {0, 1, 0, 1}},
      {"higher order wins", {{{1, 0, 0, 1}, 0, 5}, {{0, 1, 0, 1}, 0, 1}}, {1, 0, 0, 1}},
      {"layer beats order", {{{1, 0, 0, 1}, 1, -9}, {{0, 0, 1, 1}, 0, 99}}, {1, 0, 0, 1}},
      {"negative order under zero", {{{0, 0, 1, 1}, 0, 0}, {{1, 0, 0, 1}, 0, -1}}, {0, 0, 1, 1}},
  };
  for (auto& c : cases) {
    std::vector<SceneObject*> made;
    for (auto& s : c.sprites) made.push_back(&MakeSprite(Solid(s.color), {0, 0, 0}, s.order, s.layer)->gameObject());
    Step();
    Frame f;
    ASSERT_TRUE(f.ok);
    ExpectColor(f.At(225, 400), c.top, c.name);
    // Destroying the sprites and stepping once more keeps them out of the next case, which stacks
    // its own at the same place.
    for (auto* o : made) Object::Destroy(o);
    Step();
  }
}

TEST_F(RenderTest, SpriteTintPivotFlipAndHidden) {
  MakeCamera(4);
  // Left half red, right half blue; pivot at the bottom-left corner.
  auto tex = Texture::Generate(100, 100, [](int x, int) { return x < 50 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1}; });
  // Pivot (0, 0) puts the texture's bottom-left corner on the world origin, so the sprite covers x
  // 225..325 and y 400..500 on screen, red up to x 275.
  auto* r = MakeSprite(Sprites::FromTexture(tex, {0, 0}), {0, 0, 0});
  Step();
  {
    Frame f;
    ExpectColor(f.At(250, 450), {1, 0, 0, 1}, "left half right of the pivot");
    ExpectColor(f.At(300, 450), {0, 0, 1, 1}, "right half");
    ExpectColor(f.At(200, 450), {0, 0, 0, 1}, "nothing left of the pivot");
  }
  r->flipX = true;  // mirrored about the pivot: now spans x 125..225
  Step();
  {
    Frame f;
    ExpectColor(f.At(150, 450), {0, 0, 1, 1}, "flipped: blue on the far left");
    ExpectColor(f.At(210, 450), {1, 0, 0, 1}, "flipped: red next to the pivot");
    ExpectColor(f.At(250, 450), {0, 0, 0, 1}, "flipped: right of the pivot empty");
  }
  r->flipX = false;
  // The tint multiplies the texture: red 1 * 0.5 gives 0.5, while green and blue stay 0.
  r->color = {0.5f, 1, 1, 1};
  Step();
  ExpectColor(Frame().At(250, 450), {0.5f, 0, 0, 1}, "tinted");
  r->color.a = 0.5f;
  Step();
  // Tinted red 0.5 at alpha 0.5 over black: 0.5 * 0.5 + 0 * 0.5 = 0.25.
  ExpectColor(Frame().At(250, 450), {0.25f, 0, 0, 1}, "half transparent over black");
  r->SetEnabled(false);
  Step();
  ExpectColor(Frame().At(250, 450), {0, 0, 0, 1}, "disabled renderer");
}

TEST_F(RenderTest, BoundsFollowScaleRotationAndPivot) {
  // 200x100 pixels is 2x1 units. With the pivot at the middle of the bottom edge and standing at
  // (1, 1), the sprite covers x 0..2 and y 1..2.
  auto* r = MakeSprite(Solid({1, 1, 1, 1}, 200, 100, {0.5f, 0}), {1, 1, 0});
  Rect b = r->bounds();
  EXPECT_NEAR(b.x, 0, 1e-4);
  EXPECT_NEAR(b.y, 1, 1e-4);
  EXPECT_NEAR(b.width, 2, 1e-4);
  EXPECT_NEAR(b.height, 1, 1e-4);
  // The negative scale mirrors the sprite, yet its bounds must keep a positive size. After the
  // quarter turn the old height of 1 points left from the pivot at x 1, so x runs from 0 to 1.
  r->transform().localScale = {-2, 1, 1};
  r->transform().localRotation = 90;
  b = r->bounds();  // turned a quarter: 4 wide becomes 4 high, standing left of the pivot
  EXPECT_NEAR(b.width, 1, 1e-4);
  EXPECT_NEAR(b.height, 4, 1e-4);
  EXPECT_NEAR(b.x, 0, 1e-4);
}

TEST_F(RenderTest, OverlayPassesRunAfterWorldInOrder) {
  MakeCamera(4);
  // A very high sorting order must still not lift a sprite above an overlay.
  MakeSprite(Solid({1, 0, 0, 1}), {0, 0, 0}, 1000);
  std::vector<int> calls;
  // Registered first but with the larger number, so the order {1, 2} below shows that passes are
  // sorted by that number and not by registration.
  int late = Renderer::AddOverlayPass(
      [&](RenderContext& c) {
        calls.push_back(2);
        c.FillRect({200, 380, 50, 40}, {0, 1, 0, 1});
      },
      10);
  int early = Renderer::AddOverlayPass([&](RenderContext&) { calls.push_back(1); }, -5);
  Step();
  auto frame = Frame();  // headless frames are drawn on demand
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  ExpectColor(frame.At(225, 400), {0, 1, 0, 1}, "overlay above the world");
  // The passes hold references to this test's local calls, so they have to be removed before it
  // returns.
  Renderer::RemoveOverlayPass(late);
  Renderer::RemoveOverlayPass(early);
  calls.clear();
  Step();
  // Forces a draw; without it, calls would stay empty even if a pass were still registered.
  Frame();
  EXPECT_TRUE(calls.empty());
}

TEST_F(RenderTest, ClipLimitsDrawing) {
  MakeCamera(4);
  // The pushes and pops must balance. The two nested clips overlap in 50..100 on both axes, so
  // (75, 75) is painted and (25, 25) is not; a clip of zero size must not be taken for "no clip".
  int id = Renderer::AddOverlayPass([](RenderContext& c) {
    c.PushClip({0, 0, 100, 100});
    c.PushClip({50, 50, 400, 400});  // intersects to 50..100
    c.FillRect({0, 0, 450, 800}, {1, 1, 1, 1});
    c.PopClip();
    c.PopClip();
    c.PushClip({300, 300, 0, 0});  // empty clip draws nothing
    c.FillRect({0, 0, 450, 800}, {1, 0, 0, 1});
    c.PopClip();
  });
  Step();
  Frame f;
  ExpectColor(f.At(75, 75), {1, 1, 1, 1}, "inside both clips");
  ExpectColor(f.At(25, 25), {0, 0, 0, 1}, "outside the inner clip");
  ExpectColor(f.At(300, 300), {0, 0, 0, 1}, "empty clip");
  Renderer::RemoveOverlayPass(id);
}

TEST_F(RenderTest, TexturesSurviveANewRenderer) {
  // The test keeps its own reference to the sprite, so the texture outlives the first engine and
  // whatever that renderer uploaded for it.
  auto sprite = Solid({0, 1, 0, 1});
  MakeCamera(4);
  MakeSprite(sprite, {0, 0, 0});
  Step();
  // A second engine replaces the renderer; the same texture must upload again.
  engine.reset();
  EngineConfig config;
  config.headless = true;
  engine = std::make_unique<Engine>(config);
  ASSERT_TRUE(engine->Init());
  // The camera and sprite object are made anew in the second engine; just the sprite and its
  // texture carry over.
  MakeCamera(4);
  MakeSprite(sprite, {0, 0, 0});
  Step();
  ExpectColor(Frame().At(225, 400), {0, 1, 0, 1}, "after renderer change");
}

// A plain TEST without an engine: generating and reading textures has to work with no renderer.
TEST(TextureTest, PixelsAreReadFromBottomLeftAndBadInputIsRefused) {
  // Dividing by 3 makes the rightmost column fully red, and y gives green 0 in the bottom row and
  // 1 in the top one, so swapped axes or a flipped image would be noticed.
  auto t = Texture::Generate(4, 2, [](int x, int y) { return Color{x / 3.0f, static_cast<float>(y), 0, 1}; });
  ASSERT_TRUE(t);
  EXPECT_NEAR(t->GetPixel(3, 0).r, 1, 0.01);
  EXPECT_NEAR(t->GetPixel(0, 1).g, 1, 0.01);
  // x runs 0..3, so 4 is one past the edge and gives clear instead of wrapping into the next row.
  EXPECT_EQ(t->GetPixel(4, 0), Color::clear());
  // A 2x2 picture needs 2 * 2 * 4 = 16 bytes; 3 are given.
  EXPECT_EQ(Texture::FromRGBA(2, 2, std::vector<std::uint8_t>(3)), nullptr);
  EXPECT_EQ(Texture::LoadFile("/nonexistent/x.png"), nullptr);
  EXPECT_EQ(Texture::LoadFromMemory({1, 2, 3}), nullptr);
  EXPECT_EQ(Texture::Load("../etc/passwd"), nullptr);
}

TEST_F(RenderTest, ParticlesAreDrawnWhereTheyLive) {
  MakeCamera(4);
  SceneObject* o = SceneObject::Create("burst");
  auto* ps = o->AddComponent<ParticleSystem>();
  // Zero velocity keeps the particles on the emitter, a lifetime of 10 outlasts the single step,
  // and white over the lifetime leaves the red start colour as it is. Size 1 covers about 100
  // pixels around the screen centre, far from the background sample at (20, 20).
  ps->velocityMin = ps->velocityMax = {0, 0};
  ps->startColor = {1, 0, 0, 1};
  ps->colorOverLifetimeStart = ps->colorOverLifetimeEnd = Color::white();
  ps->startSize = 1;
  ps->startLifetime = 10;
  o->AddComponent<ParticleRenderer>();
  ps->Emit(3);
  Step();
  Frame frame;
  ASSERT_TRUE(frame.ok);
  ExpectColor(frame.At(225, 400), {1, 0, 0, 1}, "particle at the emitter");
  ExpectColor(frame.At(20, 20), {0, 0, 0, 1}, "background away from it");
}

}  // namespace
}  // namespace nf
