// notefall: parses the command line, picks the window or the headless
// platform, and runs the frame loop.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "MatchAdsBridge.h"
#include "audio/AudioManager2.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/debug/DebugConsole.h"
#include "engine/debug/DevOptions.h"
#include "engine/io/Files.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/store/Prefs.h"
#include "foundation/GameConst.h"
#include "foundation/GameStatic.h"
#include "gameplay/GameController.h"
#include "gameplay/harness/EndScreenShot.h"
#include "gameplay/harness/MatchJob.h"
#include "level/LevelController.h"
#include "services/AdsManager.h"
#include "services/FrcUpdt.h"
#include "services/NetworkConnectionStatus.h"
#include "services/RemoteConfig.h"

#include "DemoScene.h"
#include "ImportJob.h"
#include "LayerHooks.h"
#include "OnlineServices.h"
#include "SceneRoad.h"
#include "ScriptRunner.h"
#include "UiKitScene.h"
#include "gameplay/harness/StageShots.h"
#include "menus/SceneController.h"

namespace {

void PrintUsage() {
  std::cout << "usage: notefall [options]\n"
               "  --headless        run without a window or sound device, on a fixed clock\n"
               "  --frames N        quit after N frames\n"
               "  --data-dir DIR    where saves and logs live (default $XDG_DATA_HOME/notefall)\n"
               "  --dev             developer mode (debug keys; F1 opens the console)\n"
               "  --seed N          start the shared random numbers from N, for a repeatable run\n"
               "  --notch TOP,BOTTOM  simulate a phone's cut-outs: pixels lost at the top and bottom\n"
               "  --window WxH      the window's size in pixels, also the headless screen's (default 450x800)\n"
               "  --song ID         play that song's match directly\n"
               "  --import FILE     analyse an audio file and play it as a generated match\n"
               "  --difficulty D    easy, normal (default) or hard\n"
               "  --swap            sing the opponent's part\n"
               "  --autoplay        press every player note at its time\n"
               "  --autoplay-offset MS  shift every autoplay press by MS milliseconds\n"
               "  --check-songs     check that every shipped song has its stage and chart\n"
               "  --check-maps      check the music clips of every stage\n"
               "  --demo            show the drawing test scene\n"
               "  --scene NAME      start at that registered scene (e.g. UiKit) instead of a match\n"
               "  --script FILE     play a timed JSON script of taps, keys and screenshots, then quit\n"
               "  --screenshot FILE write the last frame to FILE as PNG\n"
               "  --shot-at-end FILE  with --song: write the end screen to FILE as PNG, then quit\n"
               "  --stage-shots DIR write a picture of every stage into DIR and quit\n"
               "  --help            this text\n";
}

// The managers that live for the whole run. The configuration comes first:
// its first load is raised as it wakes, and the advert manager reads the
// values it set. The level controller is made by the match job.
void StartPersistentManagers() {
  if (!nf::RemoteConfig::ins) nf::SceneObject::Create("RemoteConfig")->AddComponent<nf::RemoteConfig>();
  // Made here, it stores a first start's volumes before any frame rather
  // than in the first frame of whatever screen or match asks for it.
  nf::AudioManager2::Instance();
  nf::AdsManager::Create();
  nf::FrcUpdt::RegisterTemplate();
  // The connection monitor waits, switched off, for a feature that asks it.
  if (!nf::NetworkConnectionStatus::ins) {
    nf::SceneObject* o = nf::SceneObject::Create("NetworkConnectionStatus");
    nf::Object::DontDestroyOnLoad(o);
    o->AddComponent<nf::NetworkConnectionStatus>()->checkNetworkURL = nf::GameConst::StorePageUrl;
  }
}

// The saved-state hub of the menus, over the level control's catalogue; it
// lives for the whole run like the level control.
void StartSavedState() {
  if (nf::GameStatic::ins || !nf::LevelController::ins) return;
  nf::SceneObject* o = nf::SceneObject::Create("GameStatic");
  nf::Object::DontDestroyOnLoad(o);
  o->SetActive(false);
  o->AddComponent<nf::GameStatic>()->songData = nf::LevelController::ins->songData;
  o->SetActive(true);
}

constexpr double kMaxAutoplayOffsetMs = 60000;
// The latest moment a script step may have without --frames: far past any
// song and its menus, and a run that lasts no longer than this ends.
constexpr double kLongestScriptSeconds = 3600;

// A picture is written into a folder that must already exist: a mistyped path
// must not leave new folders behind.
bool WritableTarget(const char* option, const std::string& file) {
  if (file.empty()) {
    std::cerr << "notefall: " << option << " needs a file name, not an empty name\n";
    return false;
  }
  std::filesystem::path parent = std::filesystem::path(file).parent_path();
  std::error_code ec;
  if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
    std::cerr << "notefall: " << option << ": the folder " << parent.string() << " does not exist\n";
    return false;
  }
  return true;
}

