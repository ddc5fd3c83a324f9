// The week-pack downloader against packs served over loopback HTTPS and from
// a file:// folder, and a delivery service that waits for Wi-Fi.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>

#include "PackFixtures.h"
#include "TlsFixture.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/store/Prefs.h"
#include "services/AssetDeliveryDownload.h"
#include "services/AssetPack.h"
#include "services/PackDownloadService.h"
#include "support/LoopbackServer.h"
#include "support/TestEngine.h"

namespace nf::test {
namespace {

namespace fs = std::filesystem;

// LoadPack takes this type as its song, so weekId is all that it can read from one.
struct FakeSong {
  std::string weekId;
};

TEST(AssetDeliveryProgress, WholePercentCutDown) {
  // The fraction is scaled to percent and the rest dropped: 0.3749 is 37.49 percent and reads 37%.
  EXPECT_EQ(AssetDeliveryDownload::ProgressText(0), "Downloading data...0%");
  EXPECT_EQ(AssetDeliveryDownload::ProgressText(0.3749f), "Downloading data...37%");
  EXPECT_EQ(AssetDeliveryDownload::ProgressText(1), "Downloading data...100%");
}

// Runs a local HTTPS server whose handlers answer from manifest and archives, and points the
// downloader at it through Prefs. The handlers run on server threads while the test body runs on
// the main thread, so a test that edits the packs of a running server takes the mutex.
class AssetDeliveryDownloadTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A skip in SetUp leaves out the test body, but TearDown still runs, so it has to cope with a
    // server that was never started.
    if (!tls.ok()) GTEST_SKIP() << "no test certificate (openssl missing)";
    AddWeek("week6", "vela_glass-garden");
    AddWeek("week7", "tuan_nhip-tim-rong");
    tls.server->Get("/packs/manifest.json", [this](const httplib::Request&, httplib::Response& r) {
      std::lock_guard<std::mutex> lock(mutex);
      r.set_content(manifest.dump(), "application/json");
    });
    // The captured group is the week alone: /packs/week6.tar.gz looks up archives under week6.
    tls.server->Get(R"(/packs/(week\d)\.tar\.gz)", [this](const httplib::Request& q, httplib::Response& r) {
      std::string week = q.matches[1];
      std::vector<std::uint8_t> bytes;
      {
        // The bytes are copied under the lock, which is then released before any nap or sending.
        // Held longer, a slow week would block the manifest and every other archive.
        std::lock_guard<std::mutex> lock(mutex);
        bytes = archives[week];
        ++archiveRequests;
      }
      if (week == slowWeek) tls.Nap(1500);
      // exchange clears the flag as it reads it, so one request is cut and the retry after it is
      // served whole.
      if (cutNext.exchange(false)) {
        // The full size is announced but half the bytes are sent. The provider is then called
        // again with an offset above 0 and refuses, so the client sees a body that ends too soon.
        r.set_content_provider(bytes.size(), "application/gzip",
                               [bytes](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset > 0) return false;  // the connection drops half-way
                                 return sink.write(reinterpret_cast<const char*>(bytes.data()), bytes.size() / 2);
                               });
        return;
      }
      // In pieces, so the progress can be seen rising.
      r.set_content_provider(bytes.size(), "application/gzip",
                             [this, bytes](size_t offset, size_t, httplib::DataSink& sink) {
                               // A 10000 byte archive goes out as 4096, 4096 and 1808 bytes with a
                               // pause before each. The lambda owns a copy of the bytes because it
                               // runs after the handler has returned.
                               size_t n = std::min<size_t>(bytes.size() - offset, 4096);
                               tls.Nap(20);
                               return sink.write(reinterpret_cast<const char*>(bytes.data()) + offset, n);
                             });
    });
    ASSERT_TRUE(tls.Start());
    Prefs::SetString("pack_address", tls.Url("/packs"));
    Prefs::SetString("pack_ca_file", tls.caFile());
  }
  void TearDown() override {
    tls.Stop();
    // These hooks are static and outlive the test. Some hold references to a test's local
    // variables, which must not be called once the test is over.
    AssetDeliveryDownload::serviceFactory = nullptr;
    AssetDeliveryDownload::confirmCellularData = nullptr;
    EngineTest::TearDown();
  }

  // Builds the archive and its manifest entry from the same bytes, so the two agree until a test
  // changes one of them. It takes no lock and therefore has to run before the server starts.
  void AddWeek(const std::string& week, const std::string& song) {
    auto items = StagePack(song);
    // Padding that does not compress, so the download takes several pieces.
    std::string noise;
    for (int i = 0; i < 60000; ++i) noise += static_cast<char>((i * 7919 + i / 13) % 251);
    items.push_back({"maps/" + song + "-noise.bin", noise});
    archives[week] = MakeTarGz(items);
    manifest["packs"][week] = ManifestEntry(week + ".tar.gz", archives[week], items);
  }

  // Counts both callbacks rather than keeping a flag, so that a load which ends twice is noticed.
  struct Outcome {
    int ok = 0, fail = 0;
  };
  // Asks for the instance each time instead of keeping a pointer, because some tests destroy the
  // downloader between cases.
  AssetDeliveryDownload& Downloader() { return *AssetDeliveryDownload::Instance(); }
  // Starts a load and steps the engine until it is done. If texts is given, each change of the
  // status text is added to it, with repeats in a row dropped.
  Outcome Load(const std::string& week, std::vector<std::string>* texts = nullptr) {
    Outcome o;
    Downloader().LoadPack(
        FakeSong{week}, [&] { ++o.ok; }, [&] { ++o.fail; });
    // LoadPack has to clear the previous result before it returns, even if the pack is already on
    // disk; otherwise the wait below would stop at once on the old isDone.
    EXPECT_FALSE(Downloader().isDone);
    EXPECT_EQ(Downloader().weekId, "");
    StepUntil(
        *engine,
        [&] {
          if (texts && (texts->empty() || texts->back() != Downloader().statusText))
            texts->push_back(Downloader().statusText);
          return Downloader().isDone;
        },
        15);
    // Two more frames, so that a second callback arriving late would still be counted.
    Step(2);
    return o;
  }

  TlsServer tls;
  std::mutex mutex;
  nlohmann::json manifest;
  std::map<std::string, std::vector<std::uint8_t>> archives;
  // Counts archive requests, cut ones included, but not requests for the manifest.
  int archiveRequests = 0;
  std::string slowWeek;
  // Atomic because the test sets it on the main thread and a server thread clears it.
  std::atomic<bool> cutNext{false};
};

