/*
 * Sends web requests to servers on the loopback interface and checks the result, status, error
 * text and body each one ends with. The fixture sets up the routes and starts the server; the
 * server answers on its own thread while the test steps the engine until the request is done,
 * which is what Run() wraps up. Handlers and test share the `stopping` flag, which TearDown()
 * raises before it stops the server. The TLS test stands apart, with its own certificate, server
 * and engine.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "support/LoopbackServer.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

using test::LoopbackServer;
using test::RedirectTo;
using test::StepUntil;
using Result = WebRequest::Result;

class WebRequestTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto& s = server.server;
    s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Song", "tutorial");
      res.set_content("hello world", "text/plain");
    });
    // The answer joins the content type and the body with a bar, so one comparison checks both.
    s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    // The number in the path becomes the status. A body goes with it, so an error page is there to
    // be mistaken for content.
    s.Get("/status/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("error page", "text/plain");
    });
    // Takes about a second, 100 naps of 10 ms, unless `stopping` is raised; then it leaves at the
    // next nap. Tests use it as a transfer that is still running when they time out, abort or shut
    // down.
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      for (int i = 0; i < 100 && !stopping; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      res.set_content("late", "text/plain");
    });
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(5000, 'x'), "text/plain");
    });
    // Sends the same 5000 bytes as /big but without a Content-Length, so a size cap can be noticed
    // only while the data arrives.
    s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
        std::string part(1000, 'y');
        for (int i = 0; i < 5; ++i) sink.write(part.data(), part.size());
        sink.done();
        return true;
      });
    });
    // The target address is built when a request comes in, which is after Start() has run.
    s.Get("/redirect",
          [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(server.Url("/hello")); });
    s.Get("/to-file", RedirectTo("file:///etc/hostname"));
    ASSERT_TRUE(server.Start());
  }
  void TearDown() override {
    // The flag goes up before the server stops, so a /slow handler still running ends within about
    // 10 ms and does not use up its full second.
    stopping = true;
    server.Stop();
    EngineTest::TearDown();
  }

  // Returns its argument, so a test can build, send and await a request in one expression. If the
  // wait gives up, the test is marked as failed but goes on, and the request returned may be
  // unfinished.
  std::shared_ptr<WebRequest> Run(std::shared_ptr<WebRequest> r) {
    r->Send();
    EXPECT_TRUE(StepUntil(*engine, [&] { return r->isDone(); })) << r->url;
    return r;
  }

  LoopbackServer server;
  // Atomic because the test's thread writes it while a server thread reads it.
  std::atomic<bool> stopping{false};
};

TEST_F(WebRequestTest, GetReturnsBodyStatusAndHeaders) {
  auto r = Run(WebRequest::Get(server.Url("/hello")));
  EXPECT_EQ(r->result(), Result::Success);
  EXPECT_TRUE(r->succeeded());
  EXPECT_EQ(r->responseCode(), 200);
  EXPECT_EQ(r->text(), "hello world");
  // The server sent "X-Song"; header names are looked up without regard to case.
  EXPECT_EQ(r->GetResponseHeader("x-song"), "tutorial");
  EXPECT_EQ(r->error(), "");
  EXPECT_FLOAT_EQ(r->progress(), 1.0f);
}

TEST_F(WebRequestTest, PostSendsJsonBody) {
  auto r = Run(WebRequest::PostJson(server.Url("/echo"), R"({"get_banner_ads":true})"));
  ASSERT_TRUE(r->succeeded()) << r->error();
  EXPECT_EQ(r->text(), R"(application/json|{"get_banner_ads":true})");
}

TEST_F(WebRequestTest, FollowsRedirectAndKeepsFinalHeaders) {
  auto r = Run(WebRequest::Get(server.Url("/redirect")));
  ASSERT_TRUE(r->succeeded()) << r->error();
  EXPECT_EQ(r->text(), "hello world");
  // Location belonged to the 302 answer. Only the headers of the last response are kept.
  EXPECT_EQ(r->GetResponseHeader("Location"), "");
  EXPECT_EQ(r->GetResponseHeader("X-Song"), "tutorial");
}

// Every way a request can go wrong ends as a failure with a reason, never as content.
TEST_F(WebRequestTest, FailuresAreReportedNotServedAsContent) {
  // `make` is a function so that each request is created when its turn comes, with its own limits
  // set. `status` is 0 where no response arrived at all.
  struct Case {
    const char* name;
    std::function<std::shared_ptr<WebRequest>()> make;
    Result result;
    long status;
  };
  std::vector<Case> cases = {
      {"404", [&] { return WebRequest::Get(server.Url("/status/404")); }, Result::ProtocolError, 404},
      {"500", [&] { return WebRequest::Get(server.Url("/status/500")); }, Result::ProtocolError, 500},
      {"timeout",
       [&] {
         auto r = WebRequest::Get(server.Url("/slow"));
         // Well below the second /slow needs, so the timeout strikes before any response and the
         // status stays 0.
         r->timeoutMs = 150;
         return r;
       },
       Result::ConnectionError, 0},
      {"refused", [] { return WebRequest::Get("http://127.0.0.1:1/x"); }, Result::ConnectionError, 0},
      {"body over cap (length known)",
       [&] {
         auto r = WebRequest::Get(server.Url("/big"));
         // The body has 5000 bytes. The status line was already read, so 200 is kept, yet the
         // result is a failure and the body is dropped.
         r->maxBodyBytes = 1000;
         return r;
       },
       Result::DataProcessingError, 200},
      {"body over cap (chunked)",
       [&] {
         auto r = WebRequest::Get(server.Url("/big-chunked"));
         r->maxBodyBytes = 1000;
         return r;
       },
       Result::DataProcessingError, 200},
      {"file scheme", [] { return WebRequest::Get("file:///etc/hostname"); }, Result::ConnectionError, 0},
      {"redirect to file", [&] { return WebRequest::Get(server.Url("/to-file")); }, Result::ConnectionError, 302},
      {"redirect not to be followed",
       [&] {
         auto r = WebRequest::Get(server.Url("/redirect"));
         // With no redirects allowed, the 302 is itself the final answer and counts as a protocol
         // error. In the case above the redirect was tried and its target refused, which is a
         // connection error with the same status.
         r->maxRedirects = 0;
         return r;
       },
       Result::ProtocolError, 302},
      {"empty address", [] { return WebRequest::Get(""); }, Result::ConnectionError, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto start = std::chrono::steady_clock::now();
    auto r = Run(c.make());
    EXPECT_EQ(r->result(), c.result);
    EXPECT_FALSE(r->succeeded());
    EXPECT_EQ(r->responseCode(), c.status);
    EXPECT_NE(r->error(), "");
    // After a protocol error the server's page may still be there to read, so the empty body is
    // demanded of the other failures.
    if (c.result != Result::ProtocolError) {
      EXPECT_TRUE(r->data().empty());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  }
}

// Each hop of a redirect must be an address the first could have been:
// plain http goes only to this machine (127.0.0.2 stands for another host),
// a request with a body is never sent on, and the hops are counted.
TEST_F(WebRequestTest, RedirectHopsMeetTheFirstAddressesRule) {
  LoopbackServer other;
  // Answers every path, for GET and POST alike, so a hop that was wrongly followed would succeed
  // and be counted in `other.requests`.
  other.server.Get("/.*",
                   [](const httplib::Request&, httplib::Response& res) { res.set_content("elsewhere", "text/plain"); });
  other.server.Post(
      "/.*", [](const httplib::Request&, httplib::Response& res) { res.set_content("elsewhere", "text/plain"); });
  ASSERT_TRUE(other.Start("127.0.0.2"));
  auto& s = server.server;
  s.Get("/away-302", RedirectTo(other.Url("/x"), 302));
  // A 307 asks the client to repeat the request with its method and body unchanged, which is why
  // the POST cases use it.
  s.Get("/away-307", RedirectTo(other.Url("/x"), 307));
  s.Post("/post-away-307", RedirectTo(other.Url("/x"), 307));
  s.Post("/post-home-307", RedirectTo(server.Url("/echo"), 307));
  s.Get("/localhost", RedirectTo("http://localhost:" + std::to_string(server.port()) + "/hello", 301));
  // Each hop points to the next number without end, /hop/0 to /hop/1 and so on, so the request
  // stops only at its own limit on redirects.
  s.Get("/hop/(\\d+)", [this](const httplib::Request& req, httplib::Response& res) {
    res.set_redirect(server.Url("/hop/" + std::to_string(std::stoi(req.matches[1]) + 1)));
  });

  struct Case {
    const char* name;
    std::function<std::shared_ptr<WebRequest>()> make;
    bool followed;
  } cases[] = {
      {"302 to another plain host", [&] { return WebRequest::Get(server.Url("/away-302")); }, false},
      {"307 to another plain host", [&] { return WebRequest::Get(server.Url("/away-307")); }, false},
      {"307 of a post to another host", [&] { return WebRequest::PostJson(server.Url("/post-away-307"), "{}"); },
       false},
      {"307 of a post to the same host", [&] { return WebRequest::PostJson(server.Url("/post-home-307"), "{}"); },
       false},
      {"a hop too many", [&] { return WebRequest::Get(server.Url("/hop/0")); }, false},
      {"to localhost", [&] { return WebRequest::Get(server.Url("/localhost")); }, true},
      {"on the same host", [&] { return WebRequest::Get(server.Url("/redirect")); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = Run(c.make());
    EXPECT_EQ(r->succeeded(), c.followed) << r->error();
    if (!c.followed) {
      EXPECT_TRUE(r->data().empty()) << "a redirect's page is no answer";
      // The message has to name the redirect, which tells this refusal from a plain failure to
      // connect.
      EXPECT_NE(r->error().find("redirect"), std::string::npos) << r->error();
    }
  }
  // A refused hop must not even reach the other server; a failed result alone would not prove
  // that.
  EXPECT_EQ(other.requests.load(), 0) << "the other host was asked";
}

TEST(WebRequestAddressTest, SecureOrThisMachineAsLibcurlReadsIt) {
  const std::pair<const char*, bool> cases[] = {
      {"https://example.org/list.json", true},
      {"HTTPS://example.org/", true},
      {"http://127.0.0.1:8080/packs", true},
      {"http://localhost/x", true},
      {"http://LocalHost:9/x", true},
      {"http://[::1]:9/x", true},
      {"http://example.org/x", false},
      {"http://127.0.0.2/x", false},
      {"http://127.0.0.1:80@example.org/x", false},  // the host is after the "@"
      {"http://localhost.example.org/x", false},
      {"https://", false},
      {"file:///etc/hostname", false},
      {"ftp://127.0.0.1/x", false},
      {"", false},
  };
  for (const auto& [url, ok] : cases) EXPECT_EQ(WebRequest::IsSecureOrLocal(url), ok) << url;
}

TEST_F(WebRequestTest, TimeoutNamesItselfInTheError) {
  auto r = WebRequest::Get(server.Url("/slow"));
  r->timeoutMs = 100;
  Run(r);
  // A timeout and a refused connection both end as ConnectionError, so the text is what tells them
  // apart.
  EXPECT_NE(r->error().find("timeout"), std::string::npos) << r->error();
}

// Headless, the second the server takes to answer is about a second of game
// time, not the thousands of frames the machine could run meanwhile.
TEST_F(WebRequestTest, HeadlessFramesKeepPaceWithATransfer) {
  auto r = WebRequest::Get(server.Url("/slow"));
  // Run() goes on until something quits the engine, so the end of the transfer does it.
  r->completed.Add([](AsyncOperation&) { Engine::Quit(); });
  r->Send();
  const double game0 = Time::time();
  const auto wall0 = std::chrono::steady_clock::now();
  engine->Run();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  const double game = Time::time() - game0;
  ASSERT_TRUE(r->succeeded()) << r->error();
  EXPECT_GE(wall, 0.9);
  // Game time may lead the wall clock by 0.05 s at most. It may lag further, because a slow frame
  // still moves the game by one fixed step; hence the looser lower bound.
  EXPECT_LE(game, wall + 0.05);
  EXPECT_GE(game, 0.5 * wall);
}

// The TLS handshake fails against a server that speaks plain HTTP, and the request must not fall
// back to it.
TEST_F(WebRequestTest, HttpsRefusesAPlainServer) {
  auto r = Run(WebRequest::Get("https://127.0.0.1:" + std::to_string(server.port()) + "/hello"));
  EXPECT_EQ(r->result(), Result::ConnectionError);
  EXPECT_TRUE(r->data().empty());
}

// A refused address finishes on a later frame, so `completed` set after Send still fires once.
TEST_F(WebRequestTest, CompletedFiresOnceAfterSendReturns) {
  // One address needs a real transfer and the other is refused outright. Both must still be
  // unfinished right after Send(), or a callback added next would come too late.
  for (std::string url : {server.Url("/hello"), std::string("ftp://127.0.0.1/x")}) {
    SCOPED_TRACE(url);
    auto r = WebRequest::Get(url);
    r->Send();
    EXPECT_FALSE(r->isDone());
    int calls = 0;
    r->completed.Add([&](AsyncOperation&) { ++calls; });
    ASSERT_TRUE(StepUntil(*engine, [&] { return r->isDone(); }));
    // Extra frames after the end would expose a second call.
    Step(3);
    EXPECT_EQ(calls, 1);
  }
}

// Fetches the same address twice in a coroutine and writes `out` once both are done, so a
// non-empty `out` means the whole task has finished. The string is shared with the test, which can
// read it whatever happens to the component.
struct Fetcher : Component {
  std::string url;
  std::shared_ptr<std::string> out;
  void Start() override { StartCoroutine(Fetch()); }
  Task Fetch() {
    auto r = WebRequest::Get(url)->Send();
    co_await WaitForAsync(r);
    // A second request started from inside a task that just resumed.
    auto again = WebRequest::Get(url)->Send();
    co_await WaitForAsync(again);
    *out = r->text() + "+" + again->text();
  }
};

TEST_F(WebRequestTest, TaskAwaitsRequestsOneAfterAnother) {
  auto out = std::make_shared<std::string>();
  auto* f = SceneObject::Create("fetcher")->AddComponent<Fetcher>();
  // The fields are filled in after AddComponent(), so Start() must not run before the first step;
  // otherwise the task would begin with an empty address.
  f->url = server.Url("/hello");
  f->out = out;
  ASSERT_TRUE(StepUntil(*engine, [&] { return !out->empty(); }));
  EXPECT_EQ(*out, "hello world+hello world");
}

TEST_F(WebRequestTest, AbortEndsARunningTransfer) {
  auto r = WebRequest::Get(server.Url("/slow"))->Send();
  // Lets the transfer get under way, so Abort() meets a running request and not one just queued.
  Step(2);
  r->Abort();
  ASSERT_TRUE(StepUntil(
      *engine, [&] { return r->isDone(); }, 1));
  EXPECT_EQ(r->result(), Result::Aborted);
  // The aborted request must also have left the list of active ones.
  EXPECT_EQ(WebRequests::Active(), 0u);
}

TEST_F(WebRequestTest, ShutdownWithTransferInFlightAbortsQuietly) {
  auto r = WebRequest::Get(server.Url("/slow"))->Send();
  bool called = false;
  r->completed.Add([&](AsyncOperation&) { called = true; });
  Step(2);
  // Destroying the engine in mid-transfer ends the request as aborted. The test still holds `r`
  // and can read its result, but `completed` must not fire during the shutdown.
  engine.reset();
  EXPECT_TRUE(r->isDone());
  EXPECT_EQ(r->result(), Result::Aborted);
  EXPECT_FALSE(called);
  EXPECT_EQ(WebRequests::Active(), 0u);
}

// A self-signed server is refused unless its certificate is trusted explicitly:
// verification is never switched off.
TEST(WebRequestTls, VerifiesThePeerCertificate) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // files.
  auto dir = std::filesystem::temp_directory_path() / ("nf-tls-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
  // The address is listed as a subjectAltName because the request names the host by IP, and the
  // certificate must match it. The key is left unencrypted (-nodes) so that the server can load it
  // without a passphrase.
  std::string cmd =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
      "-addext subjectAltName=IP:127.0.0.1 -keyout " +
      key + " -out " + cert + " >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "openssl not available";

  httplib::SSLServer tls(cert.c_str(), key.c_str());
  // One request per connection, so no idle keep-alive connection is left open when the server
  // stops.
  tls.set_keep_alive_max_count(1);
  tls.Get("/secure", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
  int port = tls.bind_to_any_port("127.0.0.1");
  // Binding came first, so the port is already known here. Listening blocks until stop(), hence
  // the thread of its own.
  std::thread serving([&] { tls.listen_after_bind(); });
  while (!tls.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));

  EngineConfig config;
  config.headless = true;
  Engine engine(config);
  ASSERT_TRUE(engine.Init());
  std::string url = "https://127.0.0.1:" + std::to_string(port) + "/secure";
  auto untrusted = WebRequest::Get(url)->Send();
  auto trusted = WebRequest::Get(url);
  // The two requests differ only in this file and run side by side, so the test also shows that a
  // certificate given to one request does not carry over to the other.
  trusted->caFile = cert;
  trusted->Send();
  EXPECT_TRUE(StepUntil(engine, [&] { return untrusted->isDone() && trusted->isDone(); }));
  EXPECT_EQ(untrusted->result(), Result::ConnectionError);
  EXPECT_TRUE(untrusted->data().empty());
  EXPECT_TRUE(trusted->succeeded()) << trusted->error();
  EXPECT_EQ(trusted->text(), "secret");

  // The client side goes first, then the server. The thread must be joined before it goes out of
  // scope, since destroying a joinable std::thread ends the program, and the certificate files are
  // removed last.
  engine.Shutdown();
  tls.stop();
  serving.join();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace nf