// A pictures folder may be new, but it stands in one that exists.
bool WritableFolder(const char* option, const std::string& dir) {
  if (dir.empty()) {
    std::cerr << "notefall: " << option << " needs a folder, not an empty name\n";
    return false;
  }
  std::filesystem::path path(dir);
  if (!path.has_filename()) path = path.parent_path();  // "shots/" names the folder "shots"
  return WritableTarget(option, path.string());
}

// Nobody is at the controls of a headless or autoplayed run, so its match
// answers for itself (revival offers, the watchdog). A script is the
// player: only it presses.
bool Unattended(const nf::EngineConfig& config, const nf::MatchOptions& match, const nf::ScriptRunner* runner) {
  return (config.headless || match.autoplay) && !runner;
}

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// --- the command line ---------------------------------------------------------

// What the command line asks for.
struct Options {
  nf::EngineConfig config;
  bool forceHeadless = false;
  nf::MatchOptions match;
  bool checkSongs = false, checkMaps = false;
  bool demo = false;
  std::string screenshot;
  std::string shotAtEnd;
  std::string stageShots;
  std::string importPath;
  std::string startScene;
  std::string scriptFile;
  std::optional<nf::NotchInsets> notch;
  std::optional<unsigned long long> seed;
  std::optional<std::vector<nf::ScriptStep>> script;
};

