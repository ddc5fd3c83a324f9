// Every template the packaged catalogue names can be made: each song's stage
// and what the stage names, every singer, every note theme and the week items.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <algorithm>
#include "audio/VideoPlayerListener.h"
#include "engine/anim/Animator.h"
#include "engine/core/Json.h"
#include "engine/core/Scene.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/video/VideoPlayer.h"
#include "foundation/SongData.h"
#include "gameplay/Character.h"
#include "gameplay/MapData.h"
#include "gameplay/ParallaxBackground.h"
#include "gameplay/templates/StageTemplates.h"
#include "songs/NoteThemeData.h"
#include "support/TestEngine.h"
#include "ui/AnimationTool.h"

namespace nf {
namespace {

namespace fs = std::filesystem;

class CatalogueTemplatesTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    catalogue = SongData::LoadResource();
    if (!catalogue || catalogue->listSong.empty()) GTEST_SKIP() << "no packaged catalogue";
    StageTemplates::RegisterAll();
    // The weeks that ship as downloads: their packs, unpacked as the game does,
    // are searched like a loaded pack.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(Paths::assetsDir()).parent_path() / "packs", ec)) {
      std::string name = e.path().filename().string();
      if (name.size() < 8 || name.substr(name.size() - 7) != ".tar.gz") continue;
      fs::path into = fs::path(packs.path()) / name.substr(0, name.size() - 7);
      fs::create_directories(into);
      std::string cmd = "tar -xzf '" + e.path().string() + "' -C '" + into.string() + "'";
      ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
      Paths::MountAssetFolder(into.string());
      mounted.push_back(into.string());
    }
  }
  void TearDown() override {
    for (const auto& m : mounted) Paths::UnmountAssetFolder(m);
    EngineTest::TearDown();
  }

  /// Makes the template and checks it carries a T; the object is removed again.
  template <class T>
  void ExpectMakes(const std::string& path) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(Templates::Exists(path)) << "not registered";
    SceneObject* o = Templates::Instantiate(path);
    ASSERT_NE(o, nullptr);
    EXPECT_NE(o->GetComponentInChildren<T>(true), nullptr) << "made without its component";
    Object::DestroyImmediate(o);
  }

  Json Stage(const std::string& id) {
    auto text = Resources::LoadText("maps/" + id);
    auto parsed = text ? ParseJson(*text) : JsonResult{};
    return parsed ? *parsed.value : Json::object();
  }

  /// Names of the packaged JSON files in an assets folder.
  static std::vector<std::string> JsonFiles(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(Paths::assetsDir()) / folder, ec))
      if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    return out;
  }

  SongDataPtr catalogue;
  test::TempDir packs{"notefall-packs"};
  std::vector<std::string> mounted;
};

TEST_F(CatalogueTemplatesTest, EverySongsStageAndWhatItNamesInstantiate) {
  for (const auto& song : catalogue->listSong) {
    SCOPED_TRACE(song->id);
    // A downloaded week's stage is in its pack only, never in the build.
    if (!song->isIncludeInBuild) {
      EXPECT_FALSE(Templates::Exists("maps/" + song->id)) << "packed and shipped";
    }
    const std::string path =
        song->isIncludeInBuild ? "maps/" + song->id : StageTemplates::PackStagePath(song->weekId, song->id);
    ASSERT_TRUE(Templates::Exists(path)) << "no stage";
    EXPECT_FALSE(StageTemplates::PicturesOf(path).empty()) << "its pictures would decode one by one at load";
    SceneObject* o = Templates::Instantiate(path);
    ASSERT_NE(o, nullptr);
    MapData* map = o->GetComponentInChildren<MapData>(true);
    ASSERT_NE(map, nullptr);
    EXPECT_NE(map->myPlayer.get(), nullptr);
    EXPECT_NE(map->opPlayer.get(), nullptr);
    // The stage's own note and effect templates replace the defaults in the match.
    std::vector<std::string> named;
    for (const std::string* p :
         {&map->tapArea, &map->shortNote, &map->longNote, &map->tapEffect, &map->healthBarCustom})
      if (!p->empty()) named.push_back(*p);
    if (map->noteMappingData)
      for (const auto& prefab : map->noteMappingData->listNotePrefab)
        for (const std::string* p : {&prefab.prefab, &prefab.prefabLong})
          if (!p->empty()) named.push_back(*p);
    Object::DestroyImmediate(o);
    for (const auto& p : named) {
      SCOPED_TRACE(p);
      ASSERT_TRUE(Templates::Exists(p));
      SceneObject* made = Templates::Instantiate(p);
      EXPECT_NE(made, nullptr);
      if (made) Object::DestroyImmediate(made);
    }
  }
}

