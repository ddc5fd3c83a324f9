// The backend transport against a real HTTPS server on the loopback: the exact
// request, the backup switch, and every way a server can fail.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <thread>

#include "TlsFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/net/WebRequest.h"
#include "engine/store/Prefs.h"
#include "services/BackendSettings.h"
#include "services/GSRestAPI.h"
#include "support/LoopbackServer.h"
#include "support/TestEngine.h"

namespace nf::test {
namespace {

// The value sits in the request path, where the routes match it with \w+, so it may hold only
// letters, digits and underscores. ExpectSecretNeverLogged searches the log for exactly this text,
// so it must not be something an ordinary log line could contain.
constexpr const char* kSecret = "S3cr3tS3cr3tS3cr3tS3cr3tS3cr3t12";

// Settings for a client of the test server. With them a POST goes to
// /callback/K1234567890a/gamecred/ followed by kSecret, which is the path the echo route in SetUp
// matches.
BackendSettings Dummy(const std::string& host, const std::string& caFile) {
  BackendSettings s;
  s.host = host;
  s.api_key = "K1234567890a";
  s.credential = "gamecred";
  s.credential_secret = kSecret;
  s.caFile = caFile;
  return s;
}

// Counts calls instead of keeping flags, so a callback that runs twice, or a reply followed by a
// failure, shows up in the numbers. done() turns true at the first call of either kind.
struct Outcome {
  int replies = 0, fails = 0;
  std::string text;
  long status = 0;
  bool done() const { return replies + fails > 0; }
};

class GSRestAPITest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A skip here leaves SetUp before the routes and the client exist, and the test body does not
    // run. TearDown still does, so tls.Stop() is then called without a Start().
    if (!tls.ok()) GTEST_SKIP() << "no test certificate (openssl missing)";
    auto& s = *tls.server;
    // Wraps the body it received without parsing it: {"a":1} comes back as {"echo":{"a":1}}. The
    // reply text therefore proves what the server got.
    s.Post(R"(/callback/\w+/gamecred/\w+)", [](const httplib::Request& q, httplib::Response& r) {
      r.set_content("{\"echo\":" + q.body + "}", "application/json");
    });
    s.Get("/backup/ads_master.json", [](const httplib::Request& q, httplib::Response& r) {
      (void)q;
      r.set_content("backup", "application/json");
    });
    s.Post(R"(/callback/\w+/empty404/\w+)", [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
    s.Post(R"(/callback/\w+/boom/\w+)", [](const httplib::Request&, httplib::Response& r) {
      r.status = 500;
      r.set_content("<html>Internal error</html>", "text/html");
    });
    s.Post(R"(/callback/\w+/nonjson/\w+)",
           [](const httplib::Request&, httplib::Response& r) { r.set_content("Service Unavailable", "text/plain"); });
    s.Post(R"(/callback/\w+/cut/\w+)", [](const httplib::Request&, httplib::Response& r) {
      // The length announced to the client is 1000 bytes. The first call has offset 0 and writes
      // 500 of them; the next has offset 500 and returns false, which makes httplib give up the
      // response.
      r.set_content_provider(1000, "application/json", [](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset > 0) return false;  // half of the promised bytes, then the connection drops
        std::string half(500, ' ');
        return sink.write(half.data(), half.size());
      });
    });
    s.Post(R"(/callback/\w+/drip/\w+)", [this](const httplib::Request&, httplib::Response& r) {
      r.set_chunked_content_provider("application/json", [this](size_t, httplib::DataSink& sink) {
        // Data keeps trickling in, so a limit on silence between bytes would not end this
        // transfer; the client's limit has to cover the whole request. The check of stopping lets
        // the server thread leave the endless body when the test ends.
        tls.Nap(1000);
        return !tls.stopping && sink.write("{", 1);
      });
    });
    s.Post(R"(/callback/\w+/huge/\w+)", [this](const httplib::Request&, httplib::Response& r) {
      // 104857600 bytes, sent as 1600 chunks of 64 KiB. The single static chunk is reused, so the
      // server never holds the whole body in memory, and since the total is a multiple of the
      // chunk size the last write ends exactly on it.
      const size_t total = 100u << 20;
      r.set_content_provider(total, "application/json", [this](size_t offset, size_t, httplib::DataSink& sink) {
        static const std::string chunk(64 * 1024, 'x');
        (void)offset;
        return !tls.stopping && sink.write(chunk.data(), chunk.size());
      });
    });
    ASSERT_TRUE(tls.Start());
    // The component lives on its scene object and the fixture keeps just a plain pointer. A test
    // that destroys the object must not use client afterwards.
    client = SceneObject::Create("GSRestAPI")->AddComponent<GSRestAPI>();
    client->ApplySettings(Dummy(tls.host(), tls.caFile()));
    client->backupServerUrl = tls.Url("/backup");
    // Drops what the setup logged, so the log checks in a test see lines from that test alone.
    Log::ClearCaptured();
  }
  void TearDown() override {
    // The drip and huge handlers read tls through this fixture, so the server has to be stopped
    // while the fixture still exists.
    tls.Stop();
    EngineTest::TearDown();
  }

