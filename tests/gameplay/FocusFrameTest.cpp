/*
 * Checks how far the stage may slide sideways when a match focuses a singer, first as plain
 * arithmetic and then on real stages. The table test gives ClampPan its spans directly, with no
 * scene loaded. The catalogue test starts each song that has a stage, waits for the map, focuses
 * each singer present, and compares the spans from FocusKeeps with the one from FocusView once the
 * pan is over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/store/Prefs.h"
#include "foundation/GameConst.h"
#include "foundation/SongData.h"
#include "gameplay/Character.h"
#include "gameplay/GameController.h"
#include "gameplay/GameScene.h"
#include "gameplay/MapData.h"
#include "gameplay/ShippedCatalogueFixture.h"
#include "gameplay/match/FocusFrame.h"
#include "gameplay/templates/StageTemplates.h"
#include "level/LevelController.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

// The spans move with the stage, so a pan of p adds p to both edges. With the view at -3 to 3 and
// the stage at 0, the span -1 to 1 allows pans from -2 to 2, and a wanted 4 becomes 2. With the
// stage at 1, the span 0 to 2 has 1 unit left on the right, which gives 1 + 1 = 2.
TEST(FocusFrame, PansAsFarAsWhatMustStayInViewAllows) {
  const XSpan view{-3, 3};
  struct Case {
    const char* name;
    float wanted, current;
    std::vector<XSpan> keep;
    float expected;
  } cases[] = {
      {"nothing to keep", 5, 0, {}, 5},
      {"free inside the view", 1, 0, {{-1, 1}}, 1},
      {"stopped at the right edge", 4, 0, {{-1, 1}}, 2},
      {"stopped at the left edge", -4, 0, {{-1, 1}}, -2},
      {"measured from where the stage stands", 4, 1, {{0, 2}}, 2},
      {"a span wider than the view is centred", 4, 0, {{-5, 3}}, 1},
      {"two spans: the tighter one decides", 4, 0, {{-1, 1}, {0, 2}}, 1},
      {"a span that cannot fit beside the first is given up", 4, 0, {{-1, 1}, {-8, -4}}, 2},
      {"an empty or broken span counts for nothing", 4, 0, {{2, 1}, {NAN, 1}}, 4},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(ClampPan(c.wanted, c.current, c.keep, view), c.expected) << c.name;
}

// Every shipped stage, focused on each main singer as a match does: the singer
// and every judgement the text can show stay inside the camera's view, clear
// of its edges by a few pixels (an edge exactly on them cut them by 1-2 px).
class ShippedStageFocus : public test::ShippedCatalogueTest {};

TEST_F(ShippedStageFocus, TheFocusedSingerAndTheJudgementStayInView) {
  // Songs without a stage template are skipped, so this count keeps the test from passing when no
  // stage was loaded at all.
  int stages = 0;
  for (const SongPtr& song : catalogue->listSong) {
    if (!song || !Templates::Exists("maps/" + song->id)) continue;
    SCOPED_TRACE(song->id);
    lc->StartGame(LevelController::GameMode::FreePlay, song->id, false);
    SceneManager::LoadScene(GameScene::SCENE_GAME);
    Step(2);
    GameController* gc = GameController::THIS;
    ASSERT_NE(gc, nullptr);
    for (int i = 0; i < 120 && !(gc->mapData && gc->distanceMoving() > 0); ++i) Step();
    ASSERT_TRUE(gc->mapData) << gc->loadError;
    ++stages;
    gc->UnlockFocusCharacter();
    for (Character* singer : {gc->mapData->myPlayer.get(), gc->mapData->opPlayer.get()}) {
      if (!singer) continue;
      SCOPED_TRACE(singer->gameObject().name);
      gc->FocusCharacter(singer);
      Step(45);  // the half-second pan
      XSpan view = gc->FocusView();
      std::vector<XSpan> keep = gc->FocusKeeps(*singer);
      // The loop below indexes the two names in `what` by k, so a third span would read past that
      // array.
      ASSERT_EQ(keep.size(), 2u) << "the singer and the judgement text";
      const char* what[] = {"the singer", "the judgement text"};
      float clear = 4 / gc->mainCamera->pixelsPerUnit();  // four pixels
      for (size_t k = 0; k < keep.size(); ++k) {
        EXPECT_GE(keep[k].left, view.left + clear) << what[k] << " at the view's left edge";
        EXPECT_LE(keep[k].right, view.right - clear) << what[k] << " at the view's right edge";
      }
    }
  }
  EXPECT_GT(stages, 0);
}

}  // namespace
}  // namespace nf
