// Stage swapping during a match: which entries a pool load builds, when a
// swap is due, and that overlapping pool loads build each map once.
#include <map>

#include "engine/core/Scene.h"
#include "gameplay/AllModLoader.h"
#include "gameplay/MapData.h"
#include "support/TestEngine.h"

namespace nf::test {
namespace {

// Registers eight stage templates, m0 to m7, that count their own instantiations in built, so a
// test can tell a map that was kept from one that was built again.
class AllModLoaderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    for (int i = 0; i < 8; ++i) {
      std::string id = "m" + std::to_string(i);
      // The id is captured by value because the template runs long after this loop iteration has
      // ended.
      Templates::Register("maps/" + id, [this, id](SceneObject& root) {
        ++built[id];
        root.AddComponent<MapData>();
      });
    }
  }
  AllModLoader* Make(const std::vector<float>& times, int pool = 5) {
    SceneObject* o = SceneObject::Create("stage");
    // The object stays inactive until the plan and options are filled in, so activation sees a
    // complete loader. With loadOnStart off, each test decides when loading begins.
    o->SetActive(false);
    o->AddComponent<MapData>();
    auto* l = o->AddComponent<AllModLoader>();
    l->loadOnStart = false;
    l->mapPoolSize = pool;
    for (size_t i = 0; i < times.size(); ++i) l->listMapId.push_back({times[i], "m" + std::to_string(i), {}});
    o->SetActive(true);
    return l;
  }
  std::vector<int> Loaded(AllModLoader* l) {
    std::vector<int> out;
    for (size_t i = 0; i < l->listMapId.size(); ++i)
      if (l->listMapId[i].map) out.push_back(static_cast<int>(i));
    return out;
  }
  std::map<std::string, int> built;
};

TEST_F(AllModLoaderTest, ThePoolCoversTheNextEntriesAndASwapLoadsOnlyTheNewOne) {
  // With a pool of five, index 0 covers entries 0 to 4. Moving to index 1 shifts the window to 1
  // to 5: map 0 is dropped, m5 is the only new build and m6 is never touched.
  AllModLoader* l = Make({0, 10, 20, 30, 40, 50, 60, 70});
  EXPECT_EQ(l->GetComponent<MapData>()->allModLoader, l);
  l->StartCoroutine(l->LoadMapPoolTask(false));
  Step(10);
  EXPECT_TRUE(l->isLoadMapDone());
  EXPECT_EQ(Loaded(l), (std::vector<int>{0, 1, 2, 3, 4}));
  l->StartCoroutine(l->ChangeMapTask());
  Step(30);
  EXPECT_FALSE(l->isChangingMap);
  EXPECT_EQ(l->currentMapIndex, 1);
  EXPECT_EQ(Loaded(l), (std::vector<int>{1, 2, 3, 4, 5}));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(built["m" + std::to_string(i)], 1) << i;
  EXPECT_EQ(built.count("m6"), 0u);
}

TEST_F(AllModLoaderTest, OverlappingPoolLoadsBuildEachMapOnceAndFinishTogether) {
  AllModLoader* l = Make({0, 10, 20});
  l->StartCoroutine(l->LoadMapPoolTask(false));
  // The second load starts while the first is still under way; the counts of 1 below show that it
  // does not build the same entries again.
  l->StartCoroutine(l->LoadMapPoolTask(false));
  Step(1);
  EXPECT_FALSE(l->isLoadMapDone());
  Step(10);
  EXPECT_TRUE(l->isLoadMapDone());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(built["m" + std::to_string(i)], 1) << i;
}

TEST_F(AllModLoaderTest, ASwapIsDueOnlyPastTheNextTimeAndNotDuringAnother) {
  AllModLoader* l = Make({0, 30, 60});
  // The comparison is strict: at exactly 30 the swap is not yet due.
  EXPECT_FALSE(l->SwapDue(30.0f));
  EXPECT_TRUE(l->SwapDue(30.01f));
  l->isChangingMap = true;
  EXPECT_FALSE(l->SwapDue(45.f));
  l->isChangingMap = false;
  l->currentMapIndex = 2;
  EXPECT_FALSE(l->SwapDue(1000.f));  // no entry after the last
  EXPECT_EQ(l->GetNextMap(), nullptr);
}

TEST_F(AllModLoaderTest, AnEmptyPlanOrAMissingStageChangesNothing) {
  AllModLoader* empty = Make({});
  EXPECT_EQ(empty->GetCurrentMap(), nullptr);
  empty->SetCurrentMap();
  empty->StartCoroutine(empty->LoadMapPoolTask(false));
  Step(2);
  EXPECT_TRUE(empty->isLoadMapDone());

  AllModLoader* l = Make({0, 10});
  // No template has this id, so entry 1 never gets a map. The swap still advances the index to 1,
  // but the map of entry 0 must stay alive.
  l->listMapId[1].mapId = "missing";
  l->StartCoroutine(l->LoadMapPoolTask(false));
  Step(5);
  Handle<SceneObject> first = l->listMapId[0].map;
  l->StartCoroutine(l->ChangeMapTask());
  Step(30);
  // The current map stays until a stage that exists replaces it.
  EXPECT_EQ(l->currentMapIndex, 1);
  EXPECT_TRUE(first);
}

}  // namespace
}  // namespace nf::test
