// The shipped song whose stage swaps maps during the song: its plan is read
// from the packaged stage, and a real match swaps at those music times, keeps
// only live singers on the stage and still plays to a win.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Canvas.h"
#include "foundation/GameConst.h"
#include "foundation/SongData.h"
#include "gameplay/AllModLoader.h"
#include "gameplay/Character.h"
#include "gameplay/GameController.h"
#include "gameplay/MapData.h"
#include "gameplay/MusicController.h"
#include "gameplay/ShippedCatalogueFixture.h"
#include "gameplay/TextScoreBonusEffect.h"
#include "gameplay/templates/StageTemplates.h"
#include "ui/SceneLoading.h"

namespace nf {
namespace {

constexpr const char* kSong = "kato_midnight-arcade";

class MapSwapStageTest : public test::ShippedCatalogueTest {
 protected:
  void SetUp() override {
    ShippedCatalogueTest::SetUp();
    if (IsSkipped()) return;
    if (!Templates::Exists(std::string("maps/") + kSong)) GTEST_SKIP() << "no packaged stage " << kSong;
  }

  /// Starts the song with autoplay and steps until it plays; null on failure.
  GameController* StartMatch() {
    if (StartAutoplayMatch(kSong, 602) < 0) return nullptr;
    GameController* gc = GameController::THIS;
    return gc->mapData ? gc : nullptr;
  }
  /// Steps until the loader has made `index` current and dropped the map before it.
  void StepPastSwap(GameController& gc, AllModLoader& loader, size_t index) {
    const float at = loader.listMapId[index].time;
    while (gc.musicController->GetCurrentTimePlay() < at + 0.5f && !gc.isFinished()) Step();
    Step(2);
  }

