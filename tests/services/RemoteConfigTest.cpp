/*
 * Checks how remote texts travel from a source, through the saved preferences, into the GameConst
 * fields. Saved texts are applied when the RemoteConfig component is created; once the source is
 * ready, its values are saved and applied in a second load, which fires the event. The first tests
 * use a fake source fed from the fixture, the JsonSourceTest ones the built-in source with a file
 * or a loopback server. GameConst is shared by the whole process, so the fixture resets it around
 * each test.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <map>

#include "engine/io/Files.h"
#include "engine/store/Prefs.h"
#include "foundation/GameConst.h"
#include "services/RemoteConfig.h"
#include "support/LoopbackServer.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

// A source the test turns ready with chosen values.
struct FakeSource : RemoteConfigSource {
  // Both pointers lead into the fixture, so a test can change the values or the readiness after
  // the source has been created.
  std::map<std::string, std::string>* values;
  bool* ready;
  bool IsReady() const override { return *ready; }
  std::string GetValue(const std::string& key, const std::string& def) const override {
    auto it = values->find(key);
    return it == values->end() ? def : it->second;
  }
};

class RemoteConfigTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameConst::ResetToDefaults();
  }
  void TearDown() override {
    // The factory captures the fixture's `this`, so it must not outlive the test.
    RemoteConfig::sourceFactory = nullptr;
    EngineTest::TearDown();
    GameConst::ResetToDefaults();
  }
  void UseFake() {
    RemoteConfig::sourceFactory = [this] {
      auto s = std::make_unique<FakeSource>();
      s->values = &values;
      s->ready = &ready;
      return s;
    };
  }
  RemoteConfig* Create() { return SceneObject::Create("RemoteConfig")->AddComponent<RemoteConfig>(); }
  // One run that receives `values` from a ready service.
  void OnlineRun() {
    UseFake();
    ready = true;
    Create();
    Step(2);
  }

  std::map<std::string, std::string> values;
  bool ready = false;
};

// A row counts as accepted when loading changes the field, so an accepted text must differ from
// the default. DGDMODE starts at 1: "2" proves acceptance, while "1" would look like a refusal.
TEST_F(RemoteConfigTest, AcceptsUsableValuesAndRefusesTheRest) {
  struct Case {
    const char* key;
    const char* text;
    bool accepted;
  };
  // Integers refuse fractions, trailing letters and values beyond int. In SDWEEKSRT, 2213 repeats
  // a digit and 1023 contains a zero, and both are refused. Colours pass with 3, 4, 6 or 8 hex
  // digits or a known name, but not with 7.
  const Case cases[] = {
      {"ISCLLAPI", "1", true},
      {"ISCLLAPI", " 2 ", true},
      {"TBTAVIDEO", "7.5", false},
      {"TBTAVIDEO", "12abc", false},
      {"TBTAVIDEO", "99999999999", false},
      {"TBTAVIDEO", "", false},
      {"LINEPOSY", "-3.2", true},
      {"LINEPOSY", "1e1", true},
      {"LINEPOSY", "nan", false},
      {"LINEPOSY", "inf", false},
      {"LINEPOSY", "1,5", false},
      {"DBSPEED", "0", false},
      {"DBSPEED", "-8", false},
      {"DBSPEED", "9.5", true},
      {"DBSIZE", "0", false},
      {"MAXMTTAREA", "0", false},
      {"MAXHEL", "0", false},
      {"MAXHEL", "45", true},
      {"MAXHLNC", "0", false},
      {"DGDMODE", "2", true},
      {"DGDMODE", "3", false},
      {"DGDMODE", "-1", false},
      {"SDWEEKSRT", "213", true},
      {"SDWEEKSRT", "2213", false},
      {"SDWEEKSRT", "1023", false},
      {"SDWEEKSRT", "0", false},
      {"NUMBCFCHAR", "0", false},
      {"maColor", "#FF0000", true},
      {"maColor", "#F00", true},
      {"maColor", "#FF000080", true},
      {"maColor", "red", true},
      {"maColor", "bogus", false},
      {"maColor", "#FF00", true},
      {"maColor", "#GG0000", false},
      {"maColor", "#FF00000", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = \"" + c.text + "\"");
    GameConst::ResetToDefaults();
    const GameConst::RemoteKey* k = GameConst::FindRemoteKey(c.key);
    ASSERT_NE(k, nullptr);
    // Reads the field through its untyped pointer, so one table can cover three types. The cast
    // has to match the kind. std::to_string keeps six decimals, so a smaller change to a float
    // would go unseen.
    auto snapshot = [&]() -> std::string {
      switch (k->kind) {
        case GameConst::ValueKind::Int: return std::to_string(*static_cast<int*>(k->field));
        case GameConst::ValueKind::Float: return std::to_string(*static_cast<float*>(k->field));
        case GameConst::ValueKind::Colour: {
          Color col = *static_cast<Color*>(k->field);
          return std::to_string(col.r) + "," + std::to_string(col.g) + "," + std::to_string(col.b) + "," +
                 std::to_string(col.a);
        }
      }
      return "";
    };
    std::string before = snapshot();
    Prefs::SetString(c.key, c.text);  // the saved text of a last run
    Log::ClearCaptured();
    RemoteConfig::LoadNewConfig();
    EXPECT_EQ(snapshot() != before, c.accepted) << snapshot();
    // An empty text is refused too, but no warning is expected: it is what gets saved for a key
    // the service lacks.
    if (!c.accepted && *c.text) {
      EXPECT_TRUE(Log::Contains(std::string("Remote value ignored: ") + c.key, LogLevel::Warning));
    }
    // Removed so that the next row loads its own text only.
    Prefs::DeleteKey(c.key);
  }
}

TEST_F(RemoteConfigTest, ParsedValuesAreExact) {
  Prefs::SetString("LINEPOSY", "-3.2");
  Prefs::SetString("SDWEEKSRT", "213");
  Prefs::SetString("maColor", "#FF000080");
  Prefs::SetString("brColor", "navy");
  RemoteConfig::LoadNewConfig();
  EXPECT_FLOAT_EQ(GameConst::TapLineY, -3.2f);
  EXPECT_TRUE(Log::Contains("LINEPOSY = -3.2"));
  EXPECT_EQ(GameConst::WeekOrder, 213);
  EXPECT_FLOAT_EQ(GameConst::MainColor.r, 1.f);
  EXPECT_FLOAT_EQ(GameConst::MainColor.g, 0.f);
  // The last hex pair is alpha: 80 is 128, so 128 / 255, about 0.502. Navy's blue is the same 128.
  EXPECT_NEAR(GameConst::MainColor.a, 128 / 255.f, 1e-6);
  EXPECT_NEAR(GameConst::BrightColor.b, 128 / 255.f, 1e-6);
}

// In a locale with a decimal comma, a locale-bound parser would stop at the dot and read "1.75" as
// 1.
TEST_F(RemoteConfigTest, DecimalsIgnoreTheProcessLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied, because a later setlocale call may overwrite the string the pointer leads to.
  std::string saved = old ? old : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
    GTEST_SKIP() << "no comma-decimal locale installed";
  Prefs::SetString("OBOXT", "1.75");
  RemoteConfig::LoadNewConfig();
  // Restored before the check, as the locale belongs to the whole process and would affect later
  // tests.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_FLOAT_EQ(GameConst::TouchTolerance, 1.75f);
}

TEST_F(RemoteConfigTest, FirstOfflineRunKeepsDefaultsAndSavesNothing) {
  UseFake();
  Create();
  Step(5);
  EXPECT_FALSE(RemoteConfig::ins->isRemoteLoaded);
  EXPECT_EQ(GameConst::BackendCallsOn, 0);
  EXPECT_FLOAT_EQ(GameConst::TapLineY, -2.9f);
  // No key may be saved while the source is not ready, not even as an empty text.
  for (auto key : RemoteConfig::LoadOrder()) EXPECT_FALSE(Prefs::HasKey(std::string(key))) << key;
}

TEST_F(RemoteConfigTest, OnlineValueAppliesAtOnceInTheNextOfflineRun) {
  values["ISCLLAPI"] = "1";
  OnlineRun();
  EXPECT_EQ(GameConst::BackendCallsOn, 1);
  EXPECT_EQ(Prefs::GetString("ISCLLAPI"), "1");
  // The "unset" default tells a key saved as empty from one that was never saved.
  EXPECT_EQ(Prefs::GetString("MAXHEL", "unset"), "");  // missing on the service: saved as empty

  // Next run: a fresh start from the defaults, offline.
  engine.reset();
  // The fields outlive the engine, so without this reset the 1 from the first run would still be
  // there and the check below would prove nothing.
  GameConst::ResetToDefaults();
  engine = std::make_unique<Engine>(config);
  ASSERT_TRUE(engine->Init());
  ready = false;
  Create();
  // Checked without a single step: the saved text is applied during creation, not in a later
  // frame.
  EXPECT_EQ(GameConst::BackendCallsOn, 1);
  // The empty text saved for MAXHEL leaves the default of 30 in place.
  EXPECT_EQ(GameConst::DefaultMaxHealth, 30);
}

// The first load ends inside Create(), before a listener can be added, so this one hears only the
// load that follows when the source turns ready.
TEST_F(RemoteConfigTest, ListenersHearEachLoadAndLateOnesOnlyTheSecond) {
  UseFake();
  values["DGDMODE"] = "2";
  RemoteConfig* rc = Create();
  EXPECT_EQ(GameConst::DefaultDifficulty, 1);  // first load: nothing saved yet
  int heard = 0, seenDifficulty = -1;
  rc->onRemoteConfigLoad.Add([&] {
    ++heard;
    // Read inside the callback, which proves that the fields are already set when the event fires.
    seenDifficulty = GameConst::DefaultDifficulty;
  });
  Step(3);
  EXPECT_EQ(heard, 0);
  ready = true;
  Step(3);
  EXPECT_TRUE(rc->isRemoteLoaded);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(seenDifficulty, 2);
}

TEST_F(RemoteConfigTest, SecondInstanceDestroysItself) {
  UseFake();
  RemoteConfig* first = Create();
  Create();
  // Gives the second instance frames in which to remove itself; `ins` must keep pointing to the
  // first.
  Step(2);
  EXPECT_EQ(RemoteConfig::ins, first);
  EXPECT_EQ(Component::FindObjectsOfType<RemoteConfig>().size(), 1u);
}

TEST_F(RemoteConfigTest, DeveloperModeAnswersTheEditorKey) {
  engine.reset();
  // Set before the new engine is built from this config.
  config.dev = true;
  engine = std::make_unique<Engine>(config);
  ASSERT_TRUE(engine->Init());
  values["OBOXT"] = "3";
  OnlineRun();
  // The source holds 3, yet developer mode ends with 2.5.
  EXPECT_FLOAT_EQ(GameConst::TouchTolerance, 2.5f);
}

TEST_F(RemoteConfigTest, LongKeyIsReportedAndStillRead) {
  // The key has 13 characters, one over the limit: an error is logged, but the saved text is still
  // returned.
  Prefs::SetString("ABCDEFGHIJKLM", "x");
  EXPECT_EQ(RemoteConfig::GetRemoteString("ABCDEFGHIJKLM"), "x");
  EXPECT_TRUE(Log::Contains("ERROR : KEY IS NOT ALLOW THAN 12", LogLevel::Error));
}

// The built-in source: <data>/remote_config.json, or the URL when one is set.
class JsonSourceTest : public RemoteConfigTest {};

TEST_F(JsonSourceTest, FileInTheDataFolderIsTheSource) {
  // Good and bad values share one file to show that each key is judged alone. The bare number 10
  // works like a text, 2213 is refused for its repeated digit, and the object given for MAXHEL
  // leaves the default of 30.
  ASSERT_TRUE(Files::WriteText(Paths::dataDir() + "/remote_config.json",
                               R"({"ISCLLAPI": "1", "DBSPEED": 10, "SDWEEKSRT": "2213", "MAXHEL": {"x": 1}})"));
  RemoteConfig* rc = Create();
  Step(2);
  EXPECT_TRUE(rc->isRemoteLoaded);
  EXPECT_EQ(GameConst::BackendCallsOn, 1);
  EXPECT_FLOAT_EQ(GameConst::DefaultBoxSpeed, 10.f);
  EXPECT_EQ(GameConst::WeekOrder, 123456789);
  EXPECT_EQ(GameConst::DefaultMaxHealth, 30);
}

TEST_F(JsonSourceTest, BrokenFileIsNeverReady) {
  Prefs::SetString("ISCLLAPI", "1");
  // The JSON is cut off after the colon, so it cannot be parsed. Had the load gone through with no
  // values, the saved "1" would have been replaced by an empty text.
  ASSERT_TRUE(Files::WriteText(Paths::dataDir() + "/remote_config.json", R"({"ISCLLAPI": )"));
  RemoteConfig* rc = Create();
  Step(3);
  EXPECT_FALSE(rc->isRemoteLoaded);
  EXPECT_EQ(GameConst::BackendCallsOn, 1);  // the saved text of the last run stays
  EXPECT_EQ(Prefs::GetString("ISCLLAPI"), "1");
}

TEST_F(JsonSourceTest, UrlSourceFetchesAndAFailedFetchKeepsSavedTexts) {
  test::LoopbackServer server;
  server.server.Get("/rc", [](const httplib::Request&, httplib::Response& r) {
    r.set_content(R"({"NUMREVIVAL": "5"})", "application/json");
  });
  server.server.Get("/down", [](const httplib::Request&, httplib::Response& r) { r.status = 503; });
  ASSERT_TRUE(server.Start());

  Prefs::SetString("remote_config_url", server.Url("/down"));
  Prefs::SetString("ISCLLAPI", "1");
  RemoteConfig* rc = Create();
  // The fetch takes real time, so the test waits for the log line instead of a fixed number of
  // frames.
  test::StepUntil(
      *engine, [] { return Log::Contains("Remote config not loaded"); }, 3);
  Step(2);
  EXPECT_FALSE(rc->isRemoteLoaded);
  EXPECT_EQ(Prefs::GetString("ISCLLAPI"), "1");
  EXPECT_EQ(GameConst::BackendCallsOn, 1);
  // Destroyed at once, because a component created while another instance lives would remove
  // itself.
  Object::DestroyImmediate(&rc->gameObject());

  Prefs::SetString("remote_config_url", server.Url("/rc"));
  rc = Create();
  ASSERT_TRUE(test::StepUntil(
      *engine, [&] { return rc->isRemoteLoaded; }, 3));
  EXPECT_EQ(GameConst::MaxRevivals, 5);
  // This answer lacks ISCLLAPI, so the saved "1" becomes empty. A successful load overwrites
  // missing keys, while the failed fetch above left them alone.
  EXPECT_EQ(Prefs::GetString("ISCLLAPI", "unset"), "");
}

// The address is checked once, so no redirect is followed: a hop could lead
// anywhere, plain http included (127.0.0.2 stands for another host).
TEST_F(JsonSourceTest, ARedirectIsNotFollowed) {
  test::LoopbackServer server, other;
  // Both hosts serve a usable config, so following a hop would set MaxRevivals to 5 and fail the
  // checks below.
  auto config = [](const httplib::Request&, httplib::Response& r) {
    r.set_content(R"({"NUMREVIVAL": "5"})", "application/json");
  };
  server.server.Get("/rc", config);
  other.server.Get("/rc", config);
  // Started first, because the redirects registered below already need its address.
  ASSERT_TRUE(other.Start("127.0.0.2"));
  // Built when the request arrives, since this server has not started yet when the handler is
  // registered.
  server.server.Get("/hop", [&](const httplib::Request&, httplib::Response& r) { r.set_redirect(server.Url("/rc")); });
  server.server.Get("/away", test::RedirectTo(other.Url("/rc")));
  server.server.Get("/away307", test::RedirectTo(other.Url("/rc"), 307));
  server.server.Get("/file", test::RedirectTo("file:///etc/hostname"));
  ASSERT_TRUE(server.Start());
  for (const char* path : {"/hop", "/away", "/away307", "/file"}) {
    SCOPED_TRACE(path);
    // Cleared so that the message from the previous path cannot end the wait early.
    Log::ClearCaptured();
    Prefs::SetString("remote_config_url", server.Url(path));
    int revivals = GameConst::MaxRevivals;
    RemoteConfig* rc = Create();
    ASSERT_TRUE(test::StepUntil(
        *engine, [] { return Log::Contains("Remote config not loaded"); }, 3));
    // Further frames, to catch a value that would arrive after the refusal was logged.
    Step(2);
    EXPECT_FALSE(rc->isRemoteLoaded);
    EXPECT_TRUE(Log::Contains("redirect not followed")) << "the refusal says why";
    EXPECT_EQ(GameConst::MaxRevivals, revivals);
    EXPECT_EQ(Prefs::GetString("NUMREVIVAL", "unset"), "unset");
    Object::DestroyImmediate(&rc->gameObject());
  }
  EXPECT_EQ(other.requests.load(), 0) << "the other host was asked";
}

TEST_F(JsonSourceTest, AnOversizedFileIsNotRead) {
  // The padding alone fills kMaxBytes, so the JSON around it takes the file over the limit. The
  // text is otherwise valid, which leaves its size as the only reason to refuse it.
  std::string big = R"({"NUMREVIVAL": "5", "pad": ")" + std::string(JsonConfigSource::kMaxBytes, 'x') + "\"}";
  ASSERT_TRUE(Files::WriteText(Paths::dataDir() + "/remote_config.json", big));
  int revivals = GameConst::MaxRevivals;
  RemoteConfig* rc = Create();
  Step(3);
  EXPECT_FALSE(rc->isRemoteLoaded);
  EXPECT_EQ(GameConst::MaxRevivals, revivals);
  EXPECT_TRUE(Log::Contains("larger than"));
}

TEST(JsonSourceUrl, OnlyHttpsOrThisMachine) {
  EXPECT_TRUE(JsonConfigSource::IsAllowedUrl("https://config.example.org/rc.json"));
  EXPECT_TRUE(JsonConfigSource::IsAllowedUrl("http://127.0.0.1:8080/rc"));
  EXPECT_FALSE(JsonConfigSource::IsAllowedUrl("http://config.example.org/rc.json"));
  EXPECT_FALSE(JsonConfigSource::IsAllowedUrl("http://127.0.0.1.evil.org/rc"));
  EXPECT_FALSE(JsonConfigSource::IsAllowedUrl("file:///etc/passwd"));
  EXPECT_FALSE(JsonConfigSource::IsAllowedUrl("https://"));
}

}  // namespace
}  // namespace nf