TEST_F(AssetDeliveryDownloadTest, DownloadsChecksAndUnpacksTheWeekWithRisingProgress) {
  std::vector<std::string> texts;
  Outcome o = Load("week6", &texts);
  EXPECT_EQ(o.ok, 1);
  EXPECT_EQ(o.fail, 0);
  auto& d = Downloader();
  EXPECT_TRUE(d.isDone);
  EXPECT_EQ(d.weekId, "week6");
  ASSERT_NE(d.currentAsset, nullptr);
  EXPECT_TRUE(d.currentAsset->Contains("vela_glass-garden"));
  EXPECT_TRUE(Files::Exists(Paths::dataDir() + "/packs/week6/maps/vela_glass-garden.json"));
  EXPECT_TRUE(Log::Contains("All asset packs loaded"));
  // Several distinct steps between the first and the last text.
  std::vector<std::string> percents;
  // rfind with position 0 is a test for the prefix. It keeps the percentage texts and drops any
  // other status, so the count below measures progress alone.
  for (const auto& t : texts)
    if (t.rfind("Downloading data...", 0) == 0) percents.push_back(t);
  EXPECT_GE(percents.size(), 3u);
  // Nothing half-unpacked is left beside the pack.
  for (const auto& e : fs::directory_iterator(Paths::dataDir() + "/packs"))
    EXPECT_EQ(e.path().filename().string().rfind(".incoming", 0), std::string::npos) << e.path();
}

TEST_F(AssetDeliveryDownloadTest, AnUnpackedPackIsNotDownloadedAgain) {
  EXPECT_EQ(Load("week6").ok, 1);
  EXPECT_EQ(Load("week6").ok, 1);
  // Both loads succeed, yet the server handed out the archive once: the second was met from the
  // unpacked folder.
  EXPECT_EQ(archiveRequests, 1);
}