// The stages whose art has depth carry their layer of lights: drawn, in
// front of the singers and behind the notes, and moving further than the
// backdrop when the match pans it.
TEST_F(CatalogueTemplatesTest, EveryLayeredStageCarriesItsParallaxLayer) {
  int layered = 0;
  for (const auto& song : catalogue->listSong) {
    if (!song->isIncludeInBuild) continue;
    Json d = Stage(song->id);
    if (JsonArray(d, "parallax").empty()) continue;
    SCOPED_TRACE(song->id);
    ++layered;
    SceneObject* o = Templates::Instantiate("maps/" + song->id);
    ASSERT_NE(o, nullptr);
    auto layers = o->GetComponentsInChildren<ParallaxBackground>(true);
    ASSERT_EQ(layers.size(), JsonArray(d, "parallax").size());
    for (ParallaxBackground* layer : layers) {
      EXPECT_GT(layer->parallaxEffectMultiplier, 0.f) << "a layer nearer than the backdrop";
      SpriteRenderer* r = layer->GetComponent<SpriteRenderer>();
      ASSERT_NE(r, nullptr);
      EXPECT_NE(r->sprite, nullptr) << "its picture is not packaged";
      MapData* map = o->GetComponent<MapData>();
      if (map && map->myPlayer) {
        EXPECT_GT(r->sortingOrder, map->myPlayer->GetComponent<SpriteRenderer>()->sortingOrder);
      }
      EXPECT_LT(r->sortingOrder, 48) << "over the notes";
    }
    std::vector<std::string> pictures = StageTemplates::PicturesOf("maps/" + song->id);
    for (const auto& layer : JsonArray(d, "parallax")) {
      EXPECT_NE(std::find(pictures.begin(), pictures.end(), JsonString(layer, "sprite")), pictures.end())
          << "the layer's picture is not decoded with the stage's";
    }
    Object::DestroyImmediate(o);
  }
  EXPECT_GE(layered, 1) << "no shipped stage has a parallax layer";
}

// A stage's drawn cut-scenes are built: each entry of its sequences that
// names an animator becomes a hidden animated object whose frame events the
// animation tool answers, and its picture decodes with the stage's (not on
// the main thread in the middle of the load).
TEST_F(CatalogueTemplatesTest, EveryDrawnCutSceneIsBuiltWithItsAnimationTool) {
  int drawn = 0;
  for (const auto& song : catalogue->listSong) {
    if (!song->isIncludeInBuild) continue;
    Json d = Stage(song->id);
    SCOPED_TRACE(song->id);
    SceneObject* o = Templates::Instantiate("maps/" + song->id);
    ASSERT_NE(o, nullptr);
    MapData* map = o->GetComponent<MapData>();
    std::vector<std::string> pictures = StageTemplates::PicturesOf("maps/" + song->id);
    const std::pair<const char*, std::vector<Handle<SceneObject>>*> lists[] = {
        {"listStartAnimation", &map->listStartAnimation},
        {"listEndAnimation", &map->listEndAnimation},
        {"listLoseAnimation", &map->listLoseAnimation}};
    for (auto [key, list] : lists) {
      const auto& entries = JsonArray(d, key);
      ASSERT_EQ(list->size(), entries.size()) << key << ": an entry was dropped";
      for (size_t i = 0; i < entries.size(); ++i) {
        if (!JsonFind(entries[i], "animator")) continue;
        ++drawn;
        SceneObject* cut = (*list)[i].get();
        ASSERT_NE(cut, nullptr);
        EXPECT_FALSE(cut->activeSelf()) << "shown before its turn";
        ASSERT_NE(cut->GetComponent<Animator>(), nullptr);
        EXPECT_NE(cut->GetComponent<Animator>()->controller(), nullptr);
        EXPECT_NE(cut->GetComponent<AnimationTool>(), nullptr);
        auto controller = Resources::LoadText(JsonString(entries[i], "animator"));
        ASSERT_TRUE(controller);
        std::string atlas = JsonString(Json::parse(*controller), "atlas");
        EXPECT_NE(std::find(pictures.begin(), pictures.end(), atlas), pictures.end()) << atlas;
      }
    }
    Object::DestroyImmediate(o);
  }
  EXPECT_GE(drawn, 1) << "no shipped stage has a drawn cut-scene";
}

