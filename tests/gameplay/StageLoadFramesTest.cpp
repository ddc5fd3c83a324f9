// A match's load decodes every picture it needs on worker threads, for the
// stages that ship with their extras (a word game, swap maps, a video, a
// picked stage with chosen singers and notes); in a window the build is
// spread over frames and still ends in a whole, playing match.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/render/PictureLoads.h"
#include "engine/store/Prefs.h"
#include "foundation/GameConst.h"
#include "gameplay/Character.h"
#include "gameplay/GameController.h"
#include "gameplay/MapData.h"
#include "gameplay/ShippedCatalogueFixture.h"
#include "support/WindowLikePlatform.h"

namespace nf {
namespace {

struct Load {
  const char* song;
  const char* what;
  // The player's picks ("" leaves the song's own).
  const char* map = "";
  const char* player = "";
  const char* notes = "";
};

const Load kLoads[] = {
    {"mira_paper-planes", "a plain stage"},
    {"kato_circuit-breaker", "a stage with the word game"},
    {"kato_midnight-arcade", "a stage that loads its swap maps"},
    {"kato_neon-alley", "a stage with a video"},
    {"mira_first-light", "a picked stage, singer and notes", "rexa_iron-lung", "pip", "neon"},
};

class StageLoadFramesTest : public test::ShippedCatalogueTest {
 protected:
  void SetUp() override {
    ShippedCatalogueTest::SetUp();
    SceneManager::Register("Empty", [] {});
  }
  void TearDown() override {
    GameConst::ResetToDefaults();
    ShippedCatalogueTest::TearDown();
  }
  /// Starts `load` with autoplay; the frames it took to play, or -1.
  int StartMatch(const Load& load, bool sleepBetweenFrames = false) {
    for (const char* id : {load.map, load.player, load.notes})
      if (*id && !Templates::Exists(std::string(id == load.map      ? "maps/"
                                                : id == load.player ? "chars/"
                                                                    : "notes/") +
                                    id)) {
        ADD_FAILURE() << "no packaged " << id;
        return -1;
      }
    if (*load.map) Prefs::SetString("MAP-InUseCharacter", load.map);
    if (*load.player) Prefs::SetString("InUseCharacter", load.player);
    if (*load.notes) Prefs::SetString("NOTE-InUseCharacter", load.notes);
    return StartAutoplayMatch(load.song, 3000, sleepBetweenFrames);
  }
};

TEST_F(StageLoadFramesTest, ALoadDecodesNoPictureOnTheMainThread) {
  for (const Load& load : kLoads) {
    SCOPED_TRACE(std::string(load.song) + ": " + load.what);
    const size_t before = render::picturesDecodedOnMainThread();
    ASSERT_GT(StartMatch(load), 0);
    EXPECT_EQ(render::picturesDecodedOnMainThread() - before, 0u)
        << "pictures were decoded one by one on the main thread";
    SceneManager::LoadScene("Empty");
    Step(2);
  }
}

class WindowStageLoadTest : public StageLoadFramesTest {
 protected:
  void SetUp() override {
    makePlatform = [] { return std::make_unique<test::WindowLikePlatform>(); };
    StageLoadFramesTest::SetUp();
  }
};

// Every step of the build waits for its own frame here (no budget at all),
// the picked stage's most of all: the match must still come out whole.
TEST_F(WindowStageLoadTest, TheBuildSpreadOverFramesEndsInAWholeMatch) {
  GameConst::LoadFrameBudgetMs = 0;
  const Load& load = kLoads[4];
  const size_t before = render::picturesDecodedOnMainThread();
  const int frames = StartMatch(load, true);
  ASSERT_GT(frames, 8) << "the build did not wait for frames";
  EXPECT_EQ(render::picturesDecodedOnMainThread() - before, 0u);
  GameController* gc = GameController::THIS;
  ASSERT_NE(gc, nullptr);
  MapData* md = gc->mapData;
  ASSERT_NE(md, nullptr);
  EXPECT_NE(md->gameObject().name.find("rexa_iron-lung"), std::string::npos) << md->gameObject().name;
  for (Character* c : {md->myPlayer.get(), md->opPlayer.get()}) {
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->gameObject().activeInHierarchy()) << c->gameObject().name;
  }
  EXPECT_EQ(md->myPlayer->gameObject().name, "pip") << "the chosen singer is not the one singing";
  ASSERT_NE(gc->tTapArea, nullptr);
  EXPECT_EQ(gc->listTouchEffect().size(), 4u);
  EXPECT_NE(gc->boxSquarePrefab().find("neon"), std::string::npos) << gc->boxSquarePrefab();
}

}  // namespace
}  // namespace nf