TEST_F(AssetDeliveryDownloadTest, ANewWeekUnloadsTheOldPack) {
  EXPECT_EQ(Load("week6").ok, 1);
  // The test keeps its own handle to the old pack so that it can look at it after the switch. The
  // pack must report itself unloaded although this handle is still held, so dropping the last
  // reference is not enough.
  auto old = Downloader().currentAsset;
  int unloaded = 0;
  old->onUnload.Add([&] { ++unloaded; });
  EXPECT_EQ(Load("week7").ok, 1);
  EXPECT_EQ(unloaded, 1);
  EXPECT_FALSE(old->loaded());
  EXPECT_EQ(Downloader().weekId, "week7");
}

TEST_F(AssetDeliveryDownloadTest, FailuresEndWithNoPackAndNoWeek) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    const char* error;
  };
  // The order matters because each case leaves its change in place. The hash case needs the server
  // still running, so stopping it comes later, and the last case replaces the address altogether.
  const std::vector<Case> cases = {
      {"week not in the manifest", [] {}, "PackUnavailable"},
      {"archive hash differs",
       [this] {
         std::lock_guard<std::mutex> lock(mutex);
         // Flips one bit and leaves the length and the manifest as they were, so the hash is what
         // gives the damage away.
         archives["week6"][100] ^= 1;
       },
       "HashMismatch"},
      {"server stopped", [this] { tls.Stop(); }, "NetworkError"},
      // Refused before any connection is tried.
      {"plain http to another machine", [] { Prefs::SetString("pack_address", "http://203.0.113.9/packs"); },
       "NetworkError"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The last two cases expect the same error text, so without clearing the log the third case's
    // message would satisfy the fourth.
    Log::ClearCaptured();
    c.setUp();
    // AddWeek never made week9, so the manifest has no entry for it; the other cases fail on a
    // week that is listed.
    Outcome o = Load(std::string(c.name) == "week not in the manifest" ? "week9" : "week6");
    EXPECT_EQ(o.ok, 0);
    EXPECT_EQ(o.fail, 1);
    EXPECT_TRUE(Downloader().isDone);
    EXPECT_EQ(Downloader().weekId, "");
    EXPECT_EQ(Downloader().currentAsset, nullptr);
    EXPECT_TRUE(Log::Contains(std::string(" : ") + c.error)) << c.error;
    EXPECT_FALSE(fs::exists(Paths::dataDir() + "/packs/week6"));
  }
}

