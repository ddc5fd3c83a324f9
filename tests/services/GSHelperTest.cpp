// The backend requests against a scripted HTTPS backend on the loopback: the
// bodies byte for byte, the no-data sentinels, and what is (not) kept.
#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include "TlsFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Files.h"
#include "engine/store/Prefs.h"
#include "foundation/GameConst.h"
#include "foundation/GameStatic.h"
#include "services/GSHelper.h"
#include "services/GSRestAPI.h"
#include "services/ImageDownloader.h"
#include "support/LoopbackServer.h"
#include "support/TestEngine.h"

namespace nf::test {
namespace {

// Drives the backend requests of GSHelper against a local HTTPS server and checks the bodies sent,
// the answers handed to callbacks and what ends up stored. A test scripts a reply under a piece of
// text expected in the request body, sends through Ads or Done, and gets the callback's value once
// the engine has stepped far enough. The server thread looks replies up under the mutex that
// Script takes. The settings must be in Prefs before the first request, because that request
// creates the client.
constexpr const char* kChart = R"({"songName":"x","track_1":[]})";

// Kept a plain aggregate so that the case tables can write a reply as {200, "text"}.
struct Reply {
  int status = 200;
  std::string body;
};

class GSHelperTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (!tls.ok()) GTEST_SKIP() << "no test certificate (openssl missing)";
    tls.server->Post(R"(/callback/.*)", [this](const httplib::Request& q, httplib::Response& r) {
      Reply reply = ReplyFor(q.body);
      r.status = reply.status;
      r.set_content(reply.body, "application/json");
    });
    // This request is a GET without a body to search, so its reply is looked up under the fixed
    // word "backup"; a scripted status is not used.
    tls.server->Get("/backup/ads_master.json", [this](const httplib::Request&, httplib::Response& r) {
      r.set_content(ReplyFor("backup").body, "application/json");
    });
    ASSERT_TRUE(tls.Start());
    Prefs::SetString("backend_host", tls.host());
    Prefs::SetString("backend_key", "K1234567890a");
    Prefs::SetString("backend_credential", "gamecred");
    Prefs::SetString("backend_secret", "DummySecretDummySecretDummySecr1");
    Prefs::SetString("backend_backup_url", tls.Url("/backup"));
    Prefs::SetString("backend_ca_file", tls.caFile());
    GameConst::BackendCallsOn = 1;
    // The helper's first request also makes the client.
    ASSERT_EQ(GSRestAPI::Instance, nullptr);
  }
  void TearDown() override {
    tls.Stop();
    GameConst::ResetToDefaults();
    EngineTest::TearDown();
  }

  void Script(const std::string& kind, Reply r) {
    std::lock_guard<std::mutex> lock(mutex);
    replies[kind] = std::move(r);
  }
  // Returns a copy, made under the lock, of the first reply whose kind occurs in the body, in the
  // map's alphabetical order. The kinds in use don't contain one another: get_song_data is not
  // part of get_all_song_data. An unscripted request gets a 404 with no body.
  Reply ReplyFor(const std::string& body) {
    std::lock_guard<std::mutex> lock(mutex);
    for (auto& [kind, r] : replies)
      if (body.find(kind) != std::string::npos) return r;
    return {404, ""};
  }

  template <class Pred>
  void Await(Pred done) {
    EXPECT_TRUE(StepUntil(*engine, done, 5));
    Step(3);
  }

  // The outer optional tells whether the callback ran, the inner one whether it brought a list.
  // Without the two levels, "no answer" and "answered with no data" would look the same.
  std::optional<std::optional<BannerDataList>> Ads(const std::string& gameId = "com.x.Android",
                                                   const std::string& slot = "home-fullscreen") {
    std::optional<std::optional<BannerDataList>> got;
    GSHelper::Instance()->RQGetAdsData(gameId, slot, [&](std::optional<BannerDataList> l) { got = std::move(l); });
    Await([&] { return got.has_value(); });
    return got;
  }
  // Stays empty if the callback never runs, and an empty optional doesn't equal false, so
  // comparing the result with false also proves that an answer came.
  std::optional<bool> Done(const std::function<void(GSHelper::DoneCallback)>& send) {
    std::optional<bool> got;
    send([&](bool ok) { got = ok; });
    Await([&] { return got.has_value(); });
    return got;
  }