  // Starts one request and steps the engine until a callback has run or the time is up. If neither
  // callback comes, both counts stay 0, so a test that expects one call fails instead of hanging.
  Outcome Send(GSRestAPI& c, const std::string& json, const std::string& backup = "", double seconds = 5) {
    Outcome o;
    c.GetRequest(
        json,
        [&o](const std::string& text, long status) {
          ++o.replies;
          o.text = text;
          o.status = status;
        },
        [&o] { ++o.fails; }, backup);
    StepUntil(
        *engine, [&] { return o.done(); }, seconds);
    Step(3);  // a second callback would show here
    return o;
  }

  // Looks through the lines captured since the last ClearCaptured, so it has to be called before
  // the log is cleared again. The offending line is printed when the check fails.
  void ExpectSecretNeverLogged() {
    for (const auto& line : Log::Captured()) EXPECT_EQ(line.text.find(kSecret), std::string::npos) << line.text;
  }

  TlsServer tls;
  GSRestAPI* client = nullptr;
};

TEST_F(GSRestAPITest, PostsTheJsonToTheCallbackAddress) {
  Outcome o = Send(*client, R"({"get_banner_ads":true})");
  EXPECT_EQ(o.replies, 1);
  EXPECT_EQ(o.fails, 0);
  EXPECT_EQ(o.status, 200);
  EXPECT_EQ(o.text, R"({"echo":{"get_banner_ads":true}})");
  auto rec = tls.recorded();
  // An ASSERT, because rec[0] below would read past the end of an empty list. The count also shows
  // that the request was sent once.
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec[0].method, "POST");
  EXPECT_EQ(rec[0].path, std::string("/callback/K1234567890a/gamecred/") + kSecret);
  EXPECT_EQ(rec[0].contentType, "application/json;charset=utf-8");
  ExpectSecretNeverLogged();
}

// The GET needs both the switch and a file name. The switch is set on the client and stays on for
// the rest of the test, so the later request without a name shows the fallback.
TEST_F(GSRestAPITest, BackupSwitchFetchesTheNamedFileWithTheSameBody) {
  client->isUseBackupServer = true;
  Outcome backup = Send(*client, R"({"a":1})", "ads_master.json");
  EXPECT_EQ(backup.text, "backup");
  // The test server drops bodies of GET requests, so the body is checked on the request itself.
  auto built = client->BuildRequest(R"({"a":1})", "ads_master.json");
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->method, "GET");
  EXPECT_EQ(built->body, R"({"a":1})");
  // With the switch still on, an empty file name goes to the callback address as a POST, which the
  // echoed body confirms.
  Outcome unnamed = Send(*client, R"({"b":2})", "");
  EXPECT_EQ(unnamed.text, R"({"echo":{"b":2}})");
  auto rec = tls.recorded();
  // Two and not three: BuildRequest above makes a request object without sending it.
  ASSERT_EQ(rec.size(), 2u);
  EXPECT_EQ(rec[0].method, "GET");
  EXPECT_EQ(rec[0].path, "/backup/ads_master.json");
  EXPECT_EQ(rec[0].contentType, "application/json;charset=utf-8");
  EXPECT_EQ(rec[1].method, "POST");
}

