// The week panel: paging over local weeks and promotion pages, the lock and
// start controls, template fallback, the singer's beat subscription and the
// preloaded stage's music.
#include "audio/AudioManager2.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Scene.h"
#include "engine/services/Application.h"
#include "engine/ui/Graphic.h"
#include "foundation/Song.h"
#include "gameplay/BPMTick.h"
#include "gameplay/Character.h"
#include "gameplay/MapData.h"
#include "menus/HighScore.h"
#include "menus/MenusFixture.h"
#include "menus/WeekSelect.h"
#include "menus/WeekSelectItem.h"
#include "services/BannerAds.h"

namespace nf::test {
namespace {

class WeekSelectTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    BannerAds::listWeekBanner.clear();
    for (std::string id : {"Default", "wk1"}) {
      Templates::Register("weekselect/" + id, [id](SceneObject& root) {
        auto* item = root.AddComponent<WeekSelectItem>();
        for (int k = 0; k < 2; ++k) item->listTrack.emplace_back(SceneObject::Create("t", &root)->AddComponent<Text>());
        if (id == "wk1") item->character = SceneObject::Create("singer", &root)->AddComponent<Character>();
      });
    }
  }
  void TearDown() override {
    BannerAds::listWeekBanner.clear();
    MenusTest::TearDown();
  }

  /// A catalogue whose weeks are exactly `weeks` (one song each, "s<week>"
  /// with weekId "wk<week>"), and the panel over it.
  void Build(const std::vector<int>& weeks, int banners, bool withBanner = true) {
    std::vector<SongSpec> specs;
    for (int w : weeks) specs.push_back({"s" + std::to_string(w), w, "wk" + std::to_string(w)});
    MakeWorld(specs);
    lc->listSong.clear();
    for (const auto& s : catalogue->listSong) lc->listSong.push_back(s);
    for (size_t i = 0; i < weeks.size(); ++i) lc->listSong[i]->week = weeks[i];
    for (int i = 0; i < banners; ++i) {
      BannerData page;
      page.gameId = "Android";
      page.week = "promo " + std::to_string(i);
      page.text = "Play promo " + std::to_string(i) + " now";
      page.url = "https://example.org/promo-" + std::to_string(i);
      BannerAds::listWeekBanner.push_back(page);
    }
    lc->currentWeek = 0;
    SceneObject* o = SceneObject::Create("weekSelect");
    o->SetActive(false);
    ws = o->AddComponent<WeekSelect>();
    ws->gNextWeek = SceneObject::Create("next", o);
    ws->gPrevWeek = SceneObject::Create("prev", o);
    ws->gLockWeek = SceneObject::Create("lock", o);
    ws->gStartGame = SceneObject::Create("start", o);
    ws->currentWeek = SceneObject::Create("title", o)->AddComponent<Text>();
    ws->tWeekItemHolder = SceneObject::Create("holder", o);
    ws->highScore = SceneObject::Create("score", o)->AddComponent<HighScore>();
    ws->bPMTick = SceneObject::Create("tick", o)->AddComponent<BPMTick>();
    if (withBanner) {
      SceneObject* page = SceneObject::Create("banner", o);
      page->SetActive(false);
      ws->bannerAds = page->AddComponent<BannerAds>();
      ws->bannerAds->isLoadFromServer = false;
      ws->bannerAds->text = SceneObject::Create("text", page)->AddComponent<Text>();
    }
    o->SetActive(true);
  }
  bool On(const Handle<SceneObject>& h) const { return h && h->activeSelf(); }
  bool On(const Handle<BannerAds>& h) const { return h && h->gameObject().activeSelf(); }

  WeekSelect* ws = nullptr;
};

TEST_F(WeekSelectTest, PagingVisitsEveryShowablePageAndStopsOnTheLastOne) {
  struct Case {
    const char* name;
    std::vector<int> weeks;
    int banners;
    std::vector<int> forward;  // weeks reached by pressing Next from week 0
    int endWeek;               // current week after one more Next
  };
  const std::vector<Case> cases = {
      {"L=7 B=3", {0, 1, 2, 3, 4, 5, 6, 7}, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 9},
      {"B=0", {0, 1, 2}, 0, {1, 2}, 2},
      // Entry 0 is never a page: one banner gives no page past week L.
      {"B=1", {0, 1, 2}, 1, {1, 2}, 2},
      {"empty week between", {0, 1, 3}, 0, {1, 3}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Build(c.weeks, c.banners);
    EXPECT_FALSE(On(ws->gPrevWeek));
    for (int expected : c.forward) {
      ASSERT_TRUE(On(ws->gNextWeek)) << "at week " << lc->currentWeek;
      ws->NextWeek();
      EXPECT_EQ(lc->currentWeek, expected);
      EXPECT_TRUE(On(ws->gPrevWeek));
    }
    EXPECT_FALSE(On(ws->gNextWeek));
    ws->NextWeek();
    EXPECT_EQ(lc->currentWeek, c.endWeek);
    // And back down to week 0 over the same pages.
    std::vector<int> back(c.forward.rbegin() + 1, c.forward.rend());
    back.push_back(0);
    for (int expected : back) {
      ws->PrevWeek();
      EXPECT_EQ(lc->currentWeek, expected);
    }
    EXPECT_FALSE(On(ws->gPrevWeek));
    ws->PrevWeek();
    EXPECT_EQ(lc->currentWeek, 0);
    // The next case gets a world of its own.
    Object::DestroyImmediate(&ws->gameObject());
    Object::DestroyImmediate(&lc->gameObject());
    Object::DestroyImmediate(&gs->gameObject());
    BannerAds::listWeekBanner.clear();
  }
}

TEST_F(WeekSelectTest, APromotionPageShowsItsEntryAndNoStartOrLock) {
  Build({0, 1}, 3);
  Prefs::SetInt("current-week-unlock", 5);
  ws->NextWeek();
  ASSERT_TRUE(On(ws->gStartGame));
  ws->NextWeek();  // week 2 = entry 1
  EXPECT_EQ(lc->currentWeek, 2);
  EXPECT_TRUE(On(ws->bannerAds));
  // The page shows the whole record: its text, and its link on a tap.
  EXPECT_EQ(ws->bannerAds->text->text, "Play promo 1 now");
  EXPECT_EQ(ws->bannerAds->url, "https://example.org/promo-1");
  EXPECT_EQ(ws->currentWeek->text, "PROMO 1");
  EXPECT_FALSE(On(ws->gStartGame));
  EXPECT_FALSE(On(ws->gLockWeek));
  EXPECT_TRUE(
      Logged("Show banner {\"gameId\":\"Android\",\"adsId\":\"\",\"url\":\"https://example.org/promo-1\","
             "\"imageUrl\":\"\",\"bgUrl\":\"\",\"text\":\"Play promo 1 now\",\"week\":\"promo 1\"}"));
  Application::ResetCounters();
  ws->bannerAds->OnClick();
  EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{"https://example.org/promo-1"});
  // The next page's record replaces this one on the same page.
  ws->NextWeek();
  EXPECT_EQ(ws->bannerAds->text->text, "Play promo 2 now");
  ws->PrevWeek();
  ws->PrevWeek();
  EXPECT_FALSE(On(ws->bannerAds));
}

