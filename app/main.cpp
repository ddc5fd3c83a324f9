// notefall: parses the command line, picks the window or the headless
// platform, and runs the frame loop.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/debug/DebugConsole.h"
#include "engine/debug/DevOptions.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

#include "DemoScene.h"

namespace {

void PrintUsage() {
  std::cout << "usage: notefall [options]\n"
               "  --headless        run without a window or sound device, on a fixed clock\n"
               "  --frames N        quit after N frames\n"
               "  --data-dir DIR    where saves and logs live (default $XDG_DATA_HOME/notefall)\n"
               "  --dev             developer mode (debug keys; F1 opens the console)\n"
               "  --notch TOP,BOTTOM  simulate a phone's cut-outs: pixels lost at the top and bottom\n"
               "  --demo            show the drawing test scene\n"
               "  --screenshot FILE write the last frame to FILE as PNG\n"
               "  --help            this text\n";
}

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

}  // namespace

int main(int argc, char** argv) {
  nf::EngineConfig config;
  bool forceHeadless = false;
  bool demo = false;
  std::string screenshot;
  std::optional<nf::NotchInsets> notch;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&](const char* what) -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "notefall: " << a << " needs " << what << "\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--headless") {
      forceHeadless = true;
    } else if (a == "--frames") {
      std::string v = next("a number");
      char* end = nullptr;
      long long n = std::strtoll(v.c_str(), &end, 10);
      if (!end || *end || n < 0) {
        std::cerr << "notefall: --frames needs a whole number, not '" << v << "'\n";
        return 2;
      }
      config.maxFrames = n;
    } else if (a == "--data-dir") {
      config.dataDir = next("a folder");
    } else if (a == "--demo") {
      demo = true;
    } else if (a == "--screenshot") {
      screenshot = next("a file name");
    } else if (a == "--notch") {
      std::string v = next("TOP,BOTTOM pixels");
      notch = nf::ParseNotch(v);
      if (!notch) {
        std::cerr << "notefall: --notch needs TOP,BOTTOM pixels (e.g. 88,34), not '" << v << "'\n";
        return 2;
      }
    } else if (a == "--dev") {
      config.dev = true;
    } else if (a == "--help" || a == "-h") {
      PrintUsage();
      return 0;
    } else {
      std::cerr << "notefall: unknown option " << a << "\n";
      PrintUsage();
      return 2;
    }
  }
  config.headless = forceHeadless || !HasDisplay();

  nf::SceneManager::Register("Empty", [] {});
  auto engine = std::make_unique<nf::Engine>(config);
  if (!engine->Init()) {
    if (config.headless) return 1;
    nf::Log::Warning("No window could open; running headless");
    config.headless = true;
    engine.reset();
    engine = std::make_unique<nf::Engine>(config);
    if (!engine->Init()) return 1;
  }
  if (notch) nf::Screen::SimulateNotch(notch->top, notch->bottom);
  nf::DebugConsole::Install(*engine, config.dev);
  nf::demo::RegisterDemoScene();
  nf::SceneManager::LoadScene(demo ? "Demo" : "Empty");
  long long frames = engine->Run();
  // The scene still stands as the last frame left it.
  bool shotFailed = !screenshot.empty() && !nf::Renderer::Screenshot(screenshot);
  nf::DebugConsole::Shutdown();
  engine->Shutdown();
  nf::Log::Info("Quit after " + std::to_string(frames) + " frames");
  return shotFailed ? 1 : 0;
}