  TlsServer tls;
  std::mutex mutex;
  std::map<std::string, Reply> replies;
};

TEST(GSHelperBodies, AreCompactWithMembersInOrder) {
  EXPECT_EQ(GSHelper::AdsBody("com.x.Android", "home-fullscreen"),
            R"({"get_banner_ads":true,"gameId":"com.x.Android","adsId":"home-fullscreen"})");
  EXPECT_EQ(GSHelper::AdsBody("a\"b", "result-Mùa Thu"),
            "{\"get_banner_ads\":true,\"gameId\":\"a\\\"b\",\"adsId\":\"result-Mùa Thu\"}");
  EXPECT_EQ(GSHelper::SongDataBody("mira_first-light"), R"({"get_song_data":true,"song_id":"mira_first-light"})");
  EXPECT_EQ(GSHelper::AllSongDataBody(5, 40), R"({"get_all_song_data":true,"version":5,"id":40})");
}

// Switched off means silence: callbacks aren't called even with a failure, unlike a failed
// connection, and the client isn't created.
TEST_F(GSHelperTest, SendsNothingAndCallsNobodyWhileBackendCallsAreOff) {
  GameConst::BackendCallsOn = 0;
  int calls = 0;
  GSHelper::Instance()->RQGetAdsData("g", "s", [&](auto) { ++calls; });
  GSHelper::Instance()->RQGetSongData("song", [&](bool) { ++calls; });
  GSHelper::Instance()->RQGetAllSongData(1, 2, [&](bool) { ++calls; });
  tls.Nap(300);
  Step(30);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(tls.recorded().empty());
  EXPECT_EQ(GSRestAPI::Instance, nullptr);
}

