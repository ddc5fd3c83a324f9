// The frame loop. One Engine runs at a time; a platform (window or headless)
// supplies events, the clock and presentation.
//
// Order inside one frame (Step):
//   1 clock and Time advance          6 tasks waiting for the frame or time
//   2 platform events and input       7 LateUpdate
//   3 Start of new components         8 draw and present
//   4 fixed steps: FixedUpdate, then  9 tasks waiting for the end of frame
//     tasks waiting for a fixed step  10 deferred destroys
//   5 Update                          11 pending scene change
#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"

namespace nf {

struct EngineConfig {
  bool headless = false;
  long long maxFrames = -1;  // quit after this many frames; -1 runs until asked
  int targetFrameRate = 60;
  std::string dataDir;    // "" = the default data folder
  std::string assetsDir;  // "" = beside the executable
  // Names the data folder, the log file, the window title and the web user agent;
  // "" keeps the name Paths already has.
  std::string appName;
  std::string appVersion = "0";
  int windowWidth = 450, windowHeight = 800;
  bool dev = false;
};

class Engine {
 public:
  /// Creates the engine on the given platform (or the default for the config).
  explicit Engine(EngineConfig config, std::unique_ptr<Platform> platform = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The running engine, or null.
  static Engine* Instance();

  bool Init();
  /// One frame, in the order documented above.
  void Step();
  void Step(int frames) {
    for (int i = 0; i < frames && !quitRequested_; ++i) Step();
  }
  /// Steps until quit is requested or maxFrames is reached; returns the frames
  /// run. Between frames the platform waits: a window for its frame rate, the
  /// headless platform only while real work is pending (PendingWork).
  long long Run();
  /// Asks the loop to stop after this frame (the game's "quit").
  static void Quit();
  bool quitRequested() const { return quitRequested_; }
  void Shutdown();

  const EngineConfig& config() const { return config_; }
  Platform& platform() { return *platform_; }
  bool headless() const;

  /// Raised at the very end of each frame.
  Event<> frameEnded;

  /// Wall-clock milliseconds the last frame's work took (waiting excluded).
  /// In developer mode the engine logs every frame over kSlowFrameMs and a
  /// summary of frame times, draw calls and pixels every kFrameLogEvery frames.
  double lastFrameMs() const { return lastFrameMs_; }
  /// Real milliseconds the running frame's work has taken so far (waiting
  /// for the display excluded); 0 outside a frame or with no engine.
  static double FrameWorkMs();
  static constexpr double kSlowFrameMs = 20;
  static constexpr int kFrameLogEvery = 600;

 private:
  EngineConfig config_;
  std::unique_ptr<Platform> platform_;
  bool initialized_ = false;
  bool quitRequested_ = false;
  long long frames_ = 0;
  double lastFrameMs_ = 0;
  bool inFrame_ = false;
  std::chrono::steady_clock::time_point frameStarted_;
  double waitedMs_ = 0;           // of this frame, waiting for the display
  std::vector<double> frameLog_;  // developer mode: this period's frame times
  void LogFrame(double ms);
  /// Logs the frames since the last summary, the last of them numbered `last`.
  void LogFrameSummary(long long last);
};

}  // namespace nf