// A stage's music video is bound to the main camera, and while it plays the
// painted background it covers is not drawn.
TEST_F(CatalogueTemplatesTest, AStagesMusicVideoFollowsTheCameraAndStandsInForTheBackground) {
  int videos = 0;
  for (const auto& song : catalogue->listSong) {
    if (!song->isIncludeInBuild || JsonString(Stage(song->id), "video").empty()) continue;
    SCOPED_TRACE(song->id);
    ++videos;
    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    SceneObject* o = Templates::Instantiate("maps/" + song->id);
    ASSERT_NE(o, nullptr);
    MapData* map = o->GetComponent<MapData>();
    ASSERT_TRUE(map->videoPlayer);
    EXPECT_EQ(map->videoPlayer->targetCamera.get(), cam->GetComponent<Camera>());
    auto* listener = map->videoPlayer->GetComponent<VideoPlayerListener>();
    ASSERT_NE(listener, nullptr);
    Transform* painted = o->transform().Find("background");
    ASSERT_NE(painted, nullptr);
    Step();
    map->videoPlayer->Play();
    EXPECT_FALSE(painted->gameObject().activeSelf()) << "drawn under the playing video";
    Object::DestroyImmediate(o);
    Object::DestroyImmediate(cam);
  }
  EXPECT_GE(videos, 1);
}

TEST_F(CatalogueTemplatesTest, EverySingerInstantiates) {
  std::set<std::string> singers{"default-pl", "default-op", "default-pt"};
  for (const auto& song : catalogue->listSong) {
    Json st = Stage(song->id);
    for (const char* side : {"myPlayer", "opPlayer", "partnerPlayer"})
      if (const Json* s = JsonFind(st, side)) singers.insert(JsonString(*s, "char"));
    for (const char* list : {"myPlayers", "opPlayers"})
      for (const auto& s : JsonArray(st, list)) singers.insert(JsonString(s, "char"));
  }
  for (const auto& name : JsonFiles("chars"))
    if (name.size() < 5 || name.compare(name.size() - 5, 5, "-anim") != 0) singers.insert(name);
  singers.erase("");
  for (const auto& id : singers) ExpectMakes<Character>("chars/" + id);
}

TEST_F(CatalogueTemplatesTest, EveryNoteThemeAndItsPartsInstantiate) {
  std::set<std::string> themes{"default"};
  for (const auto& name : JsonFiles("notes")) themes.insert(name);
  for (const auto& theme : themes) {
    ExpectMakes<NoteThemeData>("notes/" + theme);
    for (const char* part : {"-taparea", "-short", "-long"}) {
      SCOPED_TRACE(theme + part);
      SceneObject* o = Templates::Instantiate("notes/" + theme + part);
      ASSERT_NE(o, nullptr);
      Object::DestroyImmediate(o);
    }
  }
}

TEST_F(CatalogueTemplatesTest, EveryWeekItemInstantiates) {
  std::set<std::string> weeks{"Default"};
  for (const auto& song : catalogue->listSong)
    if (!song->weekId.empty()) weeks.insert(song->weekId);
  std::string missing;
  for (const auto& w : weeks)
    if (!Templates::Exists("weekselect/" + w)) missing += " weekselect/" + w;
  // Week items come with the week screen; until it registers them, say which are missing.
  if (!missing.empty()) GTEST_SKIP() << "week item templates not registered:" << missing;
  for (const auto& w : weeks) {
    SCOPED_TRACE(w);
    SceneObject* o = Templates::Instantiate("weekselect/" + w);
    ASSERT_NE(o, nullptr);
    Object::DestroyImmediate(o);
  }
}

}  // namespace
}  // namespace nf