// Every failing server: only an answer reaches the reply callback (with its
// status, an error page included); no answer, a cut answer, a timeout or an
// oversized answer fails. The credential name picks the server's behaviour.
// The test server above drops the body of a GET, so a bare socket reads what
// is really sent to the backup server.
TEST_F(GSRestAPITest, TheBackupGetCarriesItsBodyOnTheWire) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0, so bind takes a free one chosen by the system. getsockname then writes the
  // real port back into a, from which the client's address is built below.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len), 0);
  // Listening starts before the client sends, so the connection waits in the queue even if the
  // reader thread has not reached accept yet.
  ASSERT_EQ(::listen(fd, 1), 0);
  timeval limit{5, 0};  // a failing client must not hang the test
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  // Written by the reader thread and read here only after join, so it needs no lock.
  std::string seen;
  std::thread reader([&] {
    int c = ::accept(fd, nullptr, nullptr);
    // The receive limit on the listening socket also ends a waiting accept on Linux, after 5
    // seconds. The thread then returns and join does not block for good.
    if (c < 0) return;
    ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    char buf[4096];
    // Headers and body may arrive in separate pieces, so reading goes on until the body text has
    // been seen. A closed connection or a timeout gives n <= 0 and ends the loop early.
    for (int i = 0; i < 50 && seen.find("{\"a\":1}") == std::string::npos; ++i) {
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      seen.append(buf, static_cast<size_t>(n));
    }
    // The announced length of 2 matches "ok". The send below passes sizeof reply - 1 to leave out
    // the terminating zero byte of the array.
    const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    ::send(c, reply, sizeof reply - 1, 0);
    ::close(c);
  });
  client->isUseBackupServer = true;
  // The address has no trailing slash, yet the request line expected below is /ads_master.json, so
  // the client has to put the slash between address and file name.
  client->backupServerUrl = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port));
  Outcome o = Send(*client, R"({"a":1})", "ads_master.json");
  reader.join();
  ::close(fd);
  EXPECT_EQ(o.text, "ok");
  // rfind with start position 0 can match only at the very beginning, so this checks that the
  // request starts with this line.
  EXPECT_EQ(seen.rfind("GET /ads_master.json HTTP/1.1\r\n", 0), 0u) << seen;
  EXPECT_NE(seen.find("Content-Type: application/json;charset=utf-8\r\n"), std::string::npos);
  // The blank line ends the headers. The body must follow it directly, which would not hold for a
  // chunked body with its size line in between.
  EXPECT_NE(seen.find("\r\n\r\n{\"a\":1}"), std::string::npos) << seen;
}

