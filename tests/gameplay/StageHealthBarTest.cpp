// A stage's own health bar takes the default one's place for the whole match:
// exactly one bar shows before, during and after the count-down.
#include <gtest/gtest.h>

#include "gameplay/MatchEndFixture.h"

namespace nf {
namespace {

class StageHealthBarTest : public test::MatchEndTest {};

int ShownBars() {
  int n = 0;
  for (HealthBar* b : Component::FindObjectsOfType<HealthBar>(true)) n += b->gameObject().activeInHierarchy();
  return n;
}

TEST_F(StageHealthBarTest, OneBarShowsAllMatchLong) {
  Templates::Register("test/stageBar", [](SceneObject& root) { root.AddComponent<HealthBar>(); });
  stageExtras = [](SceneObject&, MapData& md) { md.healthBarCustom = "test/stageBar"; };
  GameController& gc = Load();
  ASSERT_TRUE(gc.healthBar);
  HealthBar* own = gc.healthBar.get();
  std::vector<int> seen;
  bool sawCountDown = false;
  for (int i = 0; i < 60 * 5 && !gc.isFinished(); ++i) {
    Step();
    int n = ShownBars();
    if (seen.empty() || seen.back() != n) seen.push_back(n);
    sawCountDown |= gc.isPlaying();
    ASSERT_LE(n, 1) << "frame " << i;
    EXPECT_TRUE(gc.healthBar.get() == own);
  }
  EXPECT_TRUE(sawCountDown);
  EXPECT_EQ(seen.back(), 1) << "the stage's bar shows once the match plays";
  EXPECT_TRUE(own->gameObject().activeInHierarchy());
}

}  // namespace
}  // namespace nf