// Reads every option into `o`. A value is returned when the run ends here:
// 0 after --help, 2 for an option that cannot be honoured.
std::optional<int> ReadOptions(int argc, char** argv, Options& o) {
  nf::EngineConfig& config = o.config;
  nf::MatchOptions& match = o.match;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&](const char* what) -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "notefall: " << a << " needs " << what << "\n";
        std::exit(2);
      }
      return argv[++i];
    };
    // A value that names something: an empty one is refused.
    auto nextName = [&](const char* what) -> std::string {
      std::string v = next(what);
      if (v.empty()) {
        std::cerr << "notefall: " << a << " needs " << what << ", not an empty name\n";
        std::exit(2);
      }
      return v;
    };
    if (a == "--headless") {
      o.forceHeadless = true;
    } else if (a == "--frames") {
      std::string v = next("a number");
      char* end = nullptr;
      errno = 0;
      long long n = std::strtoll(v.c_str(), &end, 10);
      // A count past the range would come back clamped, not as written.
      if (v.empty() || !end || *end || n < 0 || errno == ERANGE) {
        std::cerr << "notefall: --frames needs a whole number, not '" << v << "'\n";
        return 2;
      }
      config.maxFrames = n;
    } else if (a == "--data-dir") {
      // An empty folder name would quietly fall back to the real home folder.
      config.dataDir = nextName("a folder");
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--scene") {
      o.startScene = nextName("a scene name");
    } else if (a == "--script") {
      o.scriptFile = next("a script file");
    } else if (a == "--screenshot") {
      o.screenshot = next("a file name");
      if (!WritableTarget("--screenshot", o.screenshot)) return 2;
    } else if (a == "--shot-at-end") {
      o.shotAtEnd = next("a file name");
      if (!WritableTarget("--shot-at-end", o.shotAtEnd)) return 2;
    } else if (a == "--stage-shots") {
      o.stageShots = next("a folder");
      if (!WritableFolder("--stage-shots", o.stageShots)) return 2;
    } else if (a == "--notch") {
      std::string v = next("TOP,BOTTOM pixels");
      o.notch = nf::ParseNotch(v);
      if (!o.notch) {
        std::cerr << "notefall: --notch needs TOP,BOTTOM pixels (e.g. 88,34), not '" << v << "'\n";
        return 2;
      }
    } else if (a == "--window") {
      std::string v = next("WxH pixels");
      auto size = nf::ParseWindowSize(v);
      if (!size) {
        std::cerr << "notefall: --window needs WxH pixels (e.g. 450x975), each from " << nf::kMinWindowSide << " to "
                  << nf::kMaxWindowSide << ", not '" << v << "'\n";
        return 2;
      }
      config.windowWidth = size->width;
      config.windowHeight = size->height;
    } else if (a == "--dev") {
      config.dev = true;
    } else if (a == "--seed") {
      std::string v = next("a number");
      char* end = nullptr;
      errno = 0;
      unsigned long long n = std::strtoull(v.c_str(), &end, 10);
      if (v.empty() || v[0] == '-' || !end || *end || errno == ERANGE) {
        std::cerr << "notefall: --seed needs a whole number of 0 or more, not '" << v << "'\n";
        return 2;
      }
      o.seed = n;
    } else if (a == "--song") {
      match.song = nextName("a song id");
    } else if (a == "--import") {
      o.importPath = nextName("an audio file");
    } else if (a == "--difficulty") {
      match.difficulty = next("easy, normal or hard");
    } else if (a == "--swap") {
      match.swap = true;
    } else if (a == "--autoplay") {
      match.autoplay = true;
    } else if (a == "--autoplay-offset") {
      std::string v = next("milliseconds");
      char* end = nullptr;
      double ms = std::strtod(v.c_str(), &end);
      // NaN, infinities and offsets past a minute would press nothing anyone could judge.
      if (!end || *end || v.empty() || !std::isfinite(ms) || std::fabs(ms) > kMaxAutoplayOffsetMs) {
        std::cerr << "notefall: --autoplay-offset needs a number of milliseconds between -" << kMaxAutoplayOffsetMs
                  << " and " << kMaxAutoplayOffsetMs << ", not '" << v << "'\n";
        return 2;
      }
      match.autoplayOffsetMs = static_cast<float>(ms);
    } else if (a == "--check-songs") {
      o.checkSongs = true;
    } else if (a == "--check-maps") {
      o.checkMaps = true;
    } else if (a == "--help" || a == "-h") {
      PrintUsage();
      return 0;
    } else {
      std::cerr << "notefall: unknown option " << a << "\n";
      PrintUsage();
      return 2;
    }
  }
  return std::nullopt;
}

// Options that cannot go together end the run with 2.
std::optional<int> CheckCombinations(const Options& o) {
  if (!o.importPath.empty() && !o.match.song.empty()) {
    std::cerr << "notefall: --import and --song cannot go together\n";
    return 2;
  }
  if (!o.shotAtEnd.empty() && o.match.song.empty()) {
    std::cerr << "notefall: --shot-at-end needs --song\n";
    return 2;
  }
  if (!o.startScene.empty() && (!o.match.song.empty() || o.demo)) {
    std::cerr << "notefall: --scene does not go with --song or --demo\n";
    return 2;
  }
  return std::nullopt;
}

// Reads and checks the script, if one is asked for; a script that cannot be
// played ends the run with 2 before anything starts.
std::optional<int> ReadScript(Options& o) {
  if (o.scriptFile.empty()) return std::nullopt;
  auto text = nf::Files::ReadText(o.scriptFile);
  if (!text) {
    std::cerr << "notefall: cannot read the script " << o.scriptFile << "\n";
    return 2;
  }
  std::string error;
  // With a frame count the run ends there: a later step would never come.
  double longest = o.config.maxFrames >= 0 ? static_cast<double>(o.config.maxFrames) / o.config.targetFrameRate
                                           : kLongestScriptSeconds;
  o.script = nf::ScriptRunner::Parse(*text, longest, error);
  if (!o.script) {
    std::cerr << "notefall: script " << o.scriptFile << ": " << error << "\n";
    return 2;
  }
  return std::nullopt;
}