TEST_F(GSRestAPITest, ServerFaultsEndInExactlyOneCallback) {
  const int closedPort = ClosedPort();
  struct Case {
    const char* name;
    std::function<void(GSRestAPI&)> setUp;
    bool reply;
    long status;
    std::string text;
  };
  // Makes a setUp function that changes nothing but the credential, the path segment by which the
  // server picks a route.
  auto cred = [](const char* name) { return [name](GSRestAPI& c) { c.credential = name; }; };
  // An HTTP error status still counts as a reply, so the 404 and 500 cases expect the first
  // callback. Where reply is false, the status and text columns are placeholders and are not
  // compared.
  const std::vector<Case> cases = {
      {"404 with an empty body", cred("empty404"), true, 404, ""},
      {"500 error page", cred("boom"), true, 500, "<html>Internal error</html>"},
      {"non-JSON reply", cred("nonjson"), true, 200, "Service Unavailable"},
      {"cut half-way", cred("cut"), false, 0, ""},
      {"one byte a second",
       [](GSRestAPI& c) {
         c.credential = "drip";
         // The first byte comes after about 1000 ms and the second after about 2000 ms, so 1500 ms
         // runs out in the middle of the body, well inside the 15 seconds Send waits below.
         c.timeoutMs = 1500;
       },
       false, 0, ""},
      {"100 MB body", cred("huge"), false, 0, ""},
      {"refused", [&](GSRestAPI& c) { c.settings.host = "127.0.0.1:" + std::to_string(closedPort); }, false, 0, ""},
      // glibc refuses an empty label itself, so no name server is asked.
      {"name lookup", [](GSRestAPI& c) { c.settings.host = "bad..host"; }, false, 0, ""},
      {"untrusted certificate", [](GSRestAPI& c) { c.settings.caFile = ""; }, false, 0, ""},
      {"no backend configured", [](GSRestAPI& c) { c.settings.host = ""; }, false, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, an "Error While Sending: " line from an earlier case would satisfy the check
    // for this one.
    Log::ClearCaptured();
    auto* api = SceneObject::Create("api")->AddComponent<GSRestAPI>();
    api->ApplySettings(Dummy(tls.host(), tls.caFile()));
    // Runs after ApplySettings so that the case's change is not overwritten; everything else stays
    // as in the working setup.
    c.setUp(*api);
    Outcome o = Send(*api, "{}", "", 15);
    EXPECT_EQ(o.replies, c.reply ? 1 : 0);
    EXPECT_EQ(o.fails, c.reply ? 0 : 1);
    if (c.reply) {
      EXPECT_EQ(o.status, c.status);
      EXPECT_EQ(o.text, c.text);
    } else {
      EXPECT_TRUE(Log::Contains("Error While Sending: "));
    }
    ExpectSecretNeverLogged();
    Object::DestroyImmediate(&api->gameObject());
  }
}

// The backend's body (and the secret in its address) never goes on to where
// a redirect points: not to another plain-http host (127.0.0.2 stands for
// one), not even back to the backend. The other host is never asked.
TEST_F(GSRestAPITest, ARedirectedRequestIsNotSentOn) {
  LoopbackServer other;
  // The other host would answer with status 200, so a client that followed the redirect would look
  // successful and fail the checks below, besides raising the request count.
  auto answer = [](const httplib::Request&, httplib::Response& r) {
    r.set_content("{\"ok\":true}", "application/json");
  };
  other.server.Post("/.*", answer);
  other.server.Get("/.*", answer);
  ASSERT_TRUE(other.Start("127.0.0.2"));
  auto& s = *tls.server;
  // A 307 asks for the same method and body again, while clients commonly turn a POST into a GET
  // after a 302. Both are tried, and the other host has a route for either method.
  s.Post(R"(/callback/\w+/away307/\w+)", RedirectTo(other.Url("/callback"), 307));
  s.Post(R"(/callback/\w+/away302/\w+)", RedirectTo(other.Url("/callback"), 302));
  // The target matches the echo route, so following it would give a proper 200 answer. The count
  // of recorded requests would then be 2 instead of 1.
  s.Post(R"(/callback/\w+/home307/\w+)", RedirectTo(tls.Url("/callback/K1234567890a/gamecred/x"), 307));
  s.Get("/backup/moved.json", RedirectTo(other.Url("/backup/moved.json"), 302));
  struct Case {
    const char* name;
    std::function<void(GSRestAPI&)> setUp;
    std::string backup;
  } cases[] = {
      {"307 to another plain host", [](GSRestAPI& c) { c.credential = "away307"; }, ""},
      {"302 to another plain host", [](GSRestAPI& c) { c.credential = "away302"; }, ""},
      {"307 back to the backend", [](GSRestAPI& c) { c.credential = "home307"; }, ""},
      {"the backup file moved elsewhere", [](GSRestAPI& c) { c.isUseBackupServer = true; }, "moved.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the list for each case, so the expected count of 1 does not include earlier cases.
    tls.ClearRecorded();
    auto* api = SceneObject::Create("api")->AddComponent<GSRestAPI>();
    api->ApplySettings(Dummy(tls.host(), tls.caFile()));
    api->backupServerUrl = tls.Url("/backup");
    c.setUp(*api);
    Outcome o = Send(*api, R"({"player":"p1"})", c.backup);
    EXPECT_EQ(o.replies + o.fails, 1);
    // Handing over the redirect status itself as a reply is accepted, and so is a failure. A 2xx
    // status would mean that the redirect had been followed.
    EXPECT_FALSE(o.replies && o.status >= 200 && o.status < 300) << "answered " << o.status << ": " << o.text;
    EXPECT_EQ(tls.recorded().size(), 1u) << "sent to the backend once, and not again";
    ExpectSecretNeverLogged();
    Object::DestroyImmediate(&api->gameObject());
  }
  // Checked after the loop, so it covers all four cases together.
  EXPECT_EQ(other.requests.load(), 0) << "the other host was asked";
}

TEST_F(GSRestAPITest, ALaterClientTakesOverWhileTheFirstFinishesItsRequests) {
  Outcome first;
  client->GetRequest(
      "{}",
      [&](const std::string& t, long) {
        ++first.replies;
        first.text = t;
      },
      [&] { ++first.fails; }, "");
  // Created while the first client's request is still pending. Instance moves to the new component
  // at once, but the reply must still reach the callback given to the first.
  auto* second = SceneObject::Create("second")->AddComponent<GSRestAPI>();
  EXPECT_EQ(GSRestAPI::Instance, second);
  EXPECT_TRUE(StepUntil(*engine, [&] { return first.done(); }));
  EXPECT_EQ(first.replies, 1);
  EXPECT_EQ(first.text, R"({"echo":{}})");
}

TEST_F(GSRestAPITest, ADestroyedClientCallsNobodyAndCancelsItsTransfer) {
  client->credential = "drip";
  int calls = 0;
  client->GetRequest(
      "{}", [&](const std::string&, long) { ++calls; }, [&] { ++calls; }, "");
  // A few frames get the transfer going. The count of 1 proves that there is something to cancel;
  // the drip route sends its first byte only after about a second.
  Step(5);
  EXPECT_EQ(WebRequests::Active(), 1u);
  Object::DestroyImmediate(&client->gameObject());
  EXPECT_EQ(GSRestAPI::Instance, nullptr);
  // These frames give a late callback the chance to run before calls is compared with 0.
  Step(5);
  EXPECT_EQ(WebRequests::Active(), 0u);
  EXPECT_EQ(calls, 0);
}

// Sets an environment variable for as long as the object lives. The destructor removes the
// variable; it does not bring back an earlier value.
struct EnvVar {
  std::string name;
  EnvVar(std::string n, const char* value) : name(std::move(n)) { setenv(name.c_str(), value, 1); }
  ~EnvVar() { unsetenv(name.c_str()); }
};

TEST(BackendSettingsTest, PreferencesThenEnvironmentAndNoValueBuiltIn) {
  Prefs::UseMemoryOnly();
  Prefs::DeleteAll();
  EXPECT_EQ(BackendSettings::Load().CallbackUrl(), "");  // nothing ships with the game
  EnvVar host("NOTEFALL_BACKEND_HOST", "env.example:8443"), key("NOTEFALL_BACKEND_KEY", "EnvKey123456"),
      cred("NOTEFALL_BACKEND_CREDENTIAL", "envcred"), secret("NOTEFALL_BACKEND_SECRET", "envsecret"),
      stage("NOTEFALL_BACKEND_STAGE", "PREVIEW"), preview("NOTEFALL_BACKEND_PREVIEW_HOST", "preview.example");
  EXPECT_EQ(BackendSettings::Load().CallbackUrl(), "https://preview.example/callback/EnvKey123456/envcred/envsecret");
  // Preferences win over the environment one value at a time. LIVE replaces PREVIEW, so the host
  // changes from preview.example to env.example:8443, and the key becomes PrefKey12345, while
  // credential and secret still come from the environment.
  Prefs::SetString("backend_stage", "LIVE");
  Prefs::SetString("backend_key", "PrefKey12345");
  EXPECT_EQ(BackendSettings::Load().CallbackUrl(), "https://env.example:8443/callback/PrefKey12345/envcred/envsecret");
  // A value that would move the secret to another path or host is refused.
  for (const char* bad : {"a/b", "a?b", "a#b", "a b", "a@evil"}) {
    // One refused part empties the whole address, although host, key and secret are still valid
    // here.
    Prefs::SetString("backend_credential", bad);
    EXPECT_EQ(BackendSettings::Load().CallbackUrl(), "") << bad;
  }
  Prefs::DeleteAll();
}

// The key and the credential are hidden along with the secret, since all that follows /callback/
// is replaced. An address without that path comes back unchanged.
TEST(BackendSettingsTest, RedactsEverythingAfterTheCallbackPath) {
  EXPECT_EQ(BackendSettings::RedactUrl("https://h/callback/key/cred/secret"), "https://h/callback/***");
  EXPECT_EQ(BackendSettings::RedactUrl("https://h/backup/ads_master.json"), "https://h/backup/ads_master.json");
}

}  // namespace
}  // namespace nf::test
