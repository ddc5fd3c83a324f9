// The force-update check against a scripted HTTPS backend on the loopback.
#include <gtest/gtest.h>

#include <mutex>

#include "TlsFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Screen.h"
#include "engine/services/Analytics.h"
#include "engine/services/Application.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "foundation/GameConst.h"
#include "services/BannerAds.h"
#include "services/FrcUpdt.h"
#include "support/LoopbackServer.h"
#include "support/TestEngine.h"

namespace nf::test {
namespace {

// Runs the force-update check through real HTTPS requests to a local server whose reply each test
// sets. A test sets the reply, spawns the check from its registered template, waits in Settle for
// the exchange to finish, and then looks at the notice button or the recorded requests. The reply
// is shared with the server thread under a mutex. The last list and the running instance are
// static in FrcUpdt, so checks are destroyed before the next one is spawned.
class FrcUpdtTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Skipping here keeps the test body from running, but TearDown still runs, with a server that
    // was never started.
    if (!tls.ok()) GTEST_SKIP() << "no test certificate (openssl missing)";
    tls.server->Post(R"(/callback/.*)", [this](const httplib::Request&, httplib::Response& r) {
      std::lock_guard<std::mutex> lock(mutex);
      r.set_content(reply, "application/json");
    });
    ASSERT_TRUE(tls.Start());
    Prefs::SetString("backend_host", tls.host());
    Prefs::SetString("backend_key", "K1234567890a");
    Prefs::SetString("backend_credential", "gamecred");
    Prefs::SetString("backend_secret", "DummySecretDummySecretDummySecr1");
    Prefs::SetString("backend_ca_file", tls.caFile());
    GameConst::BackendCallsOn = 1;
    FrcUpdt::RegisterTemplate();
    // The list outlives a check and is consulted again when a reply has none, so a leftover could
    // raise a notice in an unrelated test.
    FrcUpdt::listBanner.clear();
    Application::ResetCounters();
  }
  void TearDown() override {
    tls.Stop();
    GameConst::ResetToDefaults();
    Templates::ClearRegistry();
    EngineTest::TearDown();
  }
  void Reply(const std::string& body) {
    std::lock_guard<std::mutex> lock(mutex);
    reply = body;
  }
  FrcUpdt* Spawn() {
    SceneObject* o = Templates::Instantiate(FrcUpdt::kTemplate);
    return o ? o->GetComponent<FrcUpdt>() : nullptr;
  }
  // Both conditions are needed: no request is active before the first one starts either, so the
  // count shows that it reached the server. The count is cumulative, which is why tests clear the
  // record before waiting for another round. A timeout isn't reported here and shows up in the
  // caller's expectations.
  void Settle(size_t requests) {
    // Until the server has answered and the client has taken every answer.
    StepUntil(
        *engine, [&] { return tls.recorded().size() >= requests && WebRequests::Active() == 0; }, 10);
    Step(3);
  }
  std::string Entry(const std::string& gameId) {
    return R"({"list":[{"gameId":")" + gameId + R"(","adsId":"FrcUpdt","url":"https://store.example/new"}]})";
  }

  TlsServer tls;
  std::mutex mutex;
  std::string reply;
};

TEST_F(FrcUpdtTest, AsksOnlyWhenCallsAreOnAndOncePerLiveCheck) {
  Reply("{}");
  for (int callsOn : {0, 1, 2}) {
    SCOPED_TRACE(callsOn);
    GameConst::BackendCallsOn = callsOn;
    tls.ClearRecorded();
    FrcUpdt* a = Spawn();
    FrcUpdt* b = Spawn();  // a second check in the same scene does nothing
    Settle(callsOn > 0 ? 1 : 0);
    // Settle returns as soon as the first request is done, so this leaves time for an unwanted
    // second one to arrive before the count.
    tls.Nap(100);
    Step(5);
    EXPECT_EQ(tls.recorded().size(), callsOn > 0 ? 1u : 0u);
    if (callsOn > 0) {
      EXPECT_EQ(tls.recorded()[0].body,
                R"({"get_banner_ads":true,"gameId":")" + BannerAds::AppGameId() + R"(","adsId":"FrcUpdt"})");
    }
    Object::DestroyImmediate(&a->gameObject());
    Object::DestroyImmediate(&b->gameObject());
    // Must be empty again after both are gone, or the check of the next round would take itself
    // for a second one and not ask.
    EXPECT_FALSE(FrcUpdt::runningInstance);
  }
}

TEST_F(FrcUpdtTest, ThisAppsEntryCoversTheScreenAndEveryTapOpensTheLink) {
  Reply(Entry(BannerAds::AppGameId()));
  FrcUpdt* check = Spawn();
  Settle(1);
  ASSERT_TRUE(check->noticeButton);
  auto* canvas = check->GetComponentInChildren<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortingOrder, 100);
  EXPECT_TRUE(Log::Contains("Force update {\"gameId\""));
  // Taps anywhere land on the notice.
  for (Vec2 p : {Vec2{2, 2}, Vec2{Screen::width() / 2.f, Screen::height() / 2.f},
                 Vec2{Screen::width() - 2.f, Screen::height() - 2.f}})
    EXPECT_EQ(Canvas::RaycastAll(p).empty() ? nullptr : &Canvas::RaycastAll(p).front()->gameObject(),
              &check->noticeButton->gameObject());
  // Tapped twice on purpose: the notice stays usable after the first tap, and each tap opens the
  // link and is logged.
  check->noticeButton->onClick.Invoke();
  check->noticeButton->onClick.Invoke();
  EXPECT_EQ(Application::openedUrls(),
            (std::vector<std::string>{"https://store.example/new", "https://store.example/new"}));
  int clicks = 0;
  for (const auto& e : Analytics::Recorded())
    if (e.dump().find("BannerAds:Click-FrcUpdt") != std::string::npos) ++clicks;
  EXPECT_EQ(clicks, 2);
}

TEST_F(FrcUpdtTest, OtherAppsEntriesAndEmptyRepliesShowNothing) {
  // The other app's entry comes first, so a list kept from it still names another app when the
  // later replies bring none.
  for (const std::string& body : {Entry("com.other.game.Android"), std::string("{}"), std::string("No have function"),
                                  std::string(""), std::string("<html>oops</html>")}) {
    SCOPED_TRACE(body);
    Reply(body);
    tls.ClearRecorded();
    FrcUpdt* check = Spawn();
    Settle(1);
    EXPECT_FALSE(check->noticeButton);
    Object::DestroyImmediate(&check->gameObject());
  }
}

TEST_F(FrcUpdtTest, AReplyWithoutAListChecksTheLastList) {
  Reply(Entry(BannerAds::AppGameId()));
  FrcUpdt* first = Spawn();
  Settle(1);
  Object::DestroyImmediate(&first->gameObject());
  Reply(R"({"other":1})");
  tls.ClearRecorded();
  FrcUpdt* second = Spawn();
  Settle(1);
  EXPECT_TRUE(second->noticeButton);
}

TEST_F(FrcUpdtTest, AReplyAfterTheSceneChangedReachesNobody) {
  Reply(Entry(BannerAds::AppGameId()));
  FrcUpdt* check = Spawn();
  Step();
  Object::DestroyImmediate(&check->gameObject());
  tls.Nap(300);
  Step(30);
  // SetUp emptied the list, so this shows that the late reply wasn't even stored for a later
  // check.
  EXPECT_TRUE(FrcUpdt::listBanner.empty());
  EXPECT_FALSE(FrcUpdt::runningInstance);
}

}  // namespace
}  // namespace nf::test
