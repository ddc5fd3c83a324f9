// Game time. The engine advances it once a frame from an injected clock, so a
// headless run on the fixed clock is deterministic. Work outside the frames
// (downloads, decodes, analysis) is timed on Time::wallClock instead.
#pragma once
#include <cstdint>

namespace nf {

/// Source of real time in seconds. The window uses the system clock; headless
/// runs and tests use FixedClock, which moves only when the loop steps it.
class IClock {
 public:
  virtual ~IClock() = default;
  virtual double Now() = 0;
  /// Called once a frame before Now(); only the fixed clock uses it.
  virtual void OnFrame() {}
};

class SystemClock final : public IClock {
 public:
  double Now() override;
};

/// Advances by exactly `step` seconds every frame.
class FixedClock final : public IClock {
 public:
  explicit FixedClock(double step) : step_(step) {}
  double Now() override { return now_; }
  void OnFrame() override { now_ += step_; }
  void SetStep(double step) { step_ = step; }
  double step() const { return step_; }

 private:
  double step_;
  double now_ = 0;
};

/// Read-only view of the current frame's time, plus the few settings games change.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static double time();          // scaled seconds since start-up
  static double unscaledTime();  // unscaled seconds since start-up
  static double realtimeSinceStartup();
  /// Seconds of the machine's steady clock, headless too (only differences
  /// mean anything). Timers that guard real work (a download, a decode, an
  /// analysis) count this: the fixed clock would run through them in the
  /// milliseconds a few thousand frames take.
  static double wallClock();
  static double timeSinceLevelLoad();  // scaled seconds since the active scene loaded
  static float timeScale();
  static void SetTimeScale(float scale);
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float step);
  static std::int64_t frameCount();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  /// Longest frame the game sees; a stall longer than this is cut short.
  static float maximumDeltaTime();

  // Engine-only.
  struct Internal;
};

struct Time::Internal {
  static void Reset(double realNow);
  /// Starts a frame at real time `realNow`; returns the scaled delta.
  static void BeginFrame(double realNow);
  static void AdvanceFixed();  // one fixed step of scaled time
  static double fixedTime();
  static void OnSceneLoaded();
};

}  // namespace nf