  static bool Under(const Component* c, const Handle<SceneObject>& map) {
    return c && map && c->transform().IsChildOf(&map->transform());
  }
};

TEST_F(MapSwapStageTest, ThePackagedStageCarriesItsPlanWithItsOwnLookFirst) {
  SceneObject* stage = Templates::Instantiate(std::string("maps/") + kSong, nullptr, false);
  ASSERT_NE(stage, nullptr);
  auto* loader = stage->GetComponent<AllModLoader>();
  ASSERT_NE(loader, nullptr) << "no swap plan read";
  const auto& plan = loader->listMapId;
  ASSERT_EQ(plan.size(), 3u);
  const std::vector<std::pair<float, std::string>> expected = {
      {0.f, kSong}, {30.f, "mira_first-light"}, {60.f, "rexa_iron-lung"}};
  for (size_t i = 0; i < plan.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(plan[i].time, expected[i].first);
    EXPECT_EQ(plan[i].mapId, expected[i].second);
    if (i > 0) {
      EXPECT_TRUE(Templates::Exists("maps/" + plan[i].mapId)) << "swaps to a stage that is not shipped";
    }
  }
  // The stage's own singers live on its first map, so the first swap takes them away.
  MapData* md = stage->GetComponent<MapData>();
  ASSERT_TRUE(plan[0].map);
  EXPECT_TRUE(Under(md->myPlayer.get(), plan[0].map));
  EXPECT_TRUE(Under(md->opPlayer.get(), plan[0].map));
  Object::DestroyImmediate(stage);
}

TEST_F(MapSwapStageTest, AMatchSwapsAtEachTimeAndAutoplayStillWins) {
  GameController* gc = StartMatch();
  ASSERT_NE(gc, nullptr);
  MapData* md = gc->mapData;
  auto* loader = md->GetComponent<AllModLoader>();
  ASSERT_NE(loader, nullptr);
  ASSERT_EQ(loader->listMapId.size(), 3u);

  auto musicTime = [gc] { return gc->musicController->GetCurrentTimePlay(); };
  for (int index = 1; index <= 2; ++index) {
    SCOPED_TRACE(index);
    const float at = loader->listMapId[static_cast<size_t>(index)].time;
    // Still the previous map just before the time.
    while (musicTime() < at - 0.5f && !gc->isFinished()) Step();
    EXPECT_EQ(loader->currentMapIndex, index - 1);
    Handle<SceneObject> outgoing = loader->listMapId[static_cast<size_t>(index - 1)].map;
    ASSERT_TRUE(outgoing);
    // Only the map shown and the next stand built: every one more holds its
    // stage's pictures in memory the whole while.
    for (size_t later = static_cast<size_t>(index) + 1; later < loader->listMapId.size(); ++later)
      EXPECT_FALSE(loader->listMapId[later].map) << "map " << later << " was built ahead";
    // The swap fades an overlay in that names the incoming map; the song
    // plays on under it, so it lets the player's touches through to the lanes.
    while (!loader->isChangingMap && musicTime() < at + 0.5f && !gc->isFinished()) Step();
    Step(3);
    AlphaLoading* overlay = AlphaLoading::Current();
    ASSERT_NE(overlay, nullptr) << "no overlay at the swap";
    ASSERT_TRUE(overlay->loadingText);
    EXPECT_EQ(overlay->loadingText->text,
              "Loading map " + loader->listMapId[static_cast<size_t>(index)].mapId + " - progress 100");
    EXPECT_GT(overlay->bg->alpha, 0.f);
    Vec2 lane{Screen::width() * 0.5f, Screen::height() * 0.75f};
    EXPECT_TRUE(Canvas::RaycastAll(lane).empty()) << "the overlay takes the touches meant for the notes";
    // The swap is a short fade: done well within half a second past the time.
    while (musicTime() < at + 0.5f && !gc->isFinished()) Step();
    EXPECT_EQ(loader->currentMapIndex, index);
    EXPECT_FALSE(loader->isChangingMap);
    const Handle<SceneObject>& current = loader->listMapId[static_cast<size_t>(index)].map;
    ASSERT_TRUE(current) << "the new map was not shown";
    EXPECT_TRUE(current->activeInHierarchy());
    EXPECT_TRUE(current->transform().IsChildOf(&gc->background->transform()));
    Step(2);  // the destroy lands at the end of the frame
    EXPECT_FALSE(outgoing) << "the previous map is still there";
    // The match now sings with the new map's singers and judgement text.
    for (Character* c : {md->myPlayer.get(), md->opPlayer.get(), md->partnerPlayer.get()}) {
      ASSERT_NE(c, nullptr);
      EXPECT_TRUE(Under(c, current)) << c->gameObject().name;
      EXPECT_TRUE(c->gameObject().activeInHierarchy()) << c->gameObject().name;
    }
    EXPECT_TRUE(Under(md->textScoreBonusEffect.get(), current));
  }
  for (int i = 0; i < 60 * 120 && !gc->isFinished(); ++i) Step();
  ASSERT_TRUE(gc->isFinished());
  EXPECT_TRUE(gc->isWon());
  EXPECT_EQ(gc->missCount(), 0);
}

// A map with no singers of its own keeps the ones singing (they move off the
// outgoing map onto the stage) and clears the third; a later map's singers
// replace them, and every replaced singer is put away, the player's own pick
// included, so no two stand on one spot.
TEST_F(MapSwapStageTest, SingersAMapLacksOutliveTheSwapAndReplacedOnesArePutAway) {
  Templates::Register("maps/mira_first-light", [](SceneObject& root) { root.AddComponent<MapData>(); });
  Prefs::SetString("InUseCharacter", "juno");
  GameController* gc = StartMatch();
  ASSERT_NE(gc, nullptr);
  MapData* md = gc->mapData;
  auto* loader = md->GetComponent<AllModLoader>();
  ASSERT_NE(loader, nullptr);
  Handle<Character> chosen = md->myPlayer, opponent = md->opPlayer;
  ASSERT_TRUE(chosen && opponent && md->partnerPlayer);

  StepPastSwap(*gc, *loader, 1);
  ASSERT_EQ(loader->currentMapIndex, 1);
  EXPECT_FALSE(loader->listMapId[0].map) << "the previous map is still there";
  ASSERT_EQ(md->myPlayer.get(), chosen.get()) << "the pick went with the old map";
  ASSERT_EQ(md->opPlayer.get(), opponent.get()) << "the opponent went with the old map";
  EXPECT_TRUE(opponent->gameObject().activeInHierarchy());
  EXPECT_TRUE(opponent->transform().IsChildOf(&md->transform()));
  EXPECT_EQ(md->partnerPlayer.get(), nullptr);
  ASSERT_TRUE(md->textScoreBonusEffect) << "the judgement text went with the old map";
  EXPECT_TRUE(md->textScoreBonusEffect->gameObject().activeInHierarchy());

  StepPastSwap(*gc, *loader, 2);
  ASSERT_EQ(loader->currentMapIndex, 2);
  const Handle<SceneObject>& current = loader->listMapId[2].map;
  ASSERT_TRUE(current);
  EXPECT_TRUE(Under(md->myPlayer.get(), current));
  EXPECT_TRUE(Under(md->opPlayer.get(), current));
  for (const Handle<Character>& old : {chosen, opponent})
    if (old) {
      EXPECT_FALSE(old->gameObject().activeInHierarchy()) << old->gameObject().name << " still shown";
    }
  for (int i = 0; i < 60 * 120 && !gc->isFinished(); ++i) Step();
  EXPECT_TRUE(gc->isWon());
}

}  // namespace
}  // namespace nf
