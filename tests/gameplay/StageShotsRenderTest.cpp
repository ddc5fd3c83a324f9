// The stage pictures drawn with our own copies are SDL's own, byte for byte:
// stretched stage art cut by the screen's edges, mirrored singers, notes,
// judgement text and the health bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "gameplay/harness/StageShots.h"
#include "gameplay/templates/StageTemplates.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

std::vector<char> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class StageShotsRenderTest : public test::EngineTest {
 protected:
  void TearDown() override {
    Renderer::Internal::SetDirectBlits(true);
    EngineTest::TearDown();
  }
};

TEST_F(StageShotsRenderTest, OwnCopiesDrawSdlsPictures) {
  StageTemplates::RegisterAll();
  const std::vector<std::string> stages = {"tuan_nhip-tim-rong", "linh_mua-dem-ha-noi", "mira_first-light"};
  for (const auto& id : stages)
    if (std::find(StageTemplates::stageIds().begin(), StageTemplates::stageIds().end(), id) ==
        StageTemplates::stageIds().end())
      GTEST_SKIP() << "stage " << id << " is not packaged";
  test::TempDir dir;
  Renderer::Internal::SetDirectBlits(false);
  ASSERT_EQ(StageShots::Run(*engine, dir / "sdl", stages), 0);
  Renderer::Internal::SetDirectBlits(true);
  ASSERT_EQ(StageShots::Run(*engine, dir / "ours", stages), 0);
  for (const auto& id : stages) {
    auto sdl = Bytes(dir / ("sdl/" + id + ".png")), ours = Bytes(dir / ("ours/" + id + ".png"));
    EXPECT_FALSE(sdl.empty()) << id;
    EXPECT_TRUE(sdl == ours) << id << " differs";
  }
}

}  // namespace
}  // namespace nf
