// Pictures are read once and shared by path, and a batch decodes off the
// main thread and completes on a later frame (the next one on the fixed clock).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/anim/SpriteAtlas.h"
#include "engine/io/Files.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/PictureLoads.h"
#include "engine/render/Texture.h"
#include "support/TestEngine.h"
#include "support/WindowLikePlatform.h"

namespace nf {
namespace {

namespace fs = std::filesystem;

class PictureLoadsTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    previous_ = Paths::assetsDir();
    fs::create_directories(fs::path(assets_.path()) / "pics");
    Write("pics/red", 255, 0, 0);
    Write("pics/blue", 0, 0, 255);
    Paths::SetAssetsDir(assets_.path());
  }
  void TearDown() override {
    Paths::SetAssetsDir(previous_);
    EngineTest::TearDown();
  }
  // A 6x4 picture of one colour at <assets>/<name>.png.
  void Write(const std::string& name, Uint8 r, Uint8 g, Uint8 b, int w = 6) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    ASSERT_EQ(IMG_SavePNG(s, (assets_ / (name + ".png")).c_str()), 0);
    SDL_FreeSurface(s);
  }
  test::TempDir assets_{"nf-pictures"};
  std::string previous_;
};

// A plain PNG is read by libpng straight into the texture layout, any other
// by SDL_image and converted: the pixels must not tell which.
TEST_F(PictureLoadsTest, BothPictureReadersGiveTheSamePixels) {
  DecodedImage img{7, 5, std::vector<std::uint8_t>(7 * 5 * 4)};
  for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = static_cast<std::uint8_t>(i * 37 + i / 4);
  auto png = ImageCodec::EncodePng(img);
  ASSERT_TRUE(png);
  ASSERT_TRUE(ImageCodec::IsPlainPng(*png));
  // The same picture with a private one-byte chunk after its header: a chunk
  // the check does not know sends it to SDL_image.
  std::vector<std::uint8_t> other = *png;
  const std::uint8_t unknown[] = {0, 0, 0, 1, 'x', 'x', 'X', 'x', 0, 0x24, 0x42, 0x58, 0x96};
  other.insert(other.begin() + 33, std::begin(unknown), std::end(unknown));
  ASSERT_FALSE(ImageCodec::IsPlainPng(other));
  ASSERT_TRUE(Files::WriteBytes(assets_ / "pics/plain.png", *png));
  ASSERT_TRUE(Files::WriteBytes(assets_ / "pics/other.png", other));
  auto plain = Texture::Load("pics/plain"), viaSdl = Texture::Load("pics/other");
  ASSERT_TRUE(plain);
  ASSERT_TRUE(viaSdl);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) {
      Color a = plain->GetPixel(x, y), b = viaSdl->GetPixel(x, y);
      EXPECT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a) << x << "," << y;
    }
}

TEST_F(PictureLoadsTest, OneFileIsOneTextureWhileHeld) {
  auto a = Texture::Load("pics/red");
  ASSERT_TRUE(a);
  EXPECT_EQ(Texture::Load("pics/red"), a);
  EXPECT_EQ(Texture::LoadFile(assets_ / "pics/red.png"), a) << "the same file by its full path";
  EXPECT_NE(Texture::Load("pics/blue"), a);
  // Rewritten on disk (a downloaded pack): read again.
  Write("pics/red", 0, 255, 0, 8);
  auto again = Texture::Load("pics/red");
  ASSERT_TRUE(again);
  EXPECT_NE(again, a);
  EXPECT_EQ(again->width(), 8);
  // Nothing holds it any more: the next load reads the file afresh.
  std::weak_ptr<Texture> gone = again;
  again.reset();
  a.reset();
  EXPECT_TRUE(gone.expired());
  EXPECT_TRUE(Texture::Load("pics/red"));
}

// Headless, no frame passes waiting: the batch completes inside the call.
TEST_F(PictureLoadsTest, HeadlessBatchCompletesAtOnceAndIsShared) {
  auto held = Texture::Load("pics/blue");  // already loaded: shared, not decoded again
  auto request = Texture::LoadAsync({"pics/red", "pics/blue", "pics/missing", "../outside"});
  ASSERT_TRUE(request->isDone());
  ASSERT_EQ(request->textures.size(), 4u);
  ASSERT_TRUE(request->textures[0]);
  EXPECT_EQ(request->textures[0]->GetPixel(1, 1), (Color{1, 0, 0, 1}));
  EXPECT_EQ(request->textures[1], held);
  EXPECT_FALSE(request->textures[2]);
  EXPECT_FALSE(request->textures[3]);
  EXPECT_EQ(request->failures, 2);
  EXPECT_EQ(Texture::Load("pics/red"), request->textures[0]) << "later loads share the batch's picture";
  EXPECT_EQ(render::pendingPictureLoads(), 0u);
}

// With a real clock the batch decodes on workers and completes on a later
// frame on the main thread, once.
TEST_F(PictureLoadsTest, BatchOnARealClockCompletesLaterOnce) {
  engine->Shutdown();
  engine.reset();  // no fixed clock now
  auto request = Texture::LoadAsync({"pics/red", "pics/blue"});
  int completions = 0;
  request->completed.Add([&](AsyncOperation&) { ++completions; });
  EXPECT_FALSE(request->isDone()) << "never inside the call";
  for (int i = 0; i < 5000 && !request->isDone(); ++i) {
    render::FinishPictureLoads(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(request->isDone());
  render::FinishPictureLoads(false);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(request->failures, 0);
  EXPECT_EQ(request->textures[1]->GetPixel(0, 0), (Color{0, 0, 1, 1}));
}

Task PrepareThenMark(std::shared_ptr<PictureRequest> request, bool* prepared) {
  co_await PreparePictures(std::move(request), 1000);
  *prepared = true;
}

// A loader awaiting its pictures: headless it goes on at once; in a window
// frames pass until the batch is decoded, and only then does it go on.
TEST_F(PictureLoadsTest, PreparingPicturesWaitsForTheBatchOnlyInAWindow) {
  bool prepared = false;
  auto headless = Texture::LoadAsync({"pics/red", "pics/blue"});
  Tasks::Start(PrepareThenMark(headless, &prepared));
  EXPECT_TRUE(prepared) << "a headless load lost a frame";

  engine->Shutdown();
  engine.reset();
  test::TempDir data;
  EngineConfig config;
  config.dataDir = data.path();
  auto window = std::make_unique<Engine>(config, std::make_unique<test::WindowLikePlatform>());
  ASSERT_TRUE(window->Init());
  Write("pics/green", 0, 255, 0);  // not decoded yet
  prepared = false;
  auto request = Texture::LoadAsync({"pics/green", "pics/red"});
  ASSERT_FALSE(request->isDone());
  Tasks::Start(PrepareThenMark(request, &prepared));
  EXPECT_FALSE(prepared);
  for (int i = 0; i < 5000 && !prepared; ++i) {
    window->Step();
    EXPECT_TRUE(!prepared || request->isDone()) << "went on before the pictures were decoded";
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(prepared);
  ASSERT_TRUE(request->textures[0]);
  EXPECT_EQ(request->textures[0]->GetPixel(0, 0), (Color{0, 1, 0, 1}));
  window->Shutdown();
}

TEST_F(PictureLoadsTest, ShutdownWithABatchInFlightDropsIt) {
  engine->Shutdown();
  engine.reset();
  auto request = Texture::LoadAsync({"pics/red", "pics/blue"});
  render::CancelPictureLoads();
  EXPECT_EQ(render::pendingPictureLoads(), 0u);
  EXPECT_FALSE(request->isDone());
}

}  // namespace
}  // namespace nf
