// Promotion slots: which record fills a slot, the week pages, the requests
// of a run, and pictures that arrive late or out of order.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "engine/core/Scene.h"
#include "engine/io/Files.h"
#include "engine/services/Analytics.h"
#include "engine/services/Application.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/GameConst.h"
#include "services/BannerAds.h"
#include "services/ImageDownloader.h"
#include "services/RemoteConfig.h"
#include "support/LoopbackServer.h"
#include "support/TestEngine.h"

namespace nf::test {
namespace {

// Tests promotion slots at two levels: the static rules of BannerAds on hand-made record lists,
// and live slots in a test engine with a loopback picture server. The live tests supply a list
// directly or through a config fetch, build a slot, step the engine and read what the slot took.
// List, request flag and hooks are static and outlive a test, so the fixture puts them back.
// Pictures come from a server thread, so those tests wait for it and then step the engine.
BannerData Rec(std::string gameId, std::string adsId, std::string url, std::string week = "") {
  BannerData d;
  d.gameId = std::move(gameId);
  d.adsId = std::move(adsId);
  d.url = std::move(url);
  d.week = std::move(week);
  return d;
}

// The generic "Android" home record stands ahead of the app's own, so a-home can win only if the
// exact app id beats list order. For result-MIRA the week Mira beats c-result, which has the
// matching adsId, although b-week carries the unrelated adsId x. No match reads as an empty url
// here.
TEST(BannerAdsRules, AppRecordThenResultWeekThenAnyAndroid) {
  const std::string app = "com.notefall.rhythmbattle.Android";
  const std::vector<BannerData> list = {
      Rec("Android", "home-fullscreen", "c-home"), Rec("com.other.Android", "home-fullscreen", "other"),
      Rec(app, "home-fullscreen", "a-home"),       Rec("com.other.Android", "x", "b-week", "Mira"),
      Rec("Android", "result-mira", "c-result"),   Rec("", "only-empty", "empty-game"),
      Rec("Android", "only-empty", "c-empty"),
  };
  struct Case {
    std::string slot, appGameId, want;
  };
  const std::vector<Case> cases = {
      {"home-fullscreen", app, "a-home"},
      {"home-fullscreen", "com.third.Android", "c-home"},
      {"result-MIRA", app, "b-week"},  // week rule before the "Android" record, any case
      {"result-mira", "", "b-week"},
      {"only-empty", "", "c-empty"},  // an unset app id never matches an empty game id
      {"nothing", app, ""},
  };
  for (const auto& c : cases) {
    auto r = BannerAds::FindRecord(list, c.slot, c.appGameId);
    EXPECT_EQ(r ? r->url : "", c.want) << c.slot << " / " << c.appGameId;
  }
}

// Mira is among the names, the second Nova repeats a week, Orion's gameId lacks Android and record
// 5 names no week. That leaves records 2 and 6, in list order.
TEST(BannerAdsRules, WeekPagesForWeeksTheBuildLacksFirstRecordEach) {
  const std::vector<BannerData> list = {
      Rec("Android", "w", "1", "Mira"),  // built-in week: no page
      Rec("Android", "w", "2", "Nova"),
      Rec("com.x.ANDROID", "w", "3", "Nova"),  // second record for Nova: dropped
      Rec("com.x.ios", "w", "4", "Orion"),     // not an Android record
      Rec("Android", "w", "5", ""),
      Rec("Android", "w", "6", "Vela"),  // the last built-in week is not in the names
  };
  auto pages = BannerAds::WeekBanners(list, {"Coach Pip", "Mira", "Kato"});
  std::vector<std::string> urls;
  for (const auto& p : pages) urls.push_back(p.url);
  EXPECT_EQ(urls, (std::vector<std::string>{"2", "6"}));
}

// Names are cleaned byte by byte: ù takes two bytes in UTF-8 and gives two underscores, the space
// gives one. In ../../x the four dots and two slashes become six underscores, so no path step
// remains. An empty id still yields a file name.
TEST(BannerAdsRules, PictureFilesStayInTheBannerFolder) {
  EXPECT_EQ(BannerAds::PictureFile("result-Mùa Thu", "bg"), "banners/result-M__a_Thubg");
  EXPECT_EQ(BannerAds::PictureFile("../../x", ""), "banners/______x");
  EXPECT_EQ(BannerAds::PictureFile("", ""), "banners/_");
  // In the last entry the part before the @ is user info and the real host follows it, so
  // comparing only the start of the text would wrongly let it pass.
  for (const char* bad :
       {"file:///etc/passwd", "http://203.0.113.5/a.png", "javascript:x", "", "http://127.0.0.1:80@203.0.113.5/a.png"})
    EXPECT_FALSE(BannerAds::IsFetchableUrl(bad)) << bad;
  EXPECT_TRUE(BannerAds::IsFetchableUrl("https://cdn.example/a.png"));
}

// Returns the PNG bytes of a one-colour picture, or an empty string if no file can be read back.
// Each call overwrites the same p.png, so callers must keep the bytes, not the path.
std::string Png(const test::TempDir& dir, Uint8 red) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 3, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, red, 10, 10, 255));
  std::string path = dir / "p.png";
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return Files::ReadText(path).value_or("");
}

class BannerAdsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    BannerAds::ResetRun();
    red = Png(scratch, 250);
    blue = Png(scratch, 5);
    server.server.Get("/slow.png", [this](const httplib::Request&, httplib::Response& r) {
      // Holds the answer for 40 times 10 ms, about 400 ms, in short naps so that TearDown can cut
      // it short through stopping. Tests waiting for this picture sleep 500 or 600 ms; a longer
      // delay needs longer sleeps there.
      for (int i = 0; i < 40 && !stopping; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      r.set_content(red, "image/png");
    });
    server.server.Get("/fast.png",
                      [this](const httplib::Request&, httplib::Response& r) { r.set_content(blue, "image/png"); });
    ASSERT_TRUE(server.Start());
  }
  void TearDown() override {
    stopping = true;
    server.Stop();
    BannerAds::ResetRun();
    // Tests assign a lambda that captures their locals by reference; left in place, it would refer
    // to dead variables in the next test.
    BannerAds::fetchBannerConfig = nullptr;
    BannerAds::weekNames = nullptr;
    GameConst::ResetToDefaults();
    EngineTest::TearDown();
  }
  // The root is switched off before the component is added and on again after its fields are set,
  // so the slot becomes active with its id and references already in place.
  BannerAds* Slot(const std::string& id, bool fromServer = true) {
    SceneObject* root = SceneObject::Create("slot-" + id);
    SceneObject* show = SceneObject::Create("gShow", root);
    SceneObject* pic = CreateUiObject("image", root);
    SceneObject* bg = CreateUiObject("bg", root);
    bg->SetActive(false);
    SceneObject* label = CreateUiObject("text", root);
    root->SetActive(false);
    auto* b = root->AddComponent<BannerAds>();
    b->id = id;
    b->isLoadFromServer = fromServer;
    b->gShow = show;
    b->image = pic->AddComponent<Image>();
    b->imageBg = bg->AddComponent<Image>();
    b->text = label->AddComponent<Text>();
    root->SetActive(true);
    return b;
  }

  TempDir scratch;
  LoopbackServer server;
  std::atomic<bool> stopping{false};
  std::string red, blue;
};