// Where the run takes place, and what it does when nothing is asked: a
// window opens on Home; headless, the tutorial plays itself and prints its
// result. A run of a set number of frames shows Home instead (a look at the
// screen, not a match).
void ChoosePlatform(Options& o) {
  o.config.headless = o.forceHeadless || !HasDisplay();
  bool nothingAsked =
      o.match.song.empty() && o.startScene.empty() && !o.demo && o.scriptFile.empty() && o.config.maxFrames < 0;
  if (nothingAsked && o.config.headless) {
    o.match.song = "tutorial";
    o.match.autoplay = true;
  }
}

// --- set-up -------------------------------------------------------------------------

// The seed, the data folder and the engine. Null (with the exit code in
// `code`) when the run cannot go on.
std::unique_ptr<nf::Engine> SetUp(Options& o, int& code) {
  nf::EngineConfig& config = o.config;
  // A headless run repeats itself: its chance starts from one seed unless asked otherwise.
  if (o.seed || config.headless) nf::Random::Seed(o.seed.value_or(0));
  // Two copies on one data folder would each overwrite the other's saves
  // with what they loaded at their start: the second one is turned away.
  if (!config.dataDir.empty()) nf::Paths::SetDataDir(config.dataDir);
  long holder = 0;
  if (nf::Paths::ClaimDataDir(&holder) == nf::Paths::Claim::InUse) {
    std::cerr << "notefall: the data folder " << nf::Paths::dataDir() << " is in use by another copy of Notefall"
              << (holder > 0 ? " (process " + std::to_string(holder) + ")" : std::string())
              << "; close that one first, or give this one its own folder with --data-dir\n";
    code = 1;
    return nullptr;
  }
  nf::SceneManager::Register("Empty", [] {});
  nf::ConnectLayerHooks();
  auto engine = std::make_unique<nf::Engine>(config);
  if (!engine->Init()) {
    code = 1;
    if (config.headless) return nullptr;
    nf::Log::Warning("No window could open; running headless");
    config.headless = true;
    engine.reset();
    engine = std::make_unique<nf::Engine>(config);
    if (!engine->Init()) return nullptr;
  }
  if (o.notch) nf::Screen::SimulateNotch(o.notch->top, o.notch->bottom);
  return engine;
}

// The runs that do one job and quit: the stage pictures and the content
// checks. Their exit code, or none for every other run.
std::optional<int> RunOneJob(nf::Engine& engine, const Options& o) {
  if (!o.stageShots.empty()) {
    int failed = nf::StageShots::Run(engine, o.stageShots);
    engine.Shutdown();
    return failed ? 1 : 0;
  }
  if (o.checkSongs || o.checkMaps) {
    int failures = 0;
    if (o.checkSongs) failures += nf::CheckSongs();
    if (o.checkMaps) failures += nf::CheckMaps();
    std::cout << (failures ? "checks failed: " + std::to_string(failures) : std::string("checks passed")) << "\n";
    engine.Shutdown();
    return failures ? 1 : 0;
  }
  return std::nullopt;
}

// --- the run ---------------------------------------------------------------------------

// What a started run is made of; the exit code is read from it at the end.
struct Run {
  nf::ScriptRunner* runner = nullptr;
  nf::MatchJob* job = nullptr;
  nf::MatchJob* watcher = nullptr;
  nf::ImportJob* importJob = nullptr;
  nf::EndScreenShot* endShot = nullptr;
};

