/*
 * Keeps one process-wide set of clocks that moves when BeginFrame is called, so the getters give
 * the same frame times until the next call. Only wallClock reads the system clock directly.
 * Changed settings take effect from the next BeginFrame or fixed step, and nothing here is locked.
 */
#include "engine/core/Time.h"

#include <chrono>

namespace nf {
namespace {

struct TimeState {
  double lastReal = 0;
  double startReal = 0;
  float delta = 0;
  float unscaledDelta = 0;
  double time = 0;
  double unscaledTime = 0;
  double realtime = 0;
  double sceneStart = 0;
  double fixedTime = 0;
  float timeScale = 1;
  float fixedDelta = 0.02f;
  std::int64_t frame = 0;
  int targetFps = 60;
  float maxDelta = 1.0f / 3.0f;
};

TimeState& S() {
  static TimeState s;
  return s;
}

}  // namespace

double SystemClock::Now() {
  using namespace std::chrono;
  // A steady clock does not jump when the system date is changed.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

float Time::deltaTime() { return S().delta; }
float Time::unscaledDeltaTime() { return S().unscaledDelta; }
double Time::time() { return S().time; }
double Time::unscaledTime() { return S().unscaledTime; }
double Time::realtimeSinceStartup() { return S().realtime; }
double Time::wallClock() { return SystemClock().Now(); }
double Time::timeSinceLevelLoad() { return S().time - S().sceneStart; }
float Time::timeScale() { return S().timeScale; }
// Zero pauses scaled time; negative values become zero, so time cannot run backwards.
void Time::SetTimeScale(float scale) { S().timeScale = scale < 0 ? 0 : scale; }
float Time::fixedDeltaTime() { return S().fixedDelta; }
void Time::SetFixedDeltaTime(float step) {
  if (step > 0) S().fixedDelta = step;
}
std::int64_t Time::frameCount() { return S().frame; }
int Time::targetFrameRate() { return S().targetFps; }
void Time::SetTargetFrameRate(int fps) { S().targetFps = fps; }
float Time::maximumDeltaTime() { return S().maxDelta; }

void Time::Internal::Reset(double realNow) {
  TimeState& s = S();
  // The target frame rate is the one setting that survives a reset.
  int fps = s.targetFps;
  s = TimeState{};
  s.targetFps = fps;
  s.lastReal = s.startReal = realNow;
}

void Time::Internal::BeginFrame(double realNow) {
  TimeState& s = S();
  double real = realNow - s.lastReal;
  if (real < 0) real = 0;
  // Takes the true time even when the frame is cut short below, so the lost part is not caught up
  // later.
  s.lastReal = realNow;
  s.realtime = realNow - s.startReal;
  // After a 2 s stall the game sees about 0.333 s, or 0.167 s at a scale of 0.5, while realtime
  // moves the full 2 s.
  float unscaled = static_cast<float>(real > s.maxDelta ? s.maxDelta : real);
  s.unscaledDelta = unscaled;
  s.delta = unscaled * s.timeScale;
  s.unscaledTime += unscaled;
  s.time += static_cast<double>(unscaled) * s.timeScale;
  ++s.frame;
}

void Time::Internal::AdvanceFixed() { S().fixedTime += S().fixedDelta; }
double Time::Internal::fixedTime() { return S().fixedTime; }
void Time::Internal::OnSceneLoaded() { S().sceneStart = S().time; }

}  // namespace nf