TEST_F(BannerAdsTest, RequestsOncePerRunAndOnlyFromTheConfiguredSource) {
  struct Case {
    int showAds, bannerConfig, calls;
    int configFetches;
  };
  // The columns are the three switches and the expected fetches. Each switch is off in one case,
  // giving no fetch; with all three on, two slots still share a single fetch.
  for (const Case& c : {Case{0, 1, 1, 0}, Case{1, 1, 1, 1}, Case{1, 1, 0, 0}, Case{1, 0, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << c.showAds << c.bannerConfig << c.calls);
    BannerAds::ResetRun();
    GameConst::ServerBannersOn = c.showAds;
    GameConst::ServerBannerConfigOn = c.bannerConfig;
    GameConst::BackendCallsOn = c.calls;
    int fetches = 0;
    BannerAds::fetchBannerConfig = [&](const std::string& appGameId, auto done) {
      ++fetches;
      EXPECT_EQ(appGameId, BannerAds::AppGameId());
      done(BannerAds::ConfigOrigin::Remote, R"({"list":[]})");
    };
    Slot("a");
    Slot("b");
    Step(3);
    EXPECT_EQ(fetches, c.configFetches);
    // The run is marked as requested whenever the banner switch is on, even where another switch
    // keeps the fetch from going out.
    EXPECT_EQ(BannerAds::isRequested, c.showAds > 0);
  }
}

// A remote source the test turns ready.
struct LateSource : RemoteConfigSource {
  // Points at the test's own flag, since the test gives the source away and can't reach it
  // directly afterwards.
  const bool* ready = nullptr;
  std::string banner;
  bool IsReady() const override { return *ready; }
  std::string GetValue(const std::string& key, const std::string& def) const override {
    return key == "banner" ? banner : def;
  }
};

// A slot that starts while the remote fetch is still on its way takes the list
// when the fetch completes, instead of settling for the saved text.
TEST_F(BannerAdsTest, ASlotStartedBeforeTheRemoteFetchGetsItsList) {
  GameConst::ServerBannersOn = 1;
  GameConst::ServerBannerConfigOn = 1;
  GameConst::BackendCallsOn = 1;
  bool ready = false;
  RemoteConfig::sourceFactory = [&ready] {
    auto s = std::make_unique<LateSource>();
    s->ready = &ready;
    s->banner = R"({"list":[{"gameId":"Android","adsId":"a","url":"https://example.org/x"}]})";
    return s;
  };
  SceneObject* rc = SceneObject::Create("RemoteConfig");
  rc->AddComponent<RemoteConfig>();
  Slot("a");
  Step(3);
  EXPECT_FALSE(BannerAds::listBanner.has_value());
  ready = true;
  Step(3);
  ASSERT_TRUE(BannerAds::listBanner.has_value());
  ASSERT_EQ(BannerAds::listBanner->size(), 1u);
  EXPECT_EQ((*BannerAds::listBanner)[0].adsId, "a");
  // The source reads ready through a pointer to a local of this test, so its owner is destroyed
  // while the flag still exists.
  Object::DestroyImmediate(rc);
  RemoteConfig::sourceFactory = nullptr;
}

// Accepting either empty list would bring the size from 1 to 0, and unparsable remote text must
// not clear the list either. The last call shows that a valid remote reply does replace it.
TEST_F(BannerAdsTest, CachedAndDefaultConfigurationsChangeNothing) {
  BannerAds::listBanner = std::vector<BannerData>{Rec("Android", "x", "kept")};
  BannerAds::OnRemoteBannerFetched(BannerAds::ConfigOrigin::Cached, R"({"list":[]})");
  BannerAds::OnRemoteBannerFetched(BannerAds::ConfigOrigin::Default, R"({"list":[]})");
  BannerAds::OnRemoteBannerFetched(BannerAds::ConfigOrigin::Remote, "not json");
  ASSERT_EQ(BannerAds::listBanner->size(), 1u);
  BannerAds::OnRemoteBannerFetched(BannerAds::ConfigOrigin::Remote, R"({"list":[{"adsId":"y"}]})");
  EXPECT_EQ(BannerAds::listBanner->front().adsId, "y");
}

TEST_F(BannerAdsTest, HomePromotionShowsOncePerRunAndOpensItsLink) {
  BannerAds::listBanner = std::vector<BannerData>{Rec("Android", "home-fullscreen", "https://promo.example/x")};
  BannerAds* first = Slot("home-fullscreen");
  Step(2);
  EXPECT_TRUE(first->isDataSet);
  EXPECT_TRUE(first->gShow->activeSelf());
  EXPECT_EQ(first->url, "https://promo.example/x");
  first->OnClick();
  EXPECT_EQ(Application::openedUrls().back(), "https://promo.example/x");
  EXPECT_NE(Analytics::Recorded().back().dump().find("BannerAds:Click-home-fullscreen"), std::string::npos);
  // Same id, same run, and the list still holds the record, so the empty url comes from the
  // once-per-run rule and not from a missing record.
  BannerAds* again = Slot("home-fullscreen");
  Step(2);
  EXPECT_EQ(again->url, "");  // the home scene entered again: not shown twice
  BannerAds* missing = Slot("result-nobody");
  Step(2);
  EXPECT_FALSE(missing->gShow->activeSelf());
}

// The record with the app's own id stands first, yet a slot that doesn't load from the server
// passes over it and takes the one whose gameId is plain "Android".
TEST_F(BannerAdsTest, ASlotThatDoesNotAskStillFillsByWeekOrAnyAndroid) {
  BannerAds::listBanner =
      std::vector<BannerData>{Rec(BannerAds::AppGameId(), "side", "app-only"), Rec("Android", "side", "any-android")};
  BannerAds* slot = Slot("side", false);
  Step(2);
  EXPECT_EQ(slot->url, "any-android");
  EXPECT_FALSE(BannerAds::isRequested);
}

TEST_F(BannerAdsTest, WeekPagesRebuildFromTheArrivedList) {
  BannerAds::weekNames = [] { return std::vector<std::string>{"Mira"}; };
  BannerAds::listBanner = std::vector<BannerData>{Rec("Android", "w", "1", "Mira"), Rec("Android", "w", "2", "Nova")};
  Slot("home-fullscreen");
  Step(2);
  ASSERT_EQ(BannerAds::listWeekBanner.size(), 1u);
  EXPECT_EQ(BannerAds::listWeekBanner[0].week, "Nova");
}

// The slow picture is asked for first, so the answers come back in reverse order. Both records
// share the slot id and thus one file name, so the stored file is checked as well as the slot.
TEST_F(BannerAdsTest, ALatePictureForAnOlderRecordNeverReplacesTheNewerOne) {
  BannerAds* slot = Slot("week-page", false);
  BannerData older = Rec("Android", "week-page", "https://a");
  older.imageUrl = server.Url("/slow.png");
  BannerData newer = Rec("Android", "week-page", "https://b");
  newer.imageUrl = server.Url("/fast.png");
  newer.bgUrl = server.Url("/fast.png");
  slot->SetData(older);
  slot->SetData(newer);
  EXPECT_TRUE(StepUntil(*engine, [&] { return slot->image->sprite != nullptr; }));
  // Outlasts the 400 ms delay; the steps that follow give the engine its chance to take the older
  // picture.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Step(30);
  auto stored = ImageDownloader::loadPicture(BannerAds::PictureFile("week-page", ""));
  ASSERT_TRUE(stored.has_value());
  EXPECT_LT(stored->rgba[0], 100);  // the blue picture of the newer record
  EXPECT_TRUE(slot->imageBg->gameObject().activeSelf());
  EXPECT_EQ(slot->url, "https://b");
  // No stray per-request files are left.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(Paths::dataDir() + "/banners")) files += e.is_regular_file();
  EXPECT_EQ(files, 2);
}

// A banner picture on this machine that redirects to another plain-http host
// (127.0.0.2 here) or to a file is not fetched from there, so no picture of
// that host is saved or shown.
TEST_F(BannerAdsTest, APictureRedirectedOffTheAddressRuleIsNotSaved) {
  LoopbackServer other;
  // Answers any path with a real picture, so a redirect that was followed could leave a saved file
  // as well as a counted request.
  other.server.Get("/.*", [this](const httplib::Request&, httplib::Response& r) { r.set_content(red, "image/png"); });
  ASSERT_TRUE(other.Start("127.0.0.2"));
  server.server.Get("/away-302.png", RedirectTo(other.Url("/a.png")));
  server.server.Get("/away-307.png", RedirectTo(other.Url("/a.png"), 307));
  server.server.Get("/file.png", RedirectTo("file:///etc/hostname"));
  for (const char* path : {"/away-302.png", "/away-307.png", "/file.png"}) {
    SCOPED_TRACE(path);
    BannerAds::ResetRun();
    std::filesystem::remove_all(Paths::dataDir() + "/banners");
    BannerAds* slot = Slot("redirected", false);
    BannerData r = Rec("Android", "redirected", "https://a");
    r.imageUrl = server.Url(path);
    slot->SetData(r);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Step(30);
    EXPECT_EQ(slot->image->sprite, nullptr);
    EXPECT_FALSE(Files::Exists(Paths::dataDir() + "/" + BannerAds::PictureFile("redirected", "")));
    Object::DestroyImmediate(&slot->gameObject());
  }
  // Stricter than the file check: a picture fetched and then thrown away would still be counted
  // here.
  EXPECT_EQ(other.requests.load(), 0) << "the other host was asked";
}

TEST_F(BannerAdsTest, APictureArrivingAfterTheSlotIsGoneIsHarmless) {
  BannerAds* slot = Slot("gone", false);
  BannerData r = Rec("Android", "gone", "https://a");
  r.imageUrl = server.Url("/slow.png");
  slot->SetData(r);
  // The slot goes while the server still holds the answer. The 600 ms sleep outlasts the 400 ms
  // delay, so the picture arrives with nobody to take it and must not be written to disk.
  Object::DestroyImmediate(&slot->gameObject());
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  Step(30);
  EXPECT_FALSE(Files::Exists(Paths::dataDir() + "/banners/gone"));
}

}  // namespace
}  // namespace nf::test
