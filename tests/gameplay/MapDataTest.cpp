/*
 * Checks how a stage finds a singer by tag, exchanges its two sides and puts a replacement in an
 * old singer's place. Before each test the fixture builds a fresh stage with "me" at x 2 on order
 * 12 and "op" at x -2 on order 11, and fills MapData's two main slots with them. Places and orders
 * differ on purpose, so a swap shows in both. The side-swapping tests also need a level controller
 * with its swap flag set, while the replacement test calls the static swap directly on two
 * singers.
 */
#include <gtest/gtest.h>

#include "StageFixtures.h"
#include "gameplay/MapData.h"
#include "support/LevelFixtures.h"
#include "support/SongFixtures.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

using test::MakeSinger;

class MapDataTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    stage = SceneObject::Create("stage");
    map = stage->AddComponent<MapData>();
    me = Place("me", {2, -1}, 12, true);
    op = Place("op", {-2, -1}, 11, false);
    map->myPlayer.Reset(me);
    map->opPlayer.Reset(op);
  }
  // Creates the singer on the stage, so `stage` must exist before the first call.
  Character* Place(const std::string& name, Vec2 at, int order, bool playerSide) {
    Character* c = MakeSinger(name, {}, stage);
    c->transform().localPosition = {at.x, at.y, 0};
    c->SetSortingOrder(order);
    c->isPlayerSidePrefab = playerSide;
    return c;
  }
  SceneObject* stage = nullptr;
  MapData* map = nullptr;
  Character *me = nullptr, *op = nullptr;
};

TEST_F(MapDataTest, SingerByTagFallsBackToTheMainSinger) {
  Character* crowdA = Place("crowdA", {0, 0}, 1, false);
  Character* crowdB = Place("crowdB", {0, 0}, 1, false);
  Character* drums = Place("drums", {0, 0}, 1, true);
  crowdA->tag = crowdB->tag = "crowd";
  drums->tag = "drums";
  // The lists decide what a tag can find: "crowd" exists only on the opponent's side, so asking
  // for it on the player's side gives "me". The match is exact ("Drums" misses "drums"), and of
  // two equal tags the first in the list answers.
  map->myPlayers = {Handle<Character>(drums)};
  map->opPlayers = {Handle<Character>(crowdA), Handle<Character>(crowdB)};
  struct Case {
    bool mine;
    const char* tag;
    Character* expected;
  };
  const Case cases[] = {
      {true, "", me},  {true, "drums", drums},   {true, "crowd", me},   {true, "Drums", me},
      {false, "", op}, {false, "crowd", crowdA}, {false, "nobody", op},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mine ? "mine " : "theirs ") + c.tag);
    EXPECT_EQ(c.mine ? map->GetMyPlayer(c.tag) : map->GetOpPlayer(c.tag), c.expected);
  }
  // A singer destroyed with its stage part no longer answers.
  Object::Destroy(&crowdA->gameObject());
  // The destroy takes effect at the end of the frame; after that the dead first entry is passed
  // over and crowdB answers.
  Step();
  EXPECT_EQ(map->GetOpPlayer("crowd"), crowdB);
}

TEST_F(MapDataTest, SwappingSidesTwiceRestoresPlacesScalesAndRoles) {
  auto* lc = test::MakeLevelController(test::MakeCatalogue({{"a"}}));
  lc->isSwapCharacter = true;
  map->SwapCharacter();
  EXPECT_EQ(map->myPlayer.get(), op);
  EXPECT_EQ(map->opPlayer.get(), me);
  EXPECT_FLOAT_EQ(op->transform().position().x, 2);
  EXPECT_FLOAT_EQ(me->transform().position().x, -2);
  EXPECT_FLOAT_EQ(me->transform().localScale.x, -1);
  // The order belongs to the place, not the singer: op takes over 12 along with x 2.
  EXPECT_EQ(op->GetSortingOrder(), 12);
  EXPECT_TRUE(me->isSwapCharacter);
  EXPECT_TRUE(op->isSwapCharacter);

  map->SwapCharacter();
  EXPECT_EQ(map->myPlayer.get(), me);
  EXPECT_FLOAT_EQ(me->transform().position().x, 2);
  EXPECT_FLOAT_EQ(op->transform().position().x, -2);
  EXPECT_FLOAT_EQ(me->transform().localScale.x, 1);
  EXPECT_FLOAT_EQ(op->transform().localScale.x, 1);
  EXPECT_EQ(me->GetSortingOrder(), 12);
  EXPECT_EQ(op->GetSortingOrder(), 11);
}

TEST_F(MapDataTest, SwapWithoutPositionSwapExchangesRolesOnly) {
  auto* lc = test::MakeLevelController(test::MakeCatalogue({{"a"}}));
  lc->isSwapCharacter = true;
  // The controller's flag is still on here, yet places, scales and the singers' own swap flags
  // must stay as they were.
  map->isAllowSwapPosition = false;
  map->SwapCharacter();
  EXPECT_EQ(map->myPlayer.get(), op);
  EXPECT_FLOAT_EQ(me->transform().position().x, 2);
  EXPECT_FLOAT_EQ(me->transform().localScale.x, 1);
  EXPECT_FALSE(me->isSwapCharacter);
  EXPECT_FALSE(op->isSwapCharacter);
}

TEST_F(MapDataTest, ReplacementTakesPlaceOrderAndCorrectedScale) {
  struct Case {
    const char* what;
    float newScale, oldScale;
    bool newPlayerSide;
    Vec3 expected;
  };
  // The expected size is new scale divided by old scale, with x negated when the two were made for
  // different sides. For the last case 0 is read as 1, so 1 / 2 gives 0.5.
  const Case cases[] = {
      {"same side", 1.2f, 1.0f, true, {1.2f, 1.2f, 1}},
      {"other side faces the other way", 1.2f, 1.0f, false, {-1.2f, 1.2f, 1}},
      {"zero selection scale counts as 1", 0.0f, 2.0f, true, {0.5f, 0.5f, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Character* old = Place("old", {2, -1}, 12, true);
    old->characterSelectionScale = c.oldScale;
    // Starts without the stage as parent and away from the old singer, so that the new parent and
    // both moves can be seen.
    Character* fresh = MakeSinger("fresh", {});
    fresh->transform().localPosition = {7, 7, 0};
    fresh->characterSelectionScale = c.newScale;
    fresh->isPlayerSidePrefab = c.newPlayerSide;
    MapData::SwapCharacter(fresh, old, true);
    EXPECT_EQ(fresh->transform().parent(), &stage->transform());
    EXPECT_FLOAT_EQ(fresh->GetFootPosition().x, 2);
    EXPECT_FLOAT_EQ(fresh->GetFootPosition().y, -1);
    EXPECT_EQ(fresh->GetSortingOrder(), 12);
    EXPECT_FLOAT_EQ(fresh->transform().localScale.x, c.expected.x);
    EXPECT_FLOAT_EQ(fresh->transform().localScale.y, c.expected.y);
    // The exchange goes both ways: the old singer ends where the new one stood.
    EXPECT_FLOAT_EQ(old->GetFootPosition().x, 7);
  }
}

}  // namespace
}  // namespace nf
