/*
 * Loads stages through a real GameController and checks what it ends up with. Fixture stages and
 * singers are registered as templates, and Load then builds a controller, points the level
 * controller at a song and steps the engine, so preferences and level settings must be written
 * before Load. Results are read from the controller's mapData, from singer tags that tell where
 * each one came from, and from the load error, log and toasts. Derived fixtures add a song whose
 * stage lives in an asset pack, and vary the window width.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "StageFixtures.h"
#include "audio/AudioManager2.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Scene.h"
#include "engine/io/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Canvas.h"
#include "gameplay/GameController.h"
#include "gameplay/HealthBar.h"
#include "gameplay/MapData.h"
#include "gameplay/match/StageLoader.h"
#include "services/AssetDeliveryDownload.h"
#include "services/AssetPack.h"
#include "support/LevelFixtures.h"
#include "support/SongFixtures.h"
#include "support/TestEngine.h"
#include "ui/ToastHolder.h"
#include "ui/ToastManager.h"

namespace nf {
namespace {

// Small stages and singers registered under ids the content does not use.
void RegisterFixtures() {
  auto singer = [](const std::string& id, bool playerSide) {
    // The builder runs whenever the template is instantiated, long after this function has
    // returned, so it captures its values by copy.
    Templates::Register("chars/" + id, [id, playerSide](SceneObject& root) {
      root.AddComponent<SpriteRenderer>();
      auto* c = root.AddComponent<Character>();
      c->tag = id;  // lets a test tell singers apart
      c->isPlayerSidePrefab = playerSide;
      c->icon = std::make_shared<Sprite>();
      c->icon->name = id;  // the face on the health bar: one per singer
    });
  };
  singer("t-me", true);
  singer("t-op", false);
  singer("t-pt", false);
  singer("t-chosen", true);
  singer("t-rival", false);
  auto stage = [](const std::string& id, int maxHealth, bool withPartner) {
    Templates::Register("maps/" + id, [id, maxHealth, withPartner](SceneObject& root) {
      auto* map = root.AddComponent<MapData>();
      map->maxHealth = maxHealth;
      // Capturing by reference is fine here because the lambda is used only while the builder
      // runs.
      auto place = [&](const char* singerId, float x) {
        SceneObject* o = Templates::Instantiate(std::string("chars/") + singerId, &root);
        o->transform().localPosition = {x, 0, 0};
        Character* c = o->GetComponent<Character>();
        // The new tag names the stage as well, for example "t-song:t-me". A singer created
        // straight from its own template keeps the plain id, so a test can tell a picked singer
        // from a stage's own.
        c->tag = id + ":" + singerId;
        return c;
      };
      map->myPlayer = place("t-me", 2);
      map->opPlayer = place("t-op", -2);
      if (withPartner) map->partnerPlayer = place("t-pt", 0);
      // Only this stage carries music, so music found on another stage must have been carried over
      // from it.
      if (id == "t-song") map->musicInst = std::make_shared<AudioClip>();
    });
  };
  // Each stage has its own maximum health, which lets a test read from that number which one was
  // loaded. Only t-song has a hard variant, and t-other has neither a variant nor a partner.
  stage("t-song", 10, true);
  stage("t-song-hard", 12, true);
  stage("t-other", 20, false);
}

class StageLoadingTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Prefs::UseMemoryOnly();
    RegisterFixtures();
    lc = test::MakeLevelController(test::MakeCatalogue({{"t-song"}, {"t-other"}}));
    SceneObject* camObj = SceneObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    cam = camObj->AddComponent<Camera>();
  }
  GameController* Load(const std::string& songId) {
    SceneObject* root = SceneObject::Create("GameController");
    // The object stays inactive while its fields are filled in, because activating it lets the
    // controller start and load at once.
    root->SetActive(false);
    gc = root->AddComponent<GameController>();
    gc->background = SceneObject::Create("background");
    gc->mainCamera = cam;
    gc->healthBar = SceneObject::Create("HealthBar")->AddComponent<HealthBar>();
    SceneObject* lane = SceneObject::Create("lane0", root);
    lane->transform().localPosition = {-2.4f, 6.5f, 0};
    gc->defaulBoxPos.push_back(&lane->transform());
    // The controller loads the level control's current song when it starts.
    song = lc->GetSong(songId);
    // A song outside the catalogue is added on the spot, so a test can ask for one that has no
    // stage.
    if (!song) {
      song = std::make_shared<Song>(songId, "", songId, "", true, false, true, true);
      lc->listSong.push_back(song);
    }
    // currentSongId is an index into listSong, not the text id. The song is in the list by now, so
    // the search finds it.
    lc->currentSongId =
        static_cast<int>(std::find(lc->listSong.begin(), lc->listSong.end(), song) - lc->listSong.begin());
    root->SetActive(true);
    Step(2);
    return gc;
  }
  // Gives "none" for an empty handle, so a missing singer fails the comparison instead of crashing
  // the test.
  std::string Tag(Handle<Character>& c) { return c ? c->tag : "none"; }

  LevelController* lc = nullptr;
  Camera* cam = nullptr;
  GameController* gc = nullptr;
  SongPtr song;
};

TEST_F(StageLoadingTest, ThePickedStageShowsTheSongsSingersAndMusicOnce) {
  Prefs::SetString("MAP-InUseCharacter", "t-other");
  Load("t-song");
  MapData* md = gc->mapData;
  ASSERT_NE(md, nullptr);
  EXPECT_EQ(md->maxHealth, 20);  // the picked stage
  // The stage is t-other, but the singers carry t-song's tags: they were moved over from the
  // song's own stage.
  EXPECT_EQ(Tag(md->myPlayer), "t-song:t-me");
  EXPECT_EQ(Tag(md->opPlayer), "t-song:t-op");
  EXPECT_EQ(md->partnerPlayer.get(), nullptr);  // the picked stage has none
  EXPECT_NE(md->musicInst, nullptr);
  EXPECT_TRUE(md->myPlayer->gameObject().activeInHierarchy());
  EXPECT_EQ(md->myPlayer->transform().parent(), &md->transform());
  // The stage pick serves one match and is erased once used.
  EXPECT_FALSE(Prefs::HasKey("MAP-InUseCharacter"));
  EXPECT_EQ(gc->healthBar->maxHealth, 20);
  // The donor is gone: only the picked stage stands under the background.
  EXPECT_EQ(gc->background->children().size(), 1u);
}

TEST_F(StageLoadingTest, TheOpponentChoiceLastsOneMatchTheOthersStay) {
  Prefs::SetString("OP-InUseCharacter", "t-rival");
  Prefs::SetString("InUseCharacter", "t-chosen");
  Load("t-other");
  MapData* md = gc->mapData;
  EXPECT_EQ(Tag(md->opPlayer), "t-rival");
  EXPECT_EQ(Tag(md->myPlayer), "t-chosen");
  EXPECT_FLOAT_EQ(md->myPlayer->transform().localPosition.x, 2);  // where the old singer stood
  EXPECT_FLOAT_EQ(md->opPlayer->transform().localPosition.x, -2);
  EXPECT_FALSE(Prefs::HasKey("OP-InUseCharacter"));
  EXPECT_EQ(Prefs::GetString("InUseCharacter"), "t-chosen");
  // The search includes inactive objects, so a replaced singer that was merely hidden would raise
  // the count above 2.
  EXPECT_EQ(md->gameObject().GetComponentsInChildren<Character>(true).size(), 2u);  // the replaced ones are gone
}

// The player may pick the song's own opponent: the player's copy is told
// apart by its tint; any other pick keeps every singer's own colour.
TEST_F(StageLoadingTest, TheOpponentsOwnSingerPickedAsThePlayerIsToldApart) {
  // The opponent of t-other is t-op, so picking t-op puts the same singer on both sides and only
  // the player's copy gets the tint. The other two picks must leave both sides in their own
  // colours.
  struct Case {
    const char* pick;
    bool tinted;
  } cases[] = {{"t-op", true}, {"t-chosen", false}, {"default-pl", false}};
  for (const Case& c : cases) {
    Prefs::SetString("InUseCharacter", c.pick);
    Load("t-other");
    MapData* md = gc->mapData;
    ASSERT_NE(md, nullptr) << c.pick;
    EXPECT_EQ(md->myPlayer->normalColor() == StageLoader::kPlayerCopyTint, c.tinted) << c.pick;
    EXPECT_EQ(md->opPlayer->normalColor(), Color::white()) << c.pick;
    EXPECT_EQ(Character::SameLook(md->myPlayer.get(), md->opPlayer.get()), c.tinted) << c.pick;
    // The engine stays up between the cases, so the old controller is removed and a frame stepped
    // before the next one is built.
    Object::DestroyImmediate(&gc->gameObject());
    Step();
  }
}

TEST_F(StageLoadingTest, AMissingChosenSingerKeepsTheStagesOwn) {
  Prefs::SetString("InUseCharacter", "t-nobody");
  Load("t-other");
  EXPECT_EQ(Tag(gc->mapData->myPlayer), "t-other:t-me");
  EXPECT_TRUE(gc->mapData->myPlayer->gameObject().activeSelf());
  EXPECT_TRUE(Log::Contains("Character selection khong ton tai trong Resources/chars"));
}

TEST_F(StageLoadingTest, DifficultyVariantOrThePlainStage) {
  struct Case {
    LevelController::DifficultMode mode;
    const char* songId;
    int expectedMax;
  };
  // Hard t-song finds t-song-hard (12) and easy takes the plain stage (10). Hard t-other has no
  // variant and falls back to its plain stage (20).
  const Case cases[] = {{LevelController::DifficultMode::hard, "t-song", 12},
                        {LevelController::DifficultMode::easy, "t-song", 10},
                        {LevelController::DifficultMode::hard, "t-other", 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.songId);
    lc->gameDifficultMode = c.mode;
    Load(c.songId);
    ASSERT_NE(gc->mapData, nullptr);
    EXPECT_EQ(gc->mapData->maxHealth, c.expectedMax);
  }
}

TEST_F(StageLoadingTest, OrthographicSizeFollowsTheScreenAspect) {
  // The headless screen is 450 x 800 (0.5625); both sides of the 0.6 cap.
  ASSERT_NEAR(cam->aspect(), 0.5625f, 1e-4);
  Load("t-other");
  // Orthographic size is half the visible height, so dividing 3.2 by the aspect keeps half the
  // width at 3.2 units: 3.2 / 0.5625 is about 5.69. The tap area scales along from -2.9 at size 5,
  // which gives about -3.30 here.
  EXPECT_NEAR(cam->orthographicSize, 3.2f / 0.5625f, 1e-4);
  EXPECT_NEAR(gc->tTapArea->localPosition.y, -2.9f * (3.2f / 0.5625f) / 5.f, 1e-4);
  EXPECT_GT(gc->distanceMoving(), 0);
  EXPECT_EQ(gc->listTouchEffect().size(), 4u);  // a bare tap area still gets a receptor per lane
}

// A swap request counts only when the song has its swap unlocked. Otherwise loading drops the
// request and the player keeps the usual singer.
TEST_F(StageLoadingTest, ALockedSwapClearsTheRequest) {
  lc->isSwapCharacter = true;
  Load("t-other");
  EXPECT_FALSE(lc->isSwapCharacter);
  EXPECT_EQ(Tag(gc->mapData->myPlayer), "t-other:t-me");

  lc->isSwapCharacter = true;
  // Load left the catalogue's own song object in this member, so the unlock is still there when
  // the next Load looks the song up. The player then sings as the stage's opponent.
  song->UnlockSwapCharacter();
  Load("t-other");
  EXPECT_TRUE(lc->isSwapCharacter);
  EXPECT_EQ(Tag(gc->mapData->myPlayer), "t-other:t-op");
}

// A song of a downloaded week: its stage comes from the loaded pack of its
// week, and without that pack the player goes back to the menus with a toast.
class PackStageTest : public StageLoadingTest {
 protected:
  void SetUp() override {
    StageLoadingTest::SetUp();
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    ToastHolder::Create(*canvas);
    SceneManager::Register("Home", [] {});
    SceneManager::Register("LevelSelect", [] {});
    // Some tests run TearDown and SetUp again on the same fixture object, so names recorded in the
    // earlier round have to be dropped.
    loaded.clear();
    SceneManager::sceneLoaded().Add([this](const std::string& s) { loaded.push_back(s); }, this);
    // The stage names a singer and a picture that only the pack carries.
    Files::WriteText(folder / "maps/t-pk.json",
                     R"({"myPlayer": {"char": "t-me", "tag": "pack:me"}, "opPlayer": {"char": "t-op"},
                         "background": {"sprite": "maps/t-pk-bg"}, "eventChart": ""})");
    // The hard variant differs in its tag, which shows which of the two files was read.
    Files::WriteText(folder / "maps/t-pk-hard.json", R"({"myPlayer": {"char": "t-me", "tag": "pack:hard"}})");
    auto s = std::make_shared<Song>("t-pk", "", "t-pk", "", true, false, true, true);
    // These two fields send the loader to the pack of this week instead of the registered
    // templates.
    s->isIncludeInBuild = false;
    s->weekId = "wk-pack";
    lc->listSong.push_back(s);
  }
  void TearDown() override {
    SceneManager::sceneLoaded().RemoveAll(this);
    StageLoadingTest::TearDown();
  }
  // Stands in for a finished download by filling the shared downloader's fields directly. The pack
  // reads the same folder whatever week it is given.
  void LoadPackOf(const std::string& week) {
    AssetDeliveryDownload* packs = AssetDeliveryDownload::Instance();
    packs->currentAsset = std::make_shared<AssetPack>(week, folder.path());
    packs->weekId = week;
    packs->isDone = true;
  }
  size_t Toasts() { return ToastManager::Instance()->pool.usedObjects.size(); }

  test::TempDir folder{"notefall-pack"};
  std::vector<std::string> loaded;
};

TEST_F(PackStageTest, ThePacksStagePlaysBySongIdAndDifficulty) {
  LoadPackOf("wk-pack");
  Load("t-pk");
  ASSERT_NE(gc->mapData, nullptr) << gc->loadError;
  EXPECT_EQ(gc->mapData->gameObject().name, "t-pk");
  ASSERT_TRUE(gc->mapData->myPlayer);
  EXPECT_EQ(gc->mapData->myPlayer->tag, "pack:me");
  EXPECT_TRUE(gc->loadError.empty());
  EXPECT_EQ(Toasts(), 0u);
  // The pack's hard variant, like a shipped stage's.
  TearDown();
  SetUp();
  LoadPackOf("wk-pack");
  lc->gameDifficultMode = LevelController::DifficultMode::hard;
  Load("t-pk");
  ASSERT_NE(gc->mapData, nullptr) << gc->loadError;
  EXPECT_EQ(gc->mapData->myPlayer->tag, "pack:hard");
}

TEST_F(PackStageTest, NoPackOrAnotherWeeksPackSendsThePlayerHome) {
  // The pack of wk-other holds the very same t-pk files, so its refusal rests on the week and not
  // on a missing stage.
  for (const char* week : {"", "wk-other"}) {
    TearDown();
    SetUp();
    if (*week) LoadPackOf(week);
    Load("t-pk");
    EXPECT_EQ(gc->mapData, nullptr) << week;
    EXPECT_FALSE(gc->loadError.empty()) << week;
    EXPECT_TRUE(Log::Contains("Map is not found from downloaded asset wk-pack", LogLevel::Error)) << week;
    EXPECT_EQ(Toasts(), 1u) << week;
    EXPECT_EQ(gc->background->children().size(), 0u) << week;  // nothing half-built stays
    // Enough frames for the way back to the menus to complete. Comparing the whole list also rules
    // out a visit to LevelSelect or a second scene change.
    Step(150);
    EXPECT_EQ(loaded, std::vector<std::string>{"Home"}) << week;  // the story's home
  }
}

// A stage picked in the shop still takes its singers and music from the
// song's own stage, which for a downloaded week is the pack's.
TEST_F(PackStageTest, APickedStageNeedsThePackToo) {
  Prefs::SetString("MAP-InUseCharacter", "t-other");
  Load("t-pk");
  EXPECT_EQ(gc->mapData, nullptr);
  EXPECT_EQ(Toasts(), 1u);
  TearDown();
  SetUp();
  Prefs::SetString("MAP-InUseCharacter", "t-other");
  LoadPackOf("wk-pack");
  Load("t-pk");
  ASSERT_NE(gc->mapData, nullptr) << gc->loadError;
  // Both sources show in one result: the health comes from t-other and the singer from the pack's
  // stage.
  EXPECT_EQ(gc->mapData->maxHealth, 20);  // the picked stage
  EXPECT_EQ(gc->mapData->myPlayer->tag, "pack:me");
}

TEST_F(StageLoadingTest, AMissingStageIsReported) {
  // Load adds this song itself, so what is missing is the stage, not the song.
  Load("t-nowhere");
  EXPECT_EQ(gc->mapData, nullptr);
  EXPECT_FALSE(gc->loadError.empty());
}

}  // namespace
}  // namespace nf

namespace nf {
namespace {

// The play field on screens narrower and wider than the 0.6 cap.
class StageAspectTest : public StageLoadingTest, public ::testing::WithParamInterface<std::pair<int, float>> {
 protected:
  void SetUp() override {
    // The window size has to be set before the base SetUp, which brings the engine up.
    config.windowWidth = GetParam().first;
    config.windowHeight = 800;
    StageLoadingTest::SetUp();
  }
};

TEST_P(StageAspectTest, OrthographicSize) {
  Load("t-other");
  EXPECT_NEAR(cam->orthographicSize, GetParam().second, 1e-3);
}

// 400 / 800 is 0.5, below the cap, so the size is 3.2 / 0.5 = 6.4. 600 / 800 is 0.75, which the
// cap cuts to 0.6, giving about 5.33.
INSTANTIATE_TEST_SUITE_P(Screens, StageAspectTest,
                         ::testing::Values(std::pair{400, 6.4f}, std::pair{600, 3.2f / 0.6f}));

}  // namespace
}  // namespace nf
