// The opponent's notes are drawn from their own sprites in every packaged
// note theme, and from the player's only while the debug switch asks.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/SongData.h"
#include "gameplay/BoxBase.h"
#include "gameplay/templates/StageTemplates.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

// Needs the packaged assets: without them the skip in SetUp keeps the test body from running, and
// the templates are not registered.
class OpponentNotesTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (!SongData::LoadResource()) GTEST_SKIP() << "no packaged assets";
    StageTemplates::RegisterAll();
  }
};

TEST_F(OpponentNotesTest, EveryThemeGivesTheOpponentItsOwnNoteLook) {
  for (std::string theme : {"default", "neon"}) {
    for (std::string kind : {"short", "long"}) {
      std::string path = "notes/" + theme + "-" + kind;
      SCOPED_TRACE(path);
      SceneObject* o = Templates::Instantiate(path);
      ASSERT_TRUE(o);
      BoxBase* box = o->GetComponent<BoxBase>();
      ASSERT_TRUE(box);
      // Asserted, not expected, because the loop below indexes four lanes and must not run on
      // shorter lists.
      ASSERT_EQ(box->iconSpriteListOpponent.size(), 4u);
      ASSERT_EQ(box->iconSpriteList.size(), 4u);
      for (int lane = 0; lane < 4; ++lane) {
        ASSERT_TRUE(box->iconSpriteListOpponent[lane]);
        // Icons are compared by name, so one picture loaded as two sprite objects would still be
        // caught.
        EXPECT_NE(box->iconSpriteListOpponent[lane]->name, box->iconSpriteList[lane]->name);
      }
      if (kind == "long")
        for (int lane = 0; lane < 4; ++lane) {
          // Held bodies and their ends are checked only on long notes, and by sprite rather than
          // name.
          EXPECT_NE(box->lineSpriteListOpponent[lane], box->lineSpriteList[lane]);
          EXPECT_NE(box->lineEndSpriteListOpponent[lane], box->lineEndSpriteList[lane]);
        }
      for (bool opponent : {false, true}) {
        // The same box is set up for the player and then for the opponent, so initBox has to
        // choose the sprite list afresh each time; lane 2 must show entry 2.
        box->initBox(1, 1, 0, 0, {0, 0, 0}, 2, 2, opponent, true, "");
        const auto& want = opponent ? box->iconSpriteListOpponent : box->iconSpriteList;
        EXPECT_EQ(box->icon->sprite, want[2]) << (opponent ? "opponent" : "player");
      }
      Object::DestroyImmediate(o);
    }
  }
}

}  // namespace
}  // namespace nf
