/*
 * Builds and takes down an engine around each test and keeps test data in temporary folders. A
 * global environment prepares the process before the first test; EngineTest::SetUp then gives the
 * engine a data folder, and TearDown points the shared paths back at the process folder.
 * Preferences, log and paths are process-wide, so whatever the teardown left unset would reach the
 * next test.
 */
#include "support/TestEngine.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Scene.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Files.h"
#include "engine/services/Analytics.h"
#include "engine/store/Prefs.h"

namespace nf::test {
namespace {

// Restores the process-wide state the engine and stores leave behind.
void ResetGlobals() {
  Prefs::Close();
  Log::SetFile("");
  Analytics::ClearRecorded();
  Paths::SetDataDir(ProcessDataDir());
  Paths::SetAssetsDir("");
}

class DataDirEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // No window, no sound device, and the build's assets, unless the caller chose otherwise.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Paths::SetAppName("Notefall");
    setenv("NOTEFALL_ASSETS", NOTEFALL_TEST_ASSETS_DIR, 0);
    Paths::SetDataDir(ProcessDataDir());
  }
  void TearDown() override {
    Prefs::Close();
    Log::SetFile("");
    std::error_code ec;
    std::filesystem::remove_all(ProcessDataDir(), ec);
  }
};

// Initialised before main, so it is registered before the tests run; gtest owns and deletes the
// object.
[[maybe_unused]] ::testing::Environment* const kDataDirEnvironment =
    ::testing::AddGlobalTestEnvironment(new DataDirEnvironment);

}  // namespace

void EngineTest::PressBack(int frames) {
  ScriptedInput s(ScriptedInput::Timing::Frame);
  s.KeyDown(0, KeyCode::Escape).KeyUp(1, KeyCode::Escape);
  ScriptedInput::Play(std::move(s));
  Step(frames);
}

TempDir::TempDir(const std::string& prefix) {
  std::error_code ec;
  std::string base = std::filesystem::temp_directory_path(ec).string();
  if (ec || base.empty()) base = "/tmp";
  std::string pattern = base + "/" + prefix + "-XXXXXX";
  // mkdtemp writes the chosen name over the X's in pattern, so path_ is taken from it only
  // afterwards.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

const std::string& ProcessDataDir() {
  static const TempDir dir("notefall-tests");
  return dir.path();
}

void EngineTest::SetUp() {
  Log::ClearCaptured();
  Log::SetConsoleLevel(LogLevel::Error);
  dataDir = std::make_unique<TempDir>();
  config.headless = true;
  // A folder set by a derived fixture wins.
  if (config.dataDir.empty()) config.dataDir = dataDir->path();
  engine = std::make_unique<Engine>(config, makePlatform ? makePlatform() : nullptr);
  ASSERT_TRUE(engine->Init());
  Time::SetTimeScale(1);
}

void EngineTest::TearDown() {
  // The engine goes first, while its folder and the registries still exist. dataDir goes last,
  // after ResetGlobals has closed the preferences and pointed the paths elsewhere.
  engine.reset();
  SceneManager::ClearRegistry();
  Templates::ClearRegistry();
  Time::SetTimeScale(1);
  ResetGlobals();
  dataDir.reset();
}

}  // namespace nf::test