TEST_F(GSHelperTest, AdsDataSentinelsAndTheList) {
  struct Case {
    Reply reply;
    bool list;
  };
  // Each way of having no data gets its own case, including a list of the wrong type. The 500
  // reply carries a well-formed list, so the status has to be enough to reject it.
  const std::vector<Case> cases = {
      {{200, R"({"list":[{"gameId":"Android","adsId":"home-fullscreen","url":"https://x"}]})"}, true},
      {{200, "{}"}, false},
      {{200, ""}, false},
      {{200, "sorry: No have function get_banner_ads"}, false},
      {{200, "<html>not json</html>"}, false},
      {{200, R"({"list":"nope"})"}, false},
      {{500, R"({"list":[]})"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply.body);
    Script("get_banner_ads", c.reply);
    auto got = Ads();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->has_value(), c.list);
    if (c.list) {
      ASSERT_EQ((*got)->list.size(), 1u);
      EXPECT_EQ((*got)->list[0].url, "https://x");
    }
  }
  // The very first call made the client and was still sent.
  EXPECT_EQ(tls.recorded().size(), cases.size());
  EXPECT_TRUE(Log::Contains("Banner + com.x.Android - home-fullscreen : "));
}

TEST_F(GSHelperTest, SongDataKeepsOnlyAChartThatCameWithSuccess) {
  ImageDownloader::writeText("/song7.json", "old chart");
  struct Case {
    Reply reply;
    bool ok;
  };
  // The accepted chart must stay last: the failing cases expect the old text still on disk, and a
  // success replaces it. The cut reply is the first 12 characters, {"songName": and nothing more.
  const std::vector<Case> cases = {
      {{200, ""}, false},
      {{200, "No have function"}, false},
      {{200, "{}"}, false},    // no notes track: not a chart
      {{404, kChart}, false},  // an error status is never content
      {{500, "<html>Internal Server Error</html>"}, false},
      {{200, std::string(kChart).substr(0, 12)}, false},  // cut short
      {{200, kChart}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply.body);
    Script("get_song_data", c.reply);
    auto ok = Done([](auto cb) { GSHelper::Instance()->RQGetSongData("song7", cb); });
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(ImageDownloader::loadText("/song7.json"), c.ok ? kChart : "old chart");
  }
}

TEST_F(GSHelperTest, SongIdsThatLeaveTheirFolderAreRefused) {
  // A good chart is scripted, so a refused id can't fail merely because of the server's reply; the
  // empty record below shows that nothing was sent.
  Script("get_song_data", {200, kChart});
  for (const char* id : {"../escape", "a/b", "/abs", "", "..", "a\\b"}) {
    auto ok = Done([id](auto cb) { GSHelper::Instance()->RQGetSongData(id, cb); });
    EXPECT_EQ(ok, false) << id;
  }
  EXPECT_TRUE(tls.recorded().empty());
  EXPECT_FALSE(Files::Exists(Paths::dataDir() + "/../escape.json"));
}

TEST_F(GSHelperTest, SongListStoresEveryRecordWithAPlainId) {
  // Six entries, of which two are stored: 12 and 7. The bare number, the id with a path, the
  // numeric id and the record without an id are passed over, yet the logged count of 6 includes
  // them.
  Script("get_all_song_data",
         {200, R"({"new_version":9,"list_songs":[3,{"song_id":"12","name":"a"},{"song_id":"7"},)"
               R"({"song_id":"../x"},{"song_id":5},{"name":"no id"}],"list_ids":[{"id":1,"list_id":["12"]}]})"});
  auto ok = Done([](auto cb) { GSHelper::Instance()->RQGetAllSongData(5, 40, cb); });
  EXPECT_EQ(ok, true);
  auto twelve = GameStatic::getSongInfo("12");
  ASSERT_TRUE(twelve.has_value());
  EXPECT_EQ((*twelve)["name"], "a");
  EXPECT_TRUE(GameStatic::getSongInfo("7").has_value());
  EXPECT_FALSE(Prefs::HasKey("song_info_../x"));
  EXPECT_TRUE(Log::Contains("ALL SONG DATA DOWNLOAD new song count  : 6 new version 9"));
  EXPECT_TRUE(Log::Contains(R"(ALL SONG DATA DOWNLOAD parrams : {"get_all_song_data":true,"version":5,"id":40})"));
}

TEST_F(GSHelperTest, SongListThatIsNoObjectReportsFailure) {
  // The replies all come with status 200, so the content decides. [1,2] and null are valid JSON
  // and still fail, because the top level must be an object.
  for (const char* body : {"[1,2]", "", "No have function", "{cut", "null"}) {
    Script("get_all_song_data", {200, body});
    auto ok = Done([](auto cb) { GSHelper::Instance()->RQGetAllSongData(1, 1, cb); });
    EXPECT_EQ(ok, false) << body;
  }
}

TEST_F(GSHelperTest, BackupSwitchMovesOnlyTheAdsRequest) {
  GameConst::UseBackupServer = 1;
  // An empty list counts as data, unlike a reply with no list at all, so the callback still gets a
  // value.
  Script("backup", {200, R"({"list":[]})"});
  Script("get_song_data", {200, kChart});
  auto ads = Ads();
  ASSERT_TRUE(ads.has_value() && ads->has_value());
  auto ok = Done([](auto cb) { GSHelper::Instance()->RQGetSongData("s1", cb); });
  EXPECT_EQ(ok, true);
  auto rec = tls.recorded();
  ASSERT_EQ(rec.size(), 2u);
  EXPECT_EQ(rec[0].method, "GET");
  EXPECT_EQ(rec[0].path, "/backup/ads_master.json");
  EXPECT_EQ(rec[1].method, "POST");
  EXPECT_TRUE(GSRestAPI::Instance->isUseBackupServer);
}

TEST_F(GSHelperTest, AFailedConnectionAnswersWithNoData) {
  // The address stays in Prefs but nothing listens there any more. Each request must still answer
  // its caller, with no list or with false, so that nobody waits forever.
  tls.Stop();
  auto ads = Ads();
  ASSERT_TRUE(ads.has_value());
  EXPECT_FALSE(ads->has_value());
  EXPECT_EQ(Done([](auto cb) { GSHelper::Instance()->RQGetSongData("s1", cb); }), false);
  EXPECT_EQ(Done([](auto cb) { GSHelper::Instance()->RQGetAllSongData(1, 1, cb); }), false);
}

}  // namespace
}  // namespace nf::test
