// A stage load that cannot finish: reported, and the player goes back to the menus.
#include "MatchEndFixture.h"

namespace nf::test {
namespace {

TEST_F(MatchEndTest, AStageOrChartThatCannotLoadIsReportedAndLeavesForTheMenus) {
  struct Case {
    bool stageWithoutMap;
    const char* chart;
    std::string error;
  } cases[] = {{false, "{not a chart", "chart of testsong"}, {true, nullptr, "no stage maps/testsong"}};
  // Each case needs a fresh engine, so the fixture is taken down and set up by hand, the first
  // time too.
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    SceneManager::Register("LevelSelect", [] {});
    if (c.chart) chart = c.chart;
    // This stage builds an object without any MapData.
    if (c.stageWithoutMap) Templates::Register("maps/testsong", [](SceneObject&) {});
    std::vector<std::string> loaded;
    SceneManager::sceneLoaded().Add([&](const std::string& s) { loaded.push_back(s); }, this);
    GameController& gc = Load();
    // Finding the text at position 0 makes this a prefix check, so details may follow.
    EXPECT_EQ(gc.loadError.rfind(c.error, 0), 0u) << gc.loadError;
    EXPECT_FALSE(gc.isGameStarted);
    Step(120);
    // The listener refers to this pass's vector and must go before it does.
    SceneManager::sceneLoaded().RemoveAll(this);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Game", "LevelSelect"})) << c.error;
  }
}

}  // namespace
}  // namespace nf::test
