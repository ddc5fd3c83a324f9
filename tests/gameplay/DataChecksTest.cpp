// Content checks: stages and charts of the catalogue, and clip names on stages.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "gameplay/MapData.h"
#include "gameplay/harness/MapDataUnitTest.h"
#include "gameplay/harness/SongDataUnitTest.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

class DataChecksTest : public test::EngineTest {
 protected:
  // The template registry outlives a test, so a stage registered here would otherwise still be
  // found by later ones.
  void TearDown() override {
    Templates::ClearRegistry();
    test::EngineTest::TearDown();
  }
  // An empty name means no clip at all. The samples are silence, since the check looks at names
  // only.
  static std::shared_ptr<AudioClip> Clip(const std::string& name) {
    return name.empty() ? nullptr : AudioClip::Create(name, PcmData(96, 0.f));
  }
};

// The part before the underscore must match the stage's, whatever its case, and may not be empty.
// A missing voice clip is fine but a missing instrumental counts as a failure. Each clip counts
// separately, hence 2 when both are wrong.
TEST_F(DataChecksTest, ClipsMustBeNamedAfterTheirStage) {
  struct Case {
    const char* stage;
    const char* inst;
    const char* voice;
    int failures;
  } cases[] = {
      {"Week1_Stage", "Week1_Inst", "", 0},
      {"Week1_Stage", "week1_Inst", "WEEK1_Voices", 0},
      {"Week1_Stage", "Other_Inst", "", 1},
      {"Week1_Stage", "Week1_Inst", "Other_Voices", 1},
      {"Week1_Stage", "", "", 1},
      {"Week1_Stage", "_Inst", "", 1},
      {"Week1_Stage", "Other_Inst", "_Voices", 2},
  };
  for (const Case& c : cases) {
    SceneObject* o = SceneObject::Create(c.stage);
    MapData* map = o->AddComponent<MapData>();
    map->musicInst = Clip(c.inst);
    map->musicVoice = Clip(c.voice);
    SceneObject* checker = SceneObject::Create("checker");
    MapDataUnitTest* check = checker->AddComponent<MapDataUnitTest>();
    // The null entry has to be skipped without being counted, or the rows that expect 0 would
    // fail.
    check->listMap = {map, nullptr};
    check->TestAllMusicFileInMapData();
    EXPECT_EQ(check->failures, c.failures) << c.stage << " / " << c.inst << " / " << c.voice;
    Object::DestroyImmediate(checker);
    Object::DestroyImmediate(o);
  }
}

TEST_F(DataChecksTest, ShippedSongsNeedAStageAndEverySongAChart) {
  // The first song has a packaged chart; the second has none.
  auto data = SongData::FromJson(R"({"listSong":[
    {"id":"bao_bien-xanh-vo-tan","songName":"A","week":0},
    {"id":"no-chart-song","songName":"B","week":0,"isIncludeInBuild":false}]})");
  ASSERT_TRUE(data);
  ASSERT_EQ(data->listSong.size(), 2u);
  SongDataUnitTest* check = SceneObject::Create("checker")->AddComponent<SongDataUnitTest>();
  check->songData = data;
  check->Run();
  // No stage for the shipped song, no chart for the other; the unshipped
  // song's missing stage is not asked for.
  EXPECT_EQ(check->failures, 2);
  EXPECT_TRUE(Log::Contains("Thieu map trong build bao_bien-xanh-vo-tan"));
  EXPECT_TRUE(Log::Contains("Thieu level trong build no-chart-song"));
  EXPECT_FALSE(Log::Contains("Thieu map trong build no-chart-song"));
  // The stage is looked up as "maps/" plus the song's id. With it registered only the missing
  // chart is left.
  Templates::Register("maps/bao_bien-xanh-vo-tan", [](SceneObject& root) { root.AddComponent<MapData>(); });
  check->Run();
  // The count is 1 and not 3, so each run starts counting from zero.
  EXPECT_EQ(check->failures, 1);
  // The closing message is logged even though a failure remains.
  EXPECT_TRUE(Log::Contains("Hoan thanh unit test songData"));
}

}  // namespace
}  // namespace nf