// A pack address that redirects is followed only while each hop meets the
// address rule (https, or plain http to this machine; never https to http).
// The other host (127.0.0.2) serves a perfectly good pack: a download that
// ends there fails all the same, and the other host is never asked.
TEST_F(AssetDeliveryDownloadTest, ARedirectIsFollowedOnlyWithinTheAddressRule) {
  LoopbackServer local, other;
  auto serve = [this](httplib::Server& s) {
    s.Get("/packs/manifest.json", [this](const httplib::Request&, httplib::Response& r) {
      std::lock_guard<std::mutex> lock(mutex);
      r.set_content(manifest.dump(), "application/json");
    });
    s.Get(R"(/packs/(week\d\.tar\.gz))", [this](const httplib::Request& q, httplib::Response& r) {
      std::lock_guard<std::mutex> lock(mutex);
      // Here the captured group is the whole file name, so week6.tar.gz is cut to its first five
      // characters to get the key week6.
      const auto& bytes = archives[std::string(q.matches[1]).substr(0, 5)];
      r.set_content(std::string(bytes.begin(), bytes.end()), "application/gzip");
    });
  };
  serve(other.server);
  ASSERT_TRUE(other.Start("127.0.0.2"));
  // Makes a handler that sends the rest of the path on to a new place: /away/manifest.json becomes
  // /packs/manifest.json on the other host. target and status are captured by value because the
  // handler outlives this call.
  auto hop = [](std::function<std::string(const std::string&)> target, int status) {
    return [target, status](const httplib::Request& q, httplib::Response& r) {
      r.set_redirect(target(q.matches[1]), status);
    };
  };
  auto elsewhere = [&](const std::string& name) { return other.Url("/packs/" + name); };
  local.server.Get("/away/(.*)", hop(elsewhere, 302));
  local.server.Get("/away307/(.*)", hop(elsewhere, 307));
  local.server.Get("/to-file/(.*)", hop([](const std::string& n) { return "file:///tmp/" + n; }, 302));
  ASSERT_TRUE(local.Start());
  tls.server->Get("/down/(.*)", hop(elsewhere, 302));
  tls.server->Get("/moved/(.*)", hop([this](const std::string& n) { return tls.Url("/packs/" + n); }, 301));

  // The first hop is acceptable in every case, since it is either https or plain http to this
  // machine. A refusal therefore comes from checking the redirect's target and not the configured
  // address.
  struct Case {
    const char* name;
    std::string address;
    bool loads;
  } cases[] = {
      {"302 to another plain host", local.Url("/away"), false},
      {"307 to another plain host", local.Url("/away307"), false},
      {"https down to plain http", tls.Url("/down"), false},
      {"to a file", local.Url("/to-file"), false},
      {"https to https", tls.Url("/moved"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs::SetString("pack_address", c.address);
    Outcome o = Load("week6");
    EXPECT_EQ(o.ok, c.loads ? 1 : 0);
    EXPECT_EQ(Downloader().weekId, c.loads ? "week6" : "");
    EXPECT_EQ(fs::exists(Paths::dataDir() + "/packs/week6"), c.loads);
    // Clears whatever was unpacked, so that each case has to download and cannot succeed from a
    // folder left by another.
    fs::remove_all(Paths::dataDir() + "/packs");
  }
  EXPECT_EQ(other.requests.load(), 0) << "the other host was asked";
}

TEST_F(AssetDeliveryDownloadTest, AnInterruptedDownloadStartsOverCleanly) {
  cutNext = true;
  Outcome first = Load("week6");
  EXPECT_EQ(first.fail, 1);
  EXPECT_FALSE(fs::exists(Paths::dataDir() + "/packs/week6"));
  Outcome again = Load("week6");
  EXPECT_EQ(again.ok, 1);
  EXPECT_EQ(Downloader().weekId, "week6");
  // One request was cut and one served whole; nothing kept from the first attempt spares the
  // second its request.
  EXPECT_EQ(archiveRequests, 2);
}

TEST_F(AssetDeliveryDownloadTest, ASecondLoadWhileOneRunsLeavesTheStaleOneNoSay) {
  slowWeek = "week6";
  Outcome stale;
  Downloader().LoadPack(
      FakeSong{"week6"}, [&] { ++stale.ok; }, [&] { ++stale.fail; });
  // Lets the first load get under way before the second replaces it.
  Step(10);
  Outcome fresh = Load("week7");
  EXPECT_EQ(fresh.ok, 1);
  // Longer than the 1500 ms the server holds back week6, so its answer has come in by now. The
  // frames after it would deliver a stale callback if there were one.
  tls.Nap(1600);
  Step(20);
  EXPECT_EQ(stale.ok + stale.fail, 0);
  EXPECT_EQ(Downloader().weekId, "week7");
  EXPECT_TRUE(Downloader().currentAsset->Contains("tuan_nhip-tim-rong"));
}

TEST_F(AssetDeliveryDownloadTest, PlaysFromTheBuildsOwnPacksFolderOffline) {
  TempDir build;
  fs::create_directories(build / "assets");
  fs::create_directories(build / "packs");
  Files::WriteText(build / "packs/manifest.json", manifest.dump());
  Files::WriteBytes(build / "packs/week7.tar.gz", archives["week7"]);
  Paths::SetAssetsDir(build / "assets");
  // With no address set, the downloader falls back to the packs folder beside the assets folder.
  // The server is stopped as well, so success can only come from the disk.
  Prefs::DeleteKey("pack_address");
  tls.Stop();
  EXPECT_EQ(PackDownloadService::PackAddress(), "file://" + (build / "packs"));
  EXPECT_EQ(Load("week7").ok, 1);
  EXPECT_TRUE(Downloader().currentAsset->Contains("tuan_nhip-tim-rong"));
}

// The packs the build makes from its own stages load as they are.
TEST_F(AssetDeliveryDownloadTest, TheBuildsPacksMatchTheirManifest) {
  Prefs::DeleteKey("pack_address");
  std::string address = PackDownloadService::PackAddress();
  if (!Files::Exists(address.substr(7) + "/manifest.json")) GTEST_SKIP() << "no packs built at " << address;
  // The week6 song differs from the one the fixture packs, so finding it proves that the build's
  // own pack was loaded.
  for (const auto& [week, song] : {std::pair{"week6", "juno_cotton-comet"}, std::pair{"week7", "tuan_nhip-tim-rong"}}) {
    SCOPED_TRACE(week);
    EXPECT_EQ(Load(week).ok, 1);
    ASSERT_NE(Downloader().currentAsset, nullptr);
    EXPECT_TRUE(Downloader().currentAsset->Contains(song));
  }
}

TEST_F(AssetDeliveryDownloadTest, AMeteredConnectionWaitsForThePlayersConsent) {
  Prefs::SetString("pack_metered", "1");
  // Declining comes first and must leave nothing unpacked and no request made. The accepting round
  // then has to ask again, and its check for zero requests before the answer still holds.
  for (bool accept : {false, true}) {
    SCOPED_TRACE(accept);
    int asked = 0;
    AssetDeliveryDownload::confirmCellularData = [&](std::function<void(bool)> answer) {
      ++asked;
      EXPECT_EQ(archiveRequests, 0);  // nothing downloaded before the answer
      answer(accept);
    };
    Outcome o = Load("week6");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(o.ok, accept ? 1 : 0);
    EXPECT_EQ(archiveRequests, accept ? 1 : 0);
  }
}

// A delivery service that holds its pack until the player allows a download
// without Wi-Fi.
class WifiService : public AssetPackService {
 public:
  struct Request : AssetPackRequest {
    AssetPackStatus s = AssetPackStatus::WaitingForWifi;
    std::shared_ptr<AssetPack> p;
    std::string week;
    AssetPackStatus status() const override { return s; }
    // A fixed quarter while it waits, which the test reads back as 25% in the status text.
    float progress() const override { return s == AssetPackStatus::Completed ? 1.f : 0.25f; }
    AssetPackError error() const override { return AssetPackError::NoError; }
    std::shared_ptr<AssetPack> pack() const override { return p; }
    void OnCellularDataAnswer(bool accepted) override {
      // Declining leaves the request waiting, so the failure the test expects has to come from the
      // downloader itself.
      if (!accepted) return;
      s = AssetPackStatus::Completed;
      // Nothing is read from this path; the test looks at the outcome and the week, not at the
      // contents.
      p = std::make_shared<AssetPack>(week, "/nonexistent");
    }
    void Cancel() override { s = AssetPackStatus::Canceled; }
  };
  std::shared_ptr<AssetPackRequest> RetrieveAssetPackAsync(const std::string& weekId) override {
    auto r = std::make_shared<Request>();
    r->week = weekId;
    return r;
  }
};

TEST_F(AssetDeliveryDownloadTest, WaitingForWifiAsksThePlayerAndDecliningFails) {
  struct Case {
    const char* name;
    bool hasPopup;
    bool accept;
    bool ok;
  };
  for (const Case& c : {Case{"accepted", true, true, true}, Case{"declined", true, false, false},
                        Case{"nobody to ask", false, false, false}}) {
    SCOPED_TRACE(c.name);
    AssetDeliveryDownload::serviceFactory = [] { return std::make_unique<WifiService>(); };
    int asked = 0;
    // Keeps the answer back, so that the waiting state can be checked before the player decides.
    // In the case with no popup it stays empty, and the load must fail without any answer.
    std::function<void(bool)> pending;
    AssetDeliveryDownload::confirmCellularData =
        c.hasPopup ? std::function<void(std::function<void(bool)>)>([&](std::function<void(bool)> answer) {
          ++asked;
          pending = std::move(answer);
        })
                   : nullptr;
    // A fresh downloader for each case picks up the service.
    if (auto* old = AssetDeliveryDownload::Instance()) Object::DestroyImmediate(&old->gameObject());
    Outcome o;
    Downloader().LoadPack(
        FakeSong{"week6"}, [&] { ++o.ok; }, [&] { ++o.fail; });
    Step(5);
    EXPECT_EQ(asked, c.hasPopup ? 1 : 0);
    EXPECT_EQ(Downloader().statusText, "Downloading data...25%");
    if (pending) pending(c.accept);
    Step(5);
    EXPECT_TRUE(Downloader().isDone);
    EXPECT_EQ(o.ok, c.ok ? 1 : 0);
    EXPECT_EQ(o.fail, c.ok ? 0 : 1);
    EXPECT_EQ(Downloader().weekId, c.ok ? "week6" : "");
  }
}

// A delivery service whose pack shows no progress until a moment of the wall
// clock, as a server that is slow to answer; a negative wait never answers.
class LateService : public AssetPackService {
 public:
  explicit LateService(double answerAfter) : answerAfter_(answerAfter) {}
  struct Request : AssetPackRequest {
    std::chrono::steady_clock::time_point answersAt;
    bool never = false;
    bool canceled = false;
    std::string week;
    // Reads the clock on every call, so the state can change between two calls within the same
    // frame.
    bool answered() const { return !never && std::chrono::steady_clock::now() >= answersAt; }
    AssetPackStatus status() const override {
      if (canceled) return AssetPackStatus::Canceled;
      return answered() ? AssetPackStatus::Completed : AssetPackStatus::Downloading;
    }
    // Stays at 0.05 until the answer, so no rise in progress can restart the stall timer.
    float progress() const override { return answered() ? 1.f : 0.05f; }
    AssetPackError error() const override { return canceled ? AssetPackError::Canceled : AssetPackError::NoError; }
    std::shared_ptr<AssetPack> pack() const override {
      return answered() ? std::make_shared<AssetPack>(week, "/nonexistent") : nullptr;
    }
    void OnCellularDataAnswer(bool) override {}
    void Cancel() override { canceled = true; }
  };
  std::shared_ptr<AssetPackRequest> RetrieveAssetPackAsync(const std::string& weekId) override {
    auto r = std::make_shared<Request>();
    r->week = weekId;
    r->never = answerAfter_ < 0;
    // A negative wait is raised to 0 here and relies on the never flag to stay unanswered. The
    // cast is needed because a duration in fractional seconds does not convert by itself to the
    // clock's whole ticks.
    r->answersAt = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                          std::chrono::duration<double>(std::max(0.0, answerAfter_)));
    return r;
  }

 private:
  double answerAfter_;
};

// The stall timer counts the wall clock: frames stepped as fast as the
// machine runs them (thousands while the server thinks) do not make a slow
// answer a stall, and a server that never answers still stalls in time.
TEST_F(AssetDeliveryDownloadTest, AStallIsTimedOnTheWallClockNotInFrames) {
  struct Case {
    const char* name;
    double answerAfter;
    bool ok;
  };
  const float savedStall = AssetDeliveryDownload::stallSeconds;
  // The answer at 0.25 seconds comes inside this limit, and the request that never answers runs
  // past it. The value is static, so the old one is put back at the end for other tests.
  AssetDeliveryDownload::stallSeconds = 0.4f;
  for (const Case& c : {Case{"answers after a quarter of a second", 0.25, true}, Case{"never answers", -1, false}}) {
    SCOPED_TRACE(c.name);
    AssetDeliveryDownload::serviceFactory = [&c] { return std::make_unique<LateService>(c.answerAfter); };
    if (auto* old = AssetDeliveryDownload::Instance()) Object::DestroyImmediate(&old->gameObject());
    Log::ClearCaptured();
    Outcome o;
    // Taken before LoadPack, so the time measured here cannot be shorter than the downloader's own
    // count, and the lower bound checked below holds.
    const auto from = std::chrono::steady_clock::now();
    Downloader().LoadPack(
        FakeSong{"week6"}, [&] { ++o.ok; }, [&] { ++o.fail; });
    // Ends the loop after five seconds, so a stall that is never noticed fails the test instead of
    // hanging it.
    const auto deadline = from + std::chrono::seconds(5);
    while (!Downloader().isDone && std::chrono::steady_clock::now() < deadline) Step();
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    EXPECT_TRUE(Downloader().isDone);
    EXPECT_EQ(o.ok, c.ok ? 1 : 0);
    EXPECT_EQ(o.fail, c.ok ? 0 : 1);
    EXPECT_EQ(Log::Contains(": stalled"), !c.ok);
    if (!c.ok) {
      // A timer that counted frames would give up much sooner, since these frames run without
      // waiting for real time to pass.
      EXPECT_GE(waited, AssetDeliveryDownload::stallSeconds);
    }
  }
  AssetDeliveryDownload::stallSeconds = savedStall;
}

}  // namespace
}  // namespace nf::test
