/*
 * Loads animation controllers, atlases and textures from a real folder on disk through the
 * path-based Load calls. Each test gets a fresh temporary folder set as the assets folder, and the
 * loads take names relative to it without extension. Loading a controller brings in its atlas and
 * the sheet, and the tests follow how long that chain stays alive.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/SpriteAtlas.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "engine/render/Texture.h"

namespace nf {
namespace {

namespace fs = std::filesystem;

// A packaged folder with a controller, its atlas and the atlas picture, side
// by side under the same name as the content tools write them.
class PackagedAnimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = Paths::assetsDir();
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("nf-anim-" + std::to_string(::getpid()));
    fs::create_directories(dir / "chars");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    SDL_Rect left{0, 0, 10, 10};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    ASSERT_EQ(IMG_SavePNG(s, (dir / "chars/sheet.png").c_str()), 0);
    SDL_FreeSurface(s);
    // The stream is a temporary, so the file is closed and complete at the end of this statement,
    // before a test loads it.
    std::ofstream(dir / "chars/bf.xml") << R"(<TextureAtlas imagePath="sheet.png">
      <SubTexture name="r" x="0" y="0" width="10" height="10"/><SubTexture name="b" x="10" y="0" width="10" height="10"/>
    </TextureAtlas>)";
    std::ofstream(dir / "chars/bf.json") << R"({"atlas": "chars/bf", "pivot": [0.5, 0],
      "clips": {"c": {"frames": ["r", "b"], "fps": 2, "loop": true}}, "states": [{"name": "s", "clip": "c"}]})";
    std::ofstream(dir / "chars/evil.xml") << R"(<TextureAtlas imagePath="../../secret.png"/>)";
    Paths::SetAssetsDir(dir.string());
  }
  void TearDown() override {
    // The assets folder is shared by the whole process, so it is put back here; later tests would
    // otherwise look in a deleted folder.
    Paths::SetAssetsDir(previous);
    fs::remove_all(dir);
  }
  fs::path dir;
  std::string previous;
};

TEST_F(PackagedAnimTest, ControllerFindsItsAtlasBesideIt) {
  auto c = AnimatorController::Load("chars/bf");
  ASSERT_TRUE(c);
  EXPECT_EQ(AnimatorController::Load("chars/bf"), c);  // shared
  auto clip = c->FindClip("c");
  ASSERT_TRUE(clip);
  ASSERT_EQ(clip->frames.size(), 2u);
  ASSERT_TRUE(clip->frames[0] && clip->frames[1]);
  EXPECT_EQ(clip->frames[0]->pivot, (Vec2{0.5f, 0}));
  // Pixels are read in sheet coordinates: x 2 lies in the red left half and x 12 in the blue half
  // that starts at 10.
  Color red = clip->frames[0]->texture->GetPixel(2, 2), blue = clip->frames[1]->texture->GetPixel(12, 2);
  EXPECT_EQ(red, (Color{1, 0, 0, 1}));
  EXPECT_EQ(blue, (Color{0, 0, 1, 1}));
}

// A controller is kept while an animator uses it; once nothing does, the
// release of unused assets lets it go with the sheet its clips hold.
TEST_F(PackagedAnimTest, AnUnusedControllerAndItsSheetAreLetGo) {
  auto held = AnimatorController::Load("chars/bf");
  ASSERT_TRUE(held);
  // Weak, so that the test itself does not keep the sheet alive.
  std::weak_ptr<Texture> sheet = held->FindClip("c")->frames[0]->texture;
  Resources::UnloadUnusedAssets();
  EXPECT_EQ(AnimatorController::Load("chars/bf"), held) << "let go while in use";
  std::weak_ptr<AnimatorController> was = held;
  held.reset();
  EXPECT_GE(Resources::UnloadUnusedAssets(), 1);
  EXPECT_TRUE(was.expired());
  EXPECT_TRUE(sheet.expired()) << "the sheet outlived its controller";
  EXPECT_TRUE(AnimatorController::Load("chars/bf")) << "a later load reads it again";
}

TEST_F(PackagedAnimTest, MissingAndUnsafePathsGiveNothing) {
  EXPECT_EQ(SpriteAtlas::Load("chars/evil"), nullptr);  // its picture lies outside the package
  EXPECT_EQ(SpriteAtlas::Load("chars/none"), nullptr);
  EXPECT_EQ(AnimatorController::Load("../chars/bf"), nullptr);
  EXPECT_EQ(Texture::Load("chars/none"), nullptr);
  // Shows that the folder itself can be loaded from, so the nulls above are not the mark of a
  // failed setup.
  EXPECT_TRUE(Texture::Load("chars/sheet"));
}

}  // namespace
}  // namespace nf