// The managers, the screens and what the command line asked for: an imported
// file, a song's match, the menus or the demo. An exit code when it cannot start.
std::optional<int> Start(Options& o, Run& run) {
  nf::EngineConfig& config = o.config;
  nf::MatchOptions& match = o.match;
  StartPersistentManagers();
  nf::ConnectSceneRoad();
  nf::ConnectOnlineServices();
  nf::demo::RegisterDemoScene();
  nf::uikit::RegisterUiKitScene();
  run.runner = o.script ? nf::ScriptRunner::Begin(std::move(*o.script)) : nullptr;
  std::string error;
  if (!o.importPath.empty()) {
    nf::GameController::debugKeys = config.dev;
    match.unattended = Unattended(config, match, run.runner);
    match.quitWhenDone = match.unattended;
    // A script stands in for the player at the character selection.
    run.importJob = nf::ImportJob::Begin(o.importPath, match, !match.unattended, error);
    if (!run.importJob) {
      std::cerr << "notefall: " << error << "\n";
      return 1;
    }
  } else if (!match.song.empty()) {
    nf::GameController::debugKeys = config.dev;
    // A player in a window stays on the end screen and closes the window;
    // with an end picture to take, the picture ends the run, not the result.
    match.unattended = Unattended(config, match, run.runner);
    match.quitWhenDone = match.unattended && o.shotAtEnd.empty();
    nf::ConnectMatchAds();
    run.job = nf::MatchJob::Begin(match, error);
    if (!run.job) {
      std::cerr << "notefall: " << error << "\n";
      return 1;
    }
    StartSavedState();  // the match's Home button leads into the menus
    if (!o.shotAtEnd.empty()) {
      run.endShot = run.job->gameObject().AddComponent<nf::EndScreenShot>();
      run.endShot->path = o.shotAtEnd;
    }
  } else if (!o.demo) {
    // The menus: their matches report like a command-line one.
    match.unattended = Unattended(config, match, run.runner);
    nf::ConnectMatchAds();
    run.watcher = nf::MatchJob::Watch(match, error);
    if (!run.watcher) {
      std::cerr << "notefall: " << error << "\n";
      return 1;
    }
    StartSavedState();
    if (o.startScene.empty()) o.startScene = nf::SceneController::SCENE_HOME;
    std::string scene = nf::SceneController::Resolve(o.startScene);
    if (scene.empty()) {
      std::cerr << "notefall: no scene named '" << o.startScene << "' is registered\n";
      return 2;
    }
    nf::SceneManager::LoadScene(scene);
    // A song file dropped on the window is imported and played.
    nf::MatchOptions dropped = match;
    dropped.unattended = false;
    dropped.quitWhenDone = false;
    nf::ImportJob::ImportDroppedFiles(dropped);
  } else {
    nf::SceneManager::LoadScene("Demo");
  }
  return std::nullopt;
}

// The exit code of a run that has ended. Headless, a match that never ended
// is a failure; a player closing the window is not.
int ExitCode(const Run& run, const Options& o) {
  nf::MatchJob* job = run.importJob ? run.importJob->match : run.job;
  bool headless = o.config.headless;
  int code = job ? (job->exitCode >= 0 ? job->exitCode : (headless && !run.runner ? 1 : 0)) : 0;
  if (run.importJob && !job) code = run.importJob->exitCode >= 0 ? run.importJob->exitCode : (headless ? 1 : 0);
  if (run.runner && run.runner->exitCode > 0) code = run.runner->exitCode;
  if (run.watcher && run.watcher->exitCode > 0) code = run.watcher->exitCode;
  if (run.endShot && !run.endShot->ok) {
    if (code == 0) std::cerr << "notefall: the end screen was not reached\n";
    code = code ? code : 1;
  }
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  o.config.appName = "Notefall";
  o.config.appVersion = "0.1";
  nf::Paths::SetAppName(o.config.appName);
  if (auto end = ReadOptions(argc, argv, o)) return *end;
  if (auto end = CheckCombinations(o)) return *end;
  if (auto end = ReadScript(o)) return *end;
  ChoosePlatform(o);
  int code = 0;
  std::unique_ptr<nf::Engine> engine = SetUp(o, code);
  if (!engine) return code;
  if (auto end = RunOneJob(*engine, o)) return *end;

  nf::DebugConsole::Install(*engine, o.config.dev);
  Run run;
  std::optional<int> refused;
  {
    // A first start's defaults (volumes, song statuses) reach the file together.
    nf::Prefs::Batch defaults;
    refused = Start(o, run);
    if (refused) {
      nf::DebugConsole::Shutdown();
      engine->Shutdown();
    }
  }
  if (refused) return *refused;
  long long frames = engine->Run();
  code = ExitCode(run, o);
  // The scene still stands as the last frame left it.
  if (!o.screenshot.empty() && !nf::Renderer::Screenshot(o.screenshot)) code = 1;
  nf::DebugConsole::Shutdown();
  engine->Shutdown();
  nf::Log::Info("Quit after " + std::to_string(frames) + " frames");
  return code;
}