TEST_F(WeekSelectTest, WithoutAPromotionPanelAnEmptyWeekIsNotAPage) {
  Build({0, 1}, 3, false);
  ws->NextWeek();
  ws->NextWeek();
  EXPECT_EQ(lc->currentWeek, 1);
  EXPECT_FALSE(On(ws->gNextWeek));
}

TEST_F(WeekSelectTest, MissingUnlockKeyStartsWeekZeroAndLocksWeekOne) {
  Build({0, 1}, 0);
  EXPECT_TRUE(On(ws->gStartGame));
  EXPECT_FALSE(On(ws->gLockWeek));
  ws->NextWeek();
  EXPECT_FALSE(On(ws->gStartGame));
  EXPECT_TRUE(On(ws->gLockWeek));
}

TEST_F(WeekSelectTest, AWeekWithoutItsOwnTemplateUsesTheDefaultWithItsOwnTracksAndTitle) {
  Build({0, 1}, 0);
  ASSERT_TRUE(ws->currentWeekItem);
  EXPECT_EQ(ws->currentWeekItem->gameObject().name, "Default");
  ASSERT_EQ(ws->listTracks.size(), 2u);
  EXPECT_TRUE(ws->listTracks[0]->gameObject().activeSelf());
  EXPECT_EQ(ws->listTracks[0]->text, "Song s0");
  EXPECT_FALSE(ws->listTracks[1]->gameObject().activeSelf());  // one song, two labels
  EXPECT_EQ(ws->currentWeek->text, "SINGER S0");
  ws->NextWeek();
  EXPECT_EQ(ws->currentWeekItem->gameObject().name, "wk1");
  EXPECT_EQ(ws->listTracks[0]->text, "Song s1");
}

TEST_F(WeekSelectTest, PagingAwayDropsTheSingerFromTheTickerBeforeItGoes) {
  Build({0, 1, 2}, 0);
  ws->NextWeek();  // week 1 has a singer
  ASSERT_TRUE(ws->currentWeekItem && ws->currentWeekItem->character);
  EXPECT_EQ(ws->bPMTick->onTick.Count(), 1u);
  Handle<Character> singer = ws->currentWeekItem->character;
  ws->NextWeek();
  EXPECT_FALSE(singer);
  EXPECT_EQ(ws->bPMTick->onTick.Count(), 0u);
  ws->bPMTick->RaiseTick(100);  // would reach a destroyed singer
}

// The week's stage, preloaded by the level control, plays its instrumental
// as menu music while the panel shows; hidden, or with no such stage, the
// music stays as it was.
TEST_F(WeekSelectTest, APreloadedStagesMusicPlaysOnlyWhileThePanelShows) {
  Templates::Register("maps/s0", [](SceneObject& root) {
    root.AddComponent<MapData>()->musicInst = AudioClip::Create("s0_Inst", PcmData(48000 * 2, 0.1f));
  });
  AudioManager2* audio = AudioManager2::Instance();
  WeekSelect::PlayPreloadedStageMusic("maps/s0");  // no panel at all
  Step(30);
  EXPECT_EQ(audio->GetBgmClip(), nullptr);
  Build({0}, 0);
  ws->gameObject().SetActive(false);
  WeekSelect::PlayPreloadedStageMusic("maps/s0");
  Step(30);
  EXPECT_EQ(audio->GetBgmClip(), nullptr) << "a hidden panel plays nothing";
  ws->gameObject().SetActive(true);
  WeekSelect::PlayPreloadedStageMusic("maps/s0");
  Step(60);  // through the fade
  ASSERT_TRUE(audio->GetBgmClip());
  EXPECT_EQ(audio->GetBgmClip()->name, "s0_Inst");
  EXPECT_EQ(WeekSelect::StageInstrumental("maps/no-such-stage"), nullptr);
  WeekSelect::PlayPreloadedStageMusic("maps/no-such-stage");
  Step(30);
  EXPECT_EQ(audio->GetBgmClip()->name, "s0_Inst");
}

}  // namespace
}  // namespace nf::test
