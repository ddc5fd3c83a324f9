// The network monitor against a ping route on the loopback and a closed port.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "TlsFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/net/WebRequest.h"
#include "services/NetworkConnectionStatus.h"
#include "support/LoopbackServer.h"
#include "support/TestEngine.h"

namespace nf::test {
namespace {

class NetworkConnectionStatusTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    server.server.Get("/ping", [this](const httplib::Request&, httplib::Response& r) {
      ++pings;
      r.set_content("ok", "text/plain");
    });
    ASSERT_TRUE(server.Start());
    // Nothing listens on this port, so a ping to it is refused at once and does not have to run
    // into a timeout.
    closedUrl = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/ping";
    monitor = SceneObject::Create("net")->AddComponent<NetworkConnectionStatus>();
    monitor->checkNetworkTime = 5;
    monitor->checkNetworkCount = 3;
  }
  void TearDown() override {
    // The switch is static and outlives the monitor, so it is turned off here; otherwise the next
    // test would start with checking already on.
    NetworkConnectionStatus::setActive(false);
    server.Stop();
    EngineTest::TearDown();
  }
  // Steps through one interval and until the fetch it started has ended.
  void OneInterval() {
    // 302 frames: at 60 frames a second that is the 5 second interval set in SetUp plus two frames
    // to spare, too short for a second interval to pass.
    Step(5 * 60 + 2);
    StepUntil(
        *engine, [&] { return WebRequests::Active() == 0; }, 5);
    Step(2);
  }

  LoopbackServer server;
  std::string closedUrl;
  NetworkConnectionStatus* monitor = nullptr;
  std::atomic<int> pings{0};
};

TEST_F(NetworkConnectionStatusTest, OffFetchesNothing) {
  monitor->checkNetworkURL = server.Url("/ping");
  // 1200 frames cover four intervals, so a monitor that ignored the switch would have sent pings
  // by now.
  Step(20 * 60);
  EXPECT_EQ(pings, 0);
  EXPECT_TRUE(monitor->isConnected);
  EXPECT_EQ(NetworkConnectionStatus::ins, monitor);
}

TEST_F(NetworkConnectionStatusTest, OfflineAfterTheThirdFailureOnlineAfterOneSuccess) {
  monitor->checkNetworkURL = closedUrl;
  NetworkConnectionStatus::setActive(true);
  for (int failures = 1; failures <= 3; ++failures) {
    OneInterval();
    EXPECT_EQ(monitor->numberError, failures);
    // With checkNetworkCount at 3, failures 1 and 2 leave the state connected and the third turns
    // it off.
    EXPECT_EQ(monitor->isConnected, failures < 3) << failures;
  }
  EXPECT_TRUE(Log::Contains("CHECKED NETWORK ERROR :: PING URL " + closedUrl));
  monitor->checkNetworkURL = server.Url("/ping");
  OneInterval();
  EXPECT_EQ(pings, 1);
  EXPECT_EQ(monitor->numberError, 0);
  EXPECT_TRUE(monitor->isConnected);
}

TEST_F(NetworkConnectionStatusTest, OneShotCheckReportsEachWay) {
  std::vector<bool> answers;
  monitor->checkNetworkURL = server.Url("/ping");
  monitor->checkNetwork([&](bool ok) { answers.push_back(ok); });
  // The address changes while the first check may still be running, so each check has to use the
  // address that was set when it was started.
  monitor->checkNetworkURL = closedUrl;
  monitor->checkNetwork([&](bool ok) { answers.push_back(ok); });
  monitor->checkNetworkURL = server.Url("/missing");
  monitor->checkNetwork([&](bool ok) { answers.push_back(ok); });
  EXPECT_TRUE(StepUntil(*engine, [&] { return answers.size() == 3; }));
  // The three answers can arrive in any order. Sorting puts false before true; the refused
  // connection and the 404 are the two false ones.
  std::sort(answers.begin(), answers.end());
  EXPECT_EQ(answers, (std::vector<bool>{false, false, true}));
}

}  // namespace
}  // namespace nf::test
